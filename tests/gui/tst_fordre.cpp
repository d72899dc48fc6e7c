// The sorting window Fordre, opened modally from the Lines menu entry
// "Sort lines/paragraphs" of the real main window and driven through its real
// controls while it is shown, offscreen, with the scripted dialog service.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/Fordre.h"
#include "workbench/pane/Pane.h"
#include "workbench/text/collation.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using molvek::FFrm;
using molvek::Fordre;
using molvek::Text;
using molvek::ToQString;

namespace {

// findChild searches the whole tree below the form, so a control nested in a group box is found by
// its object name like a direct child. The warning says which name was wrong before the null
// pointer goes back to the caller.
template <typename T>
T* Child(QWidget* form, const char* name) {
  T* found = form->findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) qWarning("no child named %s", name);
  return found;
}

// Types `value` into the editable field of LstNL, replacing what it holds.
void TypeLines(QWidget* form, const QString& value) {
  QLineEdit* field = Child<QComboBox>(form, "LstNL")->lineEdit();
  field->selectAll();
  // Deleting is a step of its own because keyClicks sends nothing for an empty `value`. That is
  // how the "empty" row of refusedLineCounts really leaves the field empty instead of keeping the
  // "1" it was loaded with.
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, value);
}

// Clicks an option button on its round mark, at its left.
void ClickOption(QRadioButton* option) {
  // Without a point, mouseClick aims at the middle of the widget, which may lie beyond the mark
  // and its caption when the button is stretched. Half the height serves for both coordinates: a
  // button 20 pixels high is clicked at (10, 10).
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->height() / 2, option->height() / 2));
}

void ClickOk(QWidget* form) { QTest::mouseClick(Child<QPushButton>(form, "OkOrd"), Qt::LeftButton); }

}  // namespace

// Each test works on a main window of its own, built by init and destroyed by cleanup. What the
// form shows is copied out while it is open and compared after it has closed.
class TestFordre : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void loadFillsTheControls();
  void okSortsAgainWithNewSettings();
  void okSortsTheCurrentText1();
  void refusedLineCounts_data();
  void refusedLineCounts();
  void closingUnloadsSoTheNextOpeningStartsAfresh();
  void entryGivesText2ItsFontBack();
  void ordersAndKeyStartOff();
  void orderAndKeySort_data();
  void orderAndKeySort();
  void localeOrderFollowsTheEnvironment();
  void refusedKeyField();

 private:
  // Chooses "Sort lines/paragraphs" and runs `steps` on the modal form while
  // it is shown, then closes it with its close box. Returns whether the form came up.
  bool withSortingForm(const std::function<void(QWidget*)>& steps) {
    bool shown = false;
    // The timer has to be set before trigger(), which does not return until the modal form is
    // closed. It fires from the form's own event loop, so `steps` runs while the form is up and
    // the captured locals are still alive.
    QTimer::singleShot(0, [&] {
      QWidget* form = QApplication::activeModalWidget();
      // With no modal window, or a different one, the cast gives null and `shown` stays false, so
      // the QVERIFY around the call reports it and `steps` never runs.
      if (qobject_cast<Fordre*>(form) == nullptr) return;
      shown = true;
      steps(form);
      // This ends the modal loop and lets trigger() return. A QVERIFY that fails inside `steps`
      // leaves just that lambda, so the form is still closed here.
      form->close();
    });
    window_->findChild<QAction*>(QStringLiteral("OpLin(5)"))->trigger();
    return shown;
  }
  QString Text2() const { return ToQString(window_->text2()->text()); }

  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  // Declared last, so it is destroyed before the dialogs_ and program_ it was built with.
  std::unique_ptr<FFrm> window_;
};

void TestFordre::init() {
  // Boxes recorded by an earlier test would upset the checks that exactly one, or none, was asked.
  // Dialogs and state are therefore renewed before the window that receives them is made.
  dialogs_ = {};
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  // When a check in init fails, Qt Test does not run the test function, so the tests can use
  // window_ without looking at it again.
  QVERIFY(window_);
}

// Runs after a failed test too, so the old window is gone before the next init assigns new values
// to dialogs_ and program_.
void TestFordre::cleanup() { window_.reset(); }

void TestFordre::loadFillsTheControls() {
  window_->move(0, 0);  // a dialog placed over its parent would not be centred then
  QString title, label1, label2, frame, ascending, descending, ok, current;
  QStringList items;
  // The flags start at the opposite of what is expected, so a value that was never read from the
  // form fails its check below.
  bool editable = false, ascending_checked = false, descending_checked = true, maximise = true, modal = false;
  QPoint centre_offset, frame_margins;
  QVERIFY(withSortingForm([&](QWidget* form) {
    title = form->windowTitle();
    modal = form->isModal();
    maximise = form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
    label1 = Child<QLabel>(form, "Label1")->text();
    label2 = Child<QLabel>(form, "Label2")->text();
    frame = Child<QGroupBox>(form, "PSentit")->title();
    ascending = Child<QRadioButton>(form, "OpSent(0)")->text();
    descending = Child<QRadioButton>(form, "OpSent(1)")->text();
    ascending_checked = Child<QRadioButton>(form, "OpSent(0)")->isChecked();
    descending_checked = Child<QRadioButton>(form, "OpSent(1)")->isChecked();
    ok = Child<QPushButton>(form, "OkOrd")->text();
    auto* lines = Child<QComboBox>(form, "LstNL");
    editable = lines->isEditable();
    current = lines->currentText();
    for (int i = 0; i < lines->count(); ++i) items << lines->itemText(i);
    // Centred when loaded, before the platform gave the window its frame.
    centre_offset = form->frameGeometry().center() - form->screen()->geometry().center();
    // What the window frame adds to the width and height of the form, kept to set the tolerance of
    // the centring check.
    frame_margins =
        QPoint(form->frameGeometry().width() - form->width(), form->frameGeometry().height() - form->height());
    // For a look by eye: MOLVEK_SCREENSHOT=path.png saves the form as shown.
    const QString screenshot = qEnvironmentVariable("MOLVEK_SCREENSHOT");
    if (!screenshot.isEmpty()) QVERIFY(form->grab().save(screenshot));
  }));
  QCOMPARE(title, QStringLiteral("Sorting"));
  QVERIFY(modal);
  QVERIFY(!maximise);
  QCOMPARE(label1, QStringLiteral("Paragraphs of "));
  QCOMPARE(label2, QStringLiteral("lines"));
  QCOMPARE(frame, QStringLiteral("Direction"));
  QCOMPARE(ascending, QStringLiteral("A - Z"));
  QCOMPARE(descending, QStringLiteral("Z - A"));
  QVERIFY(ascending_checked);
  QVERIFY(!descending_checked);
  QCOMPARE(ok, QStringLiteral("Ok"));
  QVERIFY(editable);
  QCOMPARE(items, (QStringList{"1", "2", "3", "4", "5", "6"}));
  QCOMPARE(current, QStringLiteral("1"));
  // The form was centred without its frame, so the framed window may be off by half of what the
  // frame adds, plus one pixel for rounding. A frame adding 8 by 34 pixels allows 5 across and 18
  // down.
  QVERIFY2(qAbs(centre_offset.x()) <= frame_margins.x() / 2 + 1 &&
               qAbs(centre_offset.y()) <= frame_margins.y() / 2 + 1,
           qPrintable(QStringLiteral("off centre by %1, %2").arg(centre_offset.x()).arg(centre_offset.y())));
}

void TestFordre::okSortsAgainWithNewSettings() {
  // Six lines, so they divide evenly into paragraphs of 1, 2 and 3 lines, and the last has no line
  // end, though the sorted text ends with one.
  window_->text1()->setText(u"b\r\n2\r\na\r\n1\r\nc\r\n3");
  QStringList results;
  QVERIFY(withSortingForm([&](QWidget* form) {
    ClickOk(form);
    results << Text2();
    TypeLines(form, QStringLiteral("2"));
    ClickOption(Child<QRadioButton>(form, "OpSent(1)"));
    ClickOk(form);
    results << Text2();
    auto* lines = Child<QComboBox>(form, "LstNL");
    lines->setCurrentIndex(lines->findText(QStringLiteral("3")));  // picked from the list
    ClickOption(Child<QRadioButton>(form, "OpSent(0)"));
    ClickOk(form);
    results << Text2();
  }));
  // By twos the paragraphs are b2, a1 and c3, which descending gives c3, b2, a1. By threes they
  // are b2a and 1c3, which ascending gives 1c3, b2a. Sorting the previous result instead of Text1
  // would have put 2a1 before c3b in the last case.
  QCOMPARE(results, (QStringList{"1\r\n2\r\n3\r\na\r\nb\r\nc\r\n", "c\r\n3\r\nb\r\n2\r\na\r\n1\r\n",
                                 "1\r\nc\r\n3\r\nb\r\n2\r\na\r\n"}));
  QCOMPARE(ToQString(window_->text1()->text()), QStringLiteral("b\r\n2\r\na\r\n1\r\nc\r\n3"));
  QVERIFY(dialogs_.Messages().isEmpty());
}

void TestFordre::okSortsTheCurrentText1() {
  window_->text1()->setText(u"b\r\na");
  QStringList results;
  QVERIFY(withSortingForm([&](QWidget* form) {
    ClickOk(form);
    results << Text2();
    // Changed behind the open form: the second Ok must read Text1 at the click, not a copy taken
    // when the form was loaded.
    window_->text1()->setText(u"z\r\ny\r\nx");
    ClickOk(form);
    results << Text2();
  }));
  QCOMPARE(results, (QStringList{"a\r\nb\r\n", "x\r\ny\r\nz\r\n"}));
}

// The field takes any of these as typed; the refusal comes with Ok. A count has to be a whole
// number from 1 up.
void TestFordre::refusedLineCounts_data() {
  QTest::addColumn<QString>("typed");
  QTest::newRow("zero") << "0";
  QTest::newRow("negative") << "-1";
  QTest::newRow("fraction") << "1.5";
  QTest::newRow("letters") << "two";
  QTest::newRow("empty") << "";
}

void TestFordre::refusedLineCounts() {
  QFETCH(QString, typed);
  window_->text1()->setText(u"b\r\na");
  // A marker that a sort would overwrite, so finding it afterwards shows that the refusal came
  // before Text2 was touched.
  window_->text2()->setText(u"before");
  QVERIFY(withSortingForm([&](QWidget* form) {
    TypeLines(form, typed);
    ClickOk(form);
  }));
  QCOMPARE(Text2(), QStringLiteral("before"));
  // Checked first because the lines below index asked[0]; a failed QCOMPARE returns from the test.
  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(dialogs_.asked[0].kind, molvek::testing::AskedBox::Kind::kMessage);
  QCOMPARE(dialogs_.asked[0].caption, QStringLiteral("Sorting"));
  // The message quotes what was typed. For the empty row this looks for two quotation marks with
  // nothing between them.
  QVERIFY2(dialogs_.asked[0].prompt.contains(QStringLiteral("\"%1\"").arg(typed)),
           qPrintable(dialogs_.asked[0].prompt));
  QVERIFY2(dialogs_.asked[0].prompt.contains(QStringLiteral("whole number of at least 1")),
           qPrintable(dialogs_.asked[0].prompt));
}

void TestFordre::closingUnloadsSoTheNextOpeningStartsAfresh() {
  window_->text1()->setText(u"a\r\nb");
  QVERIFY(withSortingForm([&](QWidget* form) {
    TypeLines(form, QStringLiteral("3"));
    ClickOption(Child<QRadioButton>(form, "OpSent(1)"));
  }));
  // Closing must destroy the form and not just hide it; a hidden one would still be a child of the
  // window and would bring back the 3 and Z - A set above.
  QVERIFY(window_->findChildren<Fordre*>().isEmpty());
  QString current;
  bool ascending = false;
  QVERIFY(withSortingForm([&](QWidget* form) {
    current = Child<QComboBox>(form, "LstNL")->currentText();
    ascending = Child<QRadioButton>(form, "OpSent(0)")->isChecked();
  }));
  QCOMPARE(current, QStringLiteral("1"));
  QVERIFY(ascending);
}

void TestFordre::entryGivesText2ItsFontBack() {
  const QString start_font = window_->state().PaneFontName;
  QFont symbol = window_->text2()->paneFont();
  symbol.setFamily(QStringLiteral("Symbol"));
  window_->text2()->setPaneFont(symbol);
  // No steps are needed: choosing the menu entry is what replaces the Symbol font, whether or not
  // anything is sorted.
  QVERIFY(withSortingForm([](QWidget*) {}));
  QCOMPARE(window_->text2()->paneFont().family(), start_font);
}

void TestFordre::ordersAndKeyStartOff() {
  QStringList orders;
  QString order, field, separator;
  QVERIFY(withSortingForm([&](QWidget* form) {
    auto* list = Child<QComboBox>(form, "LstOrdre");
    for (int i = 0; i < list->count(); ++i) orders << list->itemText(i);
    order = list->currentText();
    field = Child<QLineEdit>(form, "TxtCamp")->text();
    separator = Child<QLineEdit>(form, "TxtSep")->text();
  }));
  // The fourth entry stays in the list when the build lacks locale order, with another caption, so
  // the positions 0 to 3 mean the same in either build.
  const QString locale = molvek::LocaleOrderAvailable() ? QStringLiteral("Locale")
                                                        : QStringLiteral("Locale (not available in this build)");
  QCOMPARE(orders, (QStringList{"Exact", "Natural (2 before 10)", "Numeric", locale}));
  QCOMPARE(order, QStringLiteral("Exact"));
  QVERIFY(field.isEmpty());
  QVERIFY(separator.isEmpty());
}

void TestFordre::orderAndKeySort_data() {
  QTest::addColumn<int>("order");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("separator");
  QTest::addColumn<bool>("descending");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("expected");
  // Exact order would put f10 before f9, because it compares 1 with 9 at the second character.
  QTest::newRow("natural") << 1 << ""
                           << "" << false << "f10\r\nf9\r\nf1"
                           << "f1\r\nf9\r\nf10\r\n";
  // Compared as text and descending, these would come out as 5, 12, -1; as numbers they give 12,
  // 5, -1.
  QTest::newRow("numeric descending") << 2 << ""
                                      << "" << true << "5\r\n-1\r\n12"
                                      << "12\r\n5\r\n-1\r\n";
  // An empty separator means TAB. The keys are z and y, so the line starting with b comes first,
  // the reverse of sorting by whole lines.
  QTest::newRow("key field at TAB") << 0 << "2"
                                    << "" << false << "a\tz\r\nb\ty"
                                    << "b\ty\r\na\tz\r\n";
  // Blanks around the field number are accepted. The line "c" has no third field and sorts ahead
  // of 9 and 10, and 9 comes before 10 because the keys are compared as numbers.
  QTest::newRow("numeric key at comma") << 2 << " 3 "
                                        << "," << false << "a,x,10\r\nb,y,9\r\nc"
                                        << "c\r\nb,y,9\r\na,x,10\r\n";
}

void TestFordre::orderAndKeySort() {
  QFETCH(int, order);
  QFETCH(QString, field);
  QFETCH(QString, separator);
  QFETCH(bool, descending);
  QFETCH(QString, source);
  QFETCH(QString, expected);
  window_->text1()->setText(molvek::ToText(source));
  QVERIFY(withSortingForm([&](QWidget* form) {
    Child<QComboBox>(form, "LstOrdre")->setCurrentIndex(order);
    // For rows with an empty field or separator no key is sent, and the control keeps the empty
    // text it was loaded with.
    QTest::keyClicks(Child<QLineEdit>(form, "TxtCamp"), field);
    QTest::keyClicks(Child<QLineEdit>(form, "TxtSep"), separator);
    if (descending) ClickOption(Child<QRadioButton>(form, "OpSent(1)"));
    ClickOk(form);
  }));
  QCOMPARE(Text2(), expected);
  QVERIFY(dialogs_.Messages().isEmpty());
}

// The collation of LC_ALL (before LC_COLLATE and LANG): Swedish puts ä after z,
// German beside a.
void TestFordre::localeOrderFollowsTheEnvironment() {
  if (!molvek::LocaleOrderAvailable()) QSKIP("this build has no locale order");
  const QByteArray saved = qgetenv("LC_ALL");
  // qgetenv returns an empty value both for an unset variable and for one set to nothing, so this
  // flag decides how LC_ALL is put back.
  const bool had = qEnvironmentVariableIsSet("LC_ALL");
  QStringList results;
  for (const char* name : {"sv_SE.UTF-8", "de_DE.UTF-8"}) {
    // The variable changes between two sorts in one process, so a collation chosen once and kept
    // would fail for the second name.
    qputenv("LC_ALL", name);
    window_->text1()->setText(u"\u00e4\r\nz\r\nA");
    QVERIFY(withSortingForm([&](QWidget* form) {
      Child<QComboBox>(form, "LstOrdre")->setCurrentIndex(3);
      ClickOk(form);
    }));
    results << Text2();
  }
  // Put back before the comparison, since a failing QCOMPARE returns at once and would leave the
  // changed locale to later tests.
  if (had) qputenv("LC_ALL", saved);
  else qunsetenv("LC_ALL");
  // Swedish order here equals the order by character value (A 65, z 122, ä 228), so the German
  // result is the one that tells locale order from exact order.
  QCOMPARE(results, (QStringList{QStringLiteral("A\r\nz\r\n\u00e4\r\n"), QStringLiteral("A\r\n\u00e4\r\nz\r\n")}));
  QVERIFY(dialogs_.Messages().isEmpty());
}

// Fields count from 1, so 0 is refused with one message and Text2 keeps its text. An empty field,
// by contrast, is accepted and means no key.
void TestFordre::refusedKeyField() {
  window_->text1()->setText(u"b\r\na");
  window_->text2()->setText(u"before");
  QVERIFY(withSortingForm([&](QWidget* form) {
    QTest::keyClicks(Child<QLineEdit>(form, "TxtCamp"), QStringLiteral("0"));
    ClickOk(form);
  }));
  QCOMPARE(Text2(), QStringLiteral("before"));
  QCOMPARE(dialogs_.asked.size(), 1);
  QVERIFY2(dialogs_.asked[0].prompt.contains(QStringLiteral("\"0\" is not a field number")),
           qPrintable(dialogs_.asked[0].prompt));
}

// The test class is declared in a .cpp, so the moc output for its Q_OBJECT is included right after
// this line; without it the class would not link.
QTEST_MAIN(TestFordre)
#include "tst_fordre.moc"

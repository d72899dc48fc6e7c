// The main window driven through its real controls, offscreen: controls and
// menus, start-up, counters, resize layout, Selection-menu enabling, hints,
// the Fonts menu, Activate, Unload and Exit.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/find_child.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/text/counters.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using molvek::FFrm;
using molvek::Pane;
using molvek::PixelsFromTwips;
using molvek::Text;

namespace {

// Gives tests the forms that closing the window unloads.
class FFrmWithForms : public FFrm {
 public:
  using FFrm::FFrm;
  // Plain widgets are enough here, since the tests only look at whether they are deleted. Either
  // argument may be null, as in exitEndsAtOnce().
  void AttachForms(QWidget* find_form, QWidget* sort_form) {
    find_form_ = find_form;
    sort_form_ = sort_form;
  }
};

// Gives the text a user sees on a control, whichever property holds it. Other kinds, such as a
// pane, give an empty string, and so does a label that shows a picture.
QString CaptionOf(const QWidget* widget) {
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* frame = qobject_cast<const QGroupBox*>(widget)) return frame->title();
  if (auto* field = qobject_cast<const QLineEdit*>(widget)) return field->text();
  return QString();
}

// Lists the object names in menu order with the separators included, so a separator in the wrong
// place shows up as well.
QStringList EntryNames(const QMenu* menu) {
  QStringList names;
  for (const QAction* action : menu->actions()) names << action->objectName();
  return names;
}

// Types a script into a widget: '\r' presses Enter, '\b' Backspace, the rest is typed.
void TypeScript(QWidget* widget, const QString& script) {
  // Typing one character at a time keeps Enter and Backspace in their place between the letters.
  for (const QChar c : script) {
    if (c == QLatin1Char('\r')) {
      QTest::keyClick(widget, Qt::Key_Return);
    } else if (c == QLatin1Char('\b')) {
      QTest::keyClick(widget, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(widget, QString(c));
    }
  }
}

// Where the mouse acts on a pane: the viewport of its editor when it scrolls.
QWidget* MouseSurface(const Pane* pane) {
  // A scroll area receives its mouse events through its viewport, so events sent to the editor
  // itself would miss the code that handles clicks in the text.
  QWidget* editor = pane->editorWidget();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(editor)) return area->viewport();
  return editor;
}

}  // namespace

// Each test, and each data row, gets its own window: init() builds and shows it, cleanup()
// destroys it. Controls are reached by object name and driven with key and mouse events or by
// triggering menu entries, and the results are read from the captions, the menu states and the
// window's own state. Tests of the start-up build the window a second time after changing its
// surroundings. Expected positions are given in twips and turned into pixels with the window's own
// scale.
class TestFFrm : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void controlsCarryNamesAndCaptions_data();
  void controlsCarryNamesAndCaptions();
  void frameHoldsItsControls();
  void symbolButtonUsesTheSymbolTypeface();
  void insertLinesPictureIsClickable();
  void menuBarInOrder();
  void menuEntriesInOrder_data();
  void menuEntriesInOrder();
  void menuEntries_data();
  void menuEntries();
  void shortcutsReachTheirEntries_data();
  void shortcutsReachTheirEntries();

  void startUpSetsFormAndProgramState();
  void startUpMakesProgramFolderCurrent();
  void startUpCentresTheWindow();

  void countersFollowTyping_data();
  void countersFollowTyping();
  void countersFollowTextSetThroughThePane_data();
  void countersFollowTextSetThroughThePane();
  void countersIgnoreText2();

  void resizeLayout_data();
  void resizeLayout();

  void selectionMenuOnMouseRelease_data();
  void selectionMenuOnMouseRelease();
  void selectionMenuAfterDragAndClick();
  void selectionMenuIgnoresKeyboardSelections();

  void hints_data();
  void hints();

  void fontsMenu_data();
  void fontsMenu();

  void activateGivesText1TheFocus();
  void closingUnloadsFindAndSortForms_data();
  void closingUnloadsFindAndSortForms();
  void exitEndsAtOnce();

 private:
  template <typename T = QWidget>
  T* find(const QString& name) const {
    // Looks among all the children of the current window. The type defaults to QWidget, so menus,
    // actions and labels have to be asked for by their own type.
    return molvek::testing::FindChild<T>(window_.get(), name);
  }
  // The controls are placed in this widget, so layout positions are measured from its corner,
  // below the menu bar.
  QWidget* background() const { return window_->centralWidget(); }
  QPoint centreIn(QWidget* widget) const { return widget->rect().center(); }
  // Twips are 1/1440 inch, so at 96 dpi a pixel is 15 of them: px(1680) is 112. Going through the
  // window's conversion gives expected values the same rounding as the layout.
  int px(int twips) const { return PixelsFromTwips(twips, window_->twipScale().x); }
  int py(int twips) const { return PixelsFromTwips(twips, window_->twipScale().y); }
  // Lets the window reach a new inner size and lay itself out.
  bool resizeInner(QSize inner);

  // Declared before window_, together with program_, so both outlive the window that was given
  // them.
  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrmWithForms> window_;
};

// Resets the program state first, because the window's start-up writes into it. The waits matter:
// tests that send shortcuts or check the focus need a window that is shown and active.
void TestFFrm::init() {
  program_ = molvek::ProgramState();
  window_ = std::make_unique<FFrmWithForms>(dialogs_, program_);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// Guards against a closed but still existing window reaching the next test, since close() only
// hides it here.
void TestFFrm::cleanup() { window_.reset(); }

// The captions are those of a window nothing has been done to. For a group box the title is meant,
// for an input field its text.
void TestFFrm::controlsCarryNamesAndCaptions_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("bold");

  QTest::newRow("Text1") << "Text1"
                         << "molvek::Pane"
                         << "" << false;
  QTest::newRow("Text2") << "Text2"
                         << "molvek::Pane"
                         << "" << false;
  QTest::newRow("Bt(0)") << "Bt(0)"
                         << "QPushButton"
                         << "a" << true;
  QTest::newRow("Bt(1)") << "Bt(1)"
                         << "QPushButton"
                         << "A" << true;
  QTest::newRow("Bt(2)") << "Bt(2)"
                         << "QPushButton"
                         << "Ab cd" << true;
  QTest::newRow("Bt(3)") << "Bt(3)"
                         << "QPushButton"
                         << "Ab Cd" << true;
  QTest::newRow("Frame1") << "Frame1"
                          << "QGroupBox"
                          << "Paragraph" << false;
  QTest::newRow("Bt(4)") << "Bt(4)"
                         << "QPushButton"
                         << "concat" << false;
  QTest::newRow("OpL(0)") << "OpL(0)"
                          << "QRadioButton"
                          << "Basic (\")" << false;
  QTest::newRow("OpL(1)") << "OpL(1)"
                          << "QRadioButton"
                          << "Pascal (')" << false;
  QTest::newRow("OpTrim") << "OpTrim"
                          << "QCheckBox"
                          << "Trim" << false;
  QTest::newRow("Bt(5)") << "Bt(5)"
                         << "QPushButton"
                         << "->| |<-" << false;
  QTest::newRow("Bt(6)") << "Bt(6)"
                         << "QPushButton"
                         << " |<-" << false;
  QTest::newRow("Bt(7)") << "Bt(7)"
                         << "QPushButton"
                         << "N -----" << false;
  QTest::newRow("Bt(8)") << "Bt(8)"
                         << "QPushButton"
                         << "abcd..." << false;
  QTest::newRow("Bt(9)") << "Bt(9)"
                         << "QPushButton"
                         << "a" << true;
  QTest::newRow("BtXtr") << "BtXtr"
                         << "QPushButton"
                         << "--v---" << true;
  QTest::newRow("IdClau") << "IdClau"
                          << "QLineEdit"
                          << "" << true;
  QTest::newRow("EtClau") << "EtClau"
                          << "QLabel"
                          << "" << true;
  QTest::newRow("BtInsL") << "BtInsL"
                          << "molvek::PictureButton"
                          << "" << false;
  // The starting captions have one space after the equals sign. Once a counter has been updated it
  // has two, as in "L =  0", which lets a test tell an untouched counter from one set to zero.
  QTest::newRow("EtL") << "EtL"
                       << "QLabel"
                       << "L = 0" << false;
  QTest::newRow("EtNL") << "EtNL"
                        << "QLabel"
                        << "NL = 0" << false;
  QTest::newRow("EtSel") << "EtSel"
                         << "QLabel"
                         << "" << false;
  QTest::newRow("LDescr") << "LDescr"
                          << "QLabel"
                          << "" << false;
}

void TestFFrm::controlsCarryNamesAndCaptions() {
  QFETCH(QString, name);
  QFETCH(QString, kind);
  QFETCH(QString, caption);
  QFETCH(bool, bold);
  QWidget* control = find(name);
  QVERIFY(control != nullptr);
  // The exact class name is compared, namespace included, so a pane is "molvek::Pane" and not just
  // some widget.
  QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
  QCOMPARE(CaptionOf(control), caption);
  QCOMPARE(control->font().bold(), bold);
  // True only if the parents are visible as well, so the controls inside Frame1 also depend on the
  // frame being shown.
  QVERIFY(control->isVisible());
}

void TestFFrm::frameHoldsItsControls() {
  QWidget* frame = find("Frame1");
  QVERIFY(frame != nullptr);
  for (const char* name : {"Bt(4)", "OpL(0)", "OpL(1)", "OpTrim"}) {
    QWidget* control = find(QLatin1String(name));
    QVERIFY(control != nullptr);
    // These controls have to be direct children of the frame, so that they move with it and the
    // two option buttons exclude each other.
    QCOMPARE(control->parentWidget(), frame);
  }
  // The Basic button is on at the start, which agrees with the QuoteStyle of 0 that
  // startUpSetsFormAndProgramState() expects.
  QVERIFY(find<QAbstractButton>("OpL(0)")->isChecked());
  QVERIFY(!find<QAbstractButton>("OpL(1)")->isChecked());
  QVERIFY(!find<QAbstractButton>("OpTrim")->isChecked());
}

void TestFFrm::symbolButtonUsesTheSymbolTypeface() {
  const QFont symbol = find("Bt(9)")->font();
  QVERIFY(symbol.bold());
  // family() returns the name that was asked for, whether or not such a font exists. What is
  // really drawn is checked below through QFontInfo.
  QCOMPARE(symbol.family(), QStringLiteral("Symbol"));
  // Debian's fonts-urw-base35 provides it; Qt may add the foundry in brackets.
  const QString provided = QStringLiteral("Standard Symbols PS");
  // Without the package the name would resolve to some other font, so the rest is skipped and not
  // failed. The checks above have run by then.
  if (QFontDatabase::families().filter(provided).isEmpty()) QSKIP("fonts-urw-base35 is not installed");
  QVERIFY2(QFontInfo(symbol).family().startsWith(provided), qPrintable(QFontInfo(symbol).family()));
  // The counter-check: an ordinary button must not get the symbol font, or its letters would turn
  // Greek.
  QVERIFY(!QFontInfo(find("Bt(0)")->font()).family().startsWith(provided));
}

void TestFFrm::insertLinesPictureIsClickable() {
  auto* picture = find<QLabel>("BtInsL");
  QVERIFY(picture != nullptr);
  QCOMPARE(picture->pixmap().size(), QSize(22, 28));
  // The signal is given by name and looked up at run time, so the test needs only the QLabel type
  // and not the header of the button class.
  QSignalSpy clicks(picture, SIGNAL(clicked()));
  QTest::mouseClick(picture, Qt::LeftButton, {}, centreIn(picture));
  QCOMPARE(clicks.count(), 1);
  // A press that is released outside the picture is no click.
  QTest::mousePress(picture, Qt::LeftButton, {}, centreIn(picture));
  // The point lies above and to the left of the picture. The count stays at 1 from the earlier
  // click, so a press alone does not count either.
  QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(-5, -5));
  QCOMPARE(clicks.count(), 1);
}

void TestFFrm::menuBarInOrder() {
  QStringList names;
  QStringList captions;
  for (const QAction* action : window_->menuBar()->actions()) {
    // Each item of the bar has to open a menu; a bare action there would have no object name to
    // compare below.
    QVERIFY(action->menu() != nullptr);
    names << action->menu()->objectName();
    captions << action->text();
  }
  QCOMPARE(names, QStringList({"OpsFtx", "OpLins", "OpsCerc", "OpEdit", "OpSelec", "Fonts", "Tools", "OpInf0"}));
  QCOMPARE(captions, QStringList({"File", "Lines", "Find", "Edition", "Selection", "Fonts", "&Tools", "Info"}));
  for (const QAction* action : window_->menuBar()->actions()) {
    // A mnemonic comes from an ampersand in the caption. Only "&Tools" has one, giving Alt+T; the
    // other captions must yield an empty sequence.
    const QKeySequence key = QKeySequence::mnemonic(action->text());
    QCOMPARE(key, action->menu()->objectName() == "Tools" ? QKeySequence(Qt::ALT | Qt::Key_T) : QKeySequence());
  }
  auto* selection = find<QMenu>("OpSelec");
  QVERIFY(selection != nullptr);
  // Nothing is selected at the start, so the Selection menu begins disabled. The mouse-release
  // tests show when that changes.
  QVERIFY(!selection->menuAction()->isEnabled());
}

void TestFFrm::menuEntriesInOrder_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QStringList>("entries");
  QStringList lines;
  // The line entries are numbered from 0 to 23, but the tool entries below from 1 to 12.
  for (int i = 0; i < 24; ++i) lines << QStringLiteral("OpLin(%1)").arg(i);
  QStringList tools{"OpEdTools", "sept"};
  for (int i = 1; i <= 12; ++i) tools << QStringLiteral("ITool(%1)").arg(i);
  QTest::newRow("File") << "OpsFtx" << QStringList{"OpFtx(0)", "OpFtx(1)", "OpFtx(2)", "OpFtx(3)", "OpFtx(4)",
                                                   "OpFtx(5)", "OpFtx(6)", "OpRecent", "sp",       "OpSurt"};
  QTest::newRow("Lines") << "OpLins" << lines;
  QTest::newRow("Find") << "OpsCerc" << QStringList{"OpCerc", "CercMes", "OpPars"};
  QTest::newRow("Edition") << "OpEdit" << QStringList{"OpEd(0)", "OpEd(1)", "spEdit", "OpUseResult"};
  QTest::newRow("Selection") << "OpSelec" << QStringList{"OpSel(0)", "OpSel(1)", "OpSel(2)", "OpSel(3)"};
  QTest::newRow("Fonts") << "Fonts" << QStringList{"OpFnt(0)", "OpFnt(1)", "OpFnt(2)"};
  QTest::newRow("Tools") << "Tools" << tools;
  QTest::newRow("Info") << "OpInf0" << QStringList{"OpInfo", "OpQuant"};
}

void TestFFrm::menuEntriesInOrder() {
  QFETCH(QString, menu);
  QFETCH(QStringList, entries);
  auto* found = find<QMenu>(menu);
  QVERIFY(found != nullptr);
  QCOMPARE(EntryNames(found), entries);
  // Each separator belongs to one menu, so it is checked only in the row whose entries contain it.
  for (const char* separator : {"sp", "sept", "spEdit"}) {
    if (entries.contains(QLatin1String(separator)))
      QVERIFY(find<QAction>(QLatin1String(separator))->isSeparator());
  }
}

void TestFFrm::menuEntries_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("visible");
  QTest::addColumn<bool>("checked");

  // The position in this table is the number in OpLin(i), so an entry added in the middle shifts
  // the expected caption of every one after it. The size is fixed at 24 and used again by the loop
  // below.
  const char* const lines[24] = {"Remove empty lines",
                                 "Insert empty lines",
                                 "Extract odd lines",
                                 "Extract even lines",
                                 "Extract lines with...",
                                 "Sort lines/paragraphs",
                                 "Remove returns",
                                 "Remove left spaces",
                                 "Remove right spaces",
                                 "Intercalate lines from 2 texts",
                                 "Insert ... at left",
                                 "Add ... to the end",
                                 "Remove lines with...",
                                 "Line fragments up to...",
                                 "Line fragments from...",
                                 "Extract column (first TAB)",
                                 "Swap top <-> bottom",
                                 "Remove consecutive repeated lines",
                                 "Line -> Column",
                                 "Remove all repeated lines",
                                 "Remove all repeated lines (any case)",
                                 "Extract column...",
                                 "Extract lines matching...",
                                 "Remove lines matching..."};
  // Most entries are visible and unchecked, so the defaults cover them and only the exceptions
  // spell the flags out.
  auto row = [](const QString& name, const QString& caption, bool visible = true, bool checked = false) {
    QTest::newRow(qPrintable(name)) << name << caption << visible << checked;
  };
  row("OpFtx(0)", "New");
  row("OpFtx(1)", "Open");
  row("OpFtx(2)", "Save text 2");
  row("OpFtx(3)", "Save text 1");
  row("OpFtx(4)", "Open Unix text");
  row("OpFtx(5)", "Save text 2 as Unix text");
  row("OpFtx(6)", "Save text 1 as Unix text");
  row("OpSurt", "Exit");
  for (int i = 0; i < 24; ++i) row(QStringLiteral("OpLin(%1)").arg(i), QLatin1String(lines[i]));
  row("OpCerc", "Find word");
  row("CercMes", "Find next");
  row("OpPars", "Count brackets");
  row("OpEd(0)", "Swap text with previous word");
  row("OpEd(1)", "Swap text with next word");
  row("OpSel(0)", "Selection data");
  row("OpSel(1)", "Swap 2 words");
  row("OpSel(2)", "Invert string");
  row("OpSel(3)", "Invert groups of N chars in a string");
  // The smallest size is the one in use at the start, so it alone carries a check mark.
  row("OpFnt(0)", "size 8.25", true, true);
  row("OpFnt(1)", "size 9.75");
  row("OpFnt(2)", "size 12");
  row("OpEdTools", "Edit Tools");
  // The twelve tool entries exist from the start but are hidden and have no caption.
  for (int i = 1; i <= 12; ++i) row(QStringLiteral("ITool(%1)").arg(i), QString(), false);
  row("OpInfo", "Info");
  row("OpQuant", "About ...");
}

void TestFFrm::menuEntries() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(bool, visible);
  QFETCH(bool, checked);
  auto* entry = find<QAction>(name);
  QVERIFY(entry != nullptr);
  QCOMPARE(entry->text(), caption);
  QCOMPARE(entry->isVisible(), visible);
  QCOMPARE(entry->isChecked(), checked);
  // An entry of the Selection menu counts as enabled on its own although its menu starts disabled:
  // only the menu's action is switched, not the entries.
  if (visible) QVERIFY(entry->isEnabled());
  // Five entries have a shortcut. The rest are compared with an empty sequence, so one added by
  // accident fails here.
  const QKeySequence expected = name == "OpCerc"     ? QKeySequence(Qt::CTRL | Qt::Key_F)
                                : name == "CercMes"  ? QKeySequence(Qt::Key_F3)
                                : name == "OpFtx(0)" ? QKeySequence(Qt::CTRL | Qt::Key_N)
                                : name == "OpFtx(1)" ? QKeySequence(Qt::CTRL | Qt::Key_O)
                                : name == "OpSurt"   ? QKeySequence(Qt::CTRL | Qt::Key_Q)
                                                     : QKeySequence();
  QCOMPARE(entry->shortcut(), expected);
}

void TestFFrm::shortcutsReachTheirEntries_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Ctrl+F finds") << "OpCerc" << int(Qt::Key_F) << int(Qt::ControlModifier);
  QTest::newRow("F3 finds next") << "CercMes" << int(Qt::Key_F3) << int(Qt::NoModifier);
  QTest::newRow("Ctrl+N is New") << "OpFtx(0)" << int(Qt::Key_N) << int(Qt::ControlModifier);
  QTest::newRow("Ctrl+O is Open") << "OpFtx(1)" << int(Qt::Key_O) << int(Qt::ControlModifier);
}

void TestFFrm::shortcutsReachTheirEntries() {
  QFETCH(QString, name);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QSignalSpy triggered(find<QAction>(name), &QAction::triggered);
  QWidget* editor = window_->text1()->editorWidget();
  // The key has to start from the pane that normally holds the focus, where a user would press it
  // and where the editor could take it for itself.
  QTRY_COMPARE(QApplication::focusWidget(), editor);
  QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  // Exactly one: two entries sharing a key would make it ambiguous, and Qt would then trigger
  // neither.
  QCOMPARE(triggered.count(), 1);
  QCOMPARE(window_->text1()->length(), 0);  // the key went to the entry, not into the pane
}

// The settings are made in the constructor, so the window from init() is dropped and another one
// built after the program state has been given values that start-up must overwrite.
void TestFFrm::startUpSetsFormAndProgramState() {
  window_.reset();
  program_.LanguageIndex = 2;
  program_.AboutDescription.clear();
  window_ = std::make_unique<FFrmWithForms>(dialogs_, program_);

  const molvek::FFrmState& state = window_->state();
  QCOMPARE(state.LineBreak, Text(u"\r\n"));
  QCOMPARE(state.QuoteStyle, 0);
  const molvek::QuoteTables& q = state.Quoting;
  // Index 0 is the Basic style and 1 the Pascal style, the same order as the OpL buttons. Entries
  // at the same index belong together: Basic, for example, joins the characters of a line break
  // with "+", Pascal writes them as #13#10.
  QCOMPARE(q.quote_char[0], u'"');
  QCOMPARE(q.quote_char[1], u'\'');
  QCOMPARE(q.doubled_quote[0], Text(u"\"\""));
  QCOMPARE(q.doubled_quote[1], Text(u"''"));
  QCOMPARE(q.continuation_break[0], Text(u"  "));
  QCOMPARE(q.continuation_break[1], Text(u"\r\n"));
  QCOMPARE(q.break_literal[0], Text(u"chr(13)+chr(10)"));
  QCOMPARE(q.break_literal[1], Text(u"#13#10"));
  QCOMPARE(q.statement_end[0], Text(u" "));
  QCOMPARE(q.statement_end[1], Text(u";"));
  QCOMPARE(state.PaneFontName, window_->text2()->paneFont().family());
  QVERIFY(!state.PaneFontName.isEmpty());
  // Set to 2 above, so the 0 must come from the window.
  QCOMPARE(program_.LanguageIndex, 0);
  QCOMPARE(program_.AboutDescription, QStringLiteral("Tools for the management of plain text"));

  const molvek::StartSizes& start = window_->startSizes();
  const molvek::TwipScale scale = window_->twipScale();
  // The size is converted to whole pixels and back, so it equals the design value only where
  // pixels fit exactly. At 15 twips a pixel, 11355 is 757 pixels and comes back unchanged; at
  // another scale the rounding stays in the result.
  QCOMPARE(start.StartInnerWidth, molvek::RoundHalfEven(px(11355) * scale.x));
  QCOMPARE(start.StartInnerHeight, molvek::RoundHalfEven(py(8775) * scale.y));
  QCOMPARE(start.StartPaneWidth, molvek::RoundHalfEven(px(9375) * scale.x));
  QCOMPARE(start.StartPaneHeight, molvek::RoundHalfEven(py(3600) * scale.y));
  QCOMPARE(start.StartText2Top, molvek::RoundHalfEven(py(4620) * scale.y));
  QCOMPARE(window_->windowTitle(), QStringLiteral("MOLVEK: Working with plain text"));
  QVERIFY(!window_->windowIcon().isNull());
}

void TestFFrm::startUpMakesProgramFolderCurrent() {
  window_.reset();
  QTemporaryDir elsewhere;
  QVERIFY(elsewhere.isValid());
  // Moving away first makes the check mean something: the test may well have been started in the
  // program's folder already.
  QVERIFY(QDir::setCurrent(elsewhere.path()));
  window_ = std::make_unique<FFrmWithForms>(dialogs_, program_);
  const QString program_folder = QCoreApplication::applicationDirPath();
  // Canonical paths are compared because the same folder may be reached through a symbolic link.
  QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(program_folder).canonicalPath());
  QCOMPARE(window_->state().ProgramFolder, QDir::toNativeSeparators(program_folder));
}

// The new window is not shown, so the position must already be set when the constructor ends.
void TestFFrm::startUpCentresTheWindow() {
  window_.reset();
  window_ = std::make_unique<FFrmWithForms>(dialogs_, program_);
  const QRect screen = window_->screen()->geometry();
  const QRect frame = window_->frameGeometry();
  // Half a pixel cannot be placed: a frame 757 wide on a screen 800 wide belongs at 21.5, and
  // either 21 or 22 passes.
  QVERIFY2(qAbs(frame.left() - (screen.width() - frame.width()) / 2.0) <= 1,
           qPrintable(QString::number(frame.left())));
  QVERIFY2(qAbs(frame.top() - (screen.height() - frame.height()) / 2.0) <= 1,
           qPrintable(QString::number(frame.top())));
}

// Enter puts a CR and an LF into the pane, so each break adds two to the length: "abc", Enter,
// "def" is 3 + 2 + 3 = 8. A break at the very end closes its line without opening another one.
void TestFFrm::countersFollowTyping_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("length");
  QTest::addColumn<QString>("lines");
  QTest::newRow("one line") << "abc"
                            << "L =  3"
                            << "NL =  1";
  QTest::newRow("two lines") << "abc\rdef"
                             << "L =  8"
                             << "NL =  2";
  QTest::newRow("final break adds no line") << "abc\r"
                                            << "L =  5"
                                            << "NL =  1";
  QTest::newRow("empty line in the middle") << "a\r\rb"
                                            << "L =  6"
                                            << "NL =  3";
  QTest::newRow("one break alone") << "\r"
                                   << "L =  2"
                                   << "NL =  1";
  QTest::newRow("everything deleted") << "ab\b\b"
                                      << "L =  0"
                                      << "NL =  0";
  // One Backspace removes CR and LF together. If it took only one of them, the length would be 4
  // and not 3.
  QTest::newRow("break deleted") << "ab\r\bc"
                                 << "L =  3"
                                 << "NL =  1";
}

void TestFFrm::countersFollowTyping() {
  QFETCH(QString, script);
  QFETCH(QString, length);
  QFETCH(QString, lines);
  auto* etl = find<QLabel>("EtL");
  auto* etnl = find<QLabel>("EtNL");
  TypeScript(window_->text1()->editorWidget(), script);
  QCOMPARE(etl->text(), length);
  QCOMPARE(etnl->text(), lines);
  // The label has to resize itself with its text, or a longer number would be cut off.
  QCOMPARE(etl->size(), etl->sizeHint());
}

// These texts hold breaks that typing cannot produce, because setText() takes a lone CR or LF as
// it is.
void TestFFrm::countersFollowTextSetThroughThePane_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("length");
  QTest::addColumn<QString>("lines");
  QTest::newRow("two lines") << "abc\r\ndef"
                             << "L =  8"
                             << "NL =  2";
  QTest::newRow("final break") << "abc\r\n"
                               << "L =  5"
                               << "NL =  1";
  QTest::newRow("empty") << ""
                         << "L =  0"
                         << "NL =  0";
  // A CR counts as a break that takes up two characters, whatever the second one is. Here the b
  // stands in the LF's place and nothing follows, so there is one line; with "a\rbc" in the next
  // row the c is left over and makes a second.
  QTest::newRow("lone CR and one more character") << "a\rb"
                                                  << "L =  3"
                                                  << "NL =  1";
  QTest::newRow("lone CR and two more") << "a\rbc"
                                        << "L =  4"
                                        << "NL =  2";
  // An LF without a CR before it does not count as a break.
  QTest::newRow("lone LF") << "a\nb"
                           << "L =  3"
                           << "NL =  1";
  QString many;
  // 40,000 lines of 6 characters give a length of 240,000, and both counts are too large for a
  // signed 16-bit number.
  for (int i = 0; i < 40000; ++i) many += QStringLiteral("line\r\n");
  QTest::newRow("beyond 16 bits") << many << "L =  240000"
                                  << "NL =  40000";
}

void TestFFrm::countersFollowTextSetThroughThePane() {
  QFETCH(QString, text);
  QFETCH(QString, length);
  QFETCH(QString, lines);
  Pane* text1 = window_->text1();
  // A different text goes in first, so that every row, the empty one too, has to change the
  // captions.
  text1->setText(u"something before\r\nto be replaced");
  text1->setText(molvek::ToText(text));
  QCOMPARE(find<QLabel>("EtL")->text(), length);
  QCOMPARE(find<QLabel>("EtNL")->text(), lines);

  // Appending goes through the same counters.
  text1->appendText(u"xy\r\n");
  // The added text joins the last line or starts a new one depending on the row, so the expected
  // captions are computed from the whole text instead of being listed.
  const Text now = molvek::ToText(text) + u"xy\r\n";
  const molvek::CounterCaptions expected = molvek::CaptionsFor(now);
  QCOMPARE(find<QLabel>("EtL")->text(), molvek::ToQString(expected.length));
  QCOMPARE(find<QLabel>("EtNL")->text(), molvek::ToQString(expected.lines));
}

void TestFFrm::countersIgnoreText2() {
  window_->text2()->setText(u"abc\r\ndef");
  QTest::keyClicks(window_->text2()->editorWidget(), QStringLiteral("xyz"));
  // The single space shows that the caption is still the starting one: an update would have
  // written two.
  QCOMPARE(find<QLabel>("EtL")->text(), QStringLiteral("L = 0"));
  QCOMPARE(find<QLabel>("EtNL")->text(), QStringLiteral("NL = 0"));
}

// resize() sets the size of the whole window, menu bar included, so the difference between window
// and background is added to reach the wanted inner size. The result is false if the size is not
// reached within two seconds.
bool TestFFrm::resizeInner(QSize inner) {
  const QSize frame_extra = window_->size() - background()->size();
  window_->resize(inner + frame_extra);
  return QTest::qWaitFor([&] { return background()->size() == inner; }, 2000);
}

void TestFFrm::resizeLayout_data() {
  // The new inner size in pixels at 96 dpi, and where the panes and the
  // status line end up, in twips.
  QTest::addColumn<QSize>("inner");
  // The rectangles are x, y, width and height in twips.
  QTest::addColumn<QRect>("text1");
  QTest::addColumn<QRect>("text2");
  QTest::addColumn<int>("status_top");
  // The design size of 11355 by 8775 twips, divided by 15.
  const QSize design(757, 585);
  QTest::newRow("design size") << design << QRect(1680, 600, 9375, 3600) << QRect(1680, 4620, 9375, 3600) << 8575;
  // 20 pixels are 300 twips. Each pane grows by half, 150, and Text2 also moves down by 150
  // because Text1 above it has grown, while the status line moves by the full 300.
  QTest::newRow("300 twips taller") << design + QSize(0, 20) << QRect(1680, 600, 9375, 3750)
                                    << QRect(1680, 4770, 9375, 3750) << 8875;
  // Half of 15 is 7.5, which rounds to the even 8; in the row after this, half of 45 is 22.5 and
  // rounds to the even 22. Rounding halves up would give 23 there.
  QTest::newRow("15 twips taller gives 8")
      << design + QSize(0, 1) << QRect(1680, 600, 9375, 3608) << QRect(1680, 4628, 9375, 3608) << 8590;
  QTest::newRow("45 twips taller gives 22")
      << design + QSize(0, 3) << QRect(1680, 600, 9375, 3622) << QRect(1680, 4642, 9375, 3622) << 8620;
  // 100 pixels wider adds 1500 twips to both widths; 40 pixels shorter takes 600 off, 300 from
  // each pane.
  QTest::newRow("wider and shorter") << design + QSize(100, -40) << QRect(1680, 600, 10875, 3300)
                                     << QRect(1680, 4320, 10875, 3300) << 7975;
  // Too narrow for the panes: the first step fails and nothing moves.
  QTest::newRow("narrower than the button column")
      << QSize(120, 700) << QRect(1680, 600, 9375, 3600) << QRect(1680, 4620, 9375, 3600) << 8575;
  // Too short: both widths are set, then the adjustment stops.
  QTest::newRow("shorter than both panes")
      << QSize(857, 100) << QRect(1680, 600, 10875, 3600) << QRect(1680, 4620, 10875, 3600) << 8575;
  // 34,748 twips wide: the pane width would leave the 16-bit range.
  QTest::newRow("wider than 16 bits of twips")
      << QSize(2317, 605) << QRect(1680, 600, 9375, 3600) << QRect(1680, 4620, 9375, 3600) << 8575;
}

// The refused sizes follow from the same sums. At 120 pixels the panes would be 9375 - 9555 = -180
// twips wide. At 100 pixels high each would be 3600 - 3637.5, also below zero, but by then the
// widths have been set. At 2317 pixels wide the width would be 9375 + 23400 = 32775, just above
// 32767.
void TestFFrm::resizeLayout() {
  QFETCH(QSize, inner);
  QFETCH(QRect, text1);
  QFETCH(QRect, text2);
  QFETCH(int, status_top);
  // The rows use 15 twips a pixel; at another scale the pixel sizes would stand for other amounts
  // of twips, so the test is skipped.
  if (window_->twipScale().x != 15.0 || window_->twipScale().y != 15.0) QSKIP("the rows are worked out at 96 dpi");
  QVERIFY(resizeInner(inner));
  auto pixels = [this](const QRect& t) { return QRect(px(t.x()), py(t.y()), px(t.width()), py(t.height())); };
  QCOMPARE(window_->text1()->geometry(), pixels(text1));
  QCOMPARE(window_->text2()->geometry(), pixels(text2));
  auto* status = find<QLabel>("LDescr");
  QCOMPARE(status->y(), py(status_top));
  QCOMPARE(status->x(), 0);
  // The status line follows the window only downwards: its width remains that of the design, even
  // in a wider window.
  QCOMPARE(status->width(), px(11355));
}

// Only the pane under the released button decides. The second and fourth rows leave a selection in
// the other pane to show that it does not count.
void TestFFrm::selectionMenuOnMouseRelease_data() {
  QTest::addColumn<int>("text1_selected");  // characters selected in Text1
  QTest::addColumn<int>("text2_selected");
  QTest::addColumn<QString>("released_over");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("Text1 with a selection enables") << 3 << 0 << "Text1" << true;
  QTest::newRow("Text1 without a selection disables") << 0 << 3 << "Text1" << false;
  QTest::newRow("Text2 with a selection enables") << 0 << 3 << "Text2" << true;
  QTest::newRow("Text2 without one disables even if Text1 holds one") << 3 << 0 << "Text2" << false;
}

void TestFFrm::selectionMenuOnMouseRelease() {
  QFETCH(int, text1_selected);
  QFETCH(int, text2_selected);
  QFETCH(QString, released_over);
  QFETCH(bool, enabled);
  QAction* menu = find<QMenu>("OpSelec")->menuAction();
  auto* etsel = find<QLabel>("EtSel");
  Pane* text1 = window_->text1();
  Pane* text2 = window_->text2();
  text1->setText(u"abcdef\r\nghi");
  text2->setText(u"uvwxyz");

  // Start from the other state, so that the release has to change it.
  text1->setSelection(0, enabled ? 0 : 3);
  // A release without a press reaches the handler but starts no drag or click in the editor, so
  // the selection set above stays as it is.
  QTest::mouseRelease(MouseSurface(text1), Qt::LeftButton, {}, QPoint(5, 5));
  QCOMPARE(menu->isEnabled(), !enabled);

  text1->setSelection(0, text1_selected);
  text2->setSelection(1, text2_selected);
  // Put there by hand, since only its removal matters: a release clears the description of an
  // earlier selection, whether or not the menu ends up enabled.
  etsel->setText(QStringLiteral("Selection: P1 = 1, P2 = 3, L = 3"));
  Pane* target = released_over == "Text1" ? text1 : text2;
  QTest::mouseRelease(MouseSurface(target), Qt::LeftButton, {}, QPoint(5, 5));
  QCOMPARE(menu->isEnabled(), enabled);
  QCOMPARE(etsel->text(), QString());
}

// The same rule with a whole gesture, where the editor makes the selection itself and must have
// finished doing so by the time the menu looks at it.
void TestFFrm::selectionMenuAfterDragAndClick() {
  QAction* menu = find<QMenu>("OpSelec")->menuAction();
  window_->text1()->setText(u"abcdefghijkl\r\nmnop");
  window_->text2()->setText(u"qrstuvwxyz");
  QWidget* surface1 = MouseSurface(window_->text1());
  QTest::mousePress(surface1, Qt::LeftButton, {}, QPoint(4, 6));
  QTest::mouseMove(surface1, QPoint(60, 6));
  QTest::mouseRelease(surface1, Qt::LeftButton, {}, QPoint(60, 6));
  QVERIFY(window_->text1()->selectionLength() > 0);
  QVERIFY(menu->isEnabled());

  QTest::mouseClick(MouseSurface(window_->text2()), Qt::LeftButton, {}, QPoint(20, 6));
  QCOMPARE(window_->text2()->selectionLength(), 0);
  // Clicking in one pane does not drop the selection of the other, yet the menu is disabled
  // because the clicked pane has none.
  QVERIFY(window_->text1()->selectionLength() > 0);
  QVERIFY(!menu->isEnabled());
}

void TestFFrm::selectionMenuIgnoresKeyboardSelections() {
  QAction* menu = find<QMenu>("OpSelec")->menuAction();
  Pane* text1 = window_->text1();
  text1->setText(u"abcdef\r\nghi");
  QWidget* editor = text1->editorWidget();
  QTRY_COMPARE(QApplication::focusWidget(), editor);

  // A selection made with the keyboard leaves the menu disabled...
  QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
  // Shift+End stops before the line break, so the 6 letters are selected and not 8 characters.
  QCOMPARE(text1->selectionLength(), 6);
  QVERIFY(!menu->isEnabled());

  // ...until a mouse release over the pane sees it.
  QTest::mouseRelease(MouseSurface(text1), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(menu->isEnabled());

  // Dropping the selection with the keyboard leaves the menu enabled.
  QTest::keyClick(editor, Qt::Key_Down);
  QCOMPARE(text1->selectionLength(), 0);
  QVERIFY(menu->isEnabled());
}

void TestFFrm::hints_data() {
  // The pointer moves over `first`, then over `then`; `then` empty means it stays.
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("then");
  QTest::addColumn<QString>("hint");
  // Indexed by the number in Bt(i). The texts are compared exactly, spelling and the trailing
  // space of the fifth included, so a change to a hint in the window has to be made here too.
  const char* const hints[10] = {"To lower case: good day",
                                 "To upper case: GOOD day",
                                 "Oration type: Good day",
                                 "Title type: Good Day",
                                 "Concatenation paragraf lines ",
                                 "Removes empty lines",
                                 "Removes spaces at the end of each line",
                                 "Lines numeration",
                                 "Alphabet letters",
                                 "Converts to symbols"};
  for (int i = 0; i < 10; ++i) {
    const QString name = QStringLiteral("Bt(%1)").arg(i);
    QTest::newRow(qPrintable(name)) << name << QString() << QString::fromLatin1(hints[i]);
  }
  QTest::newRow("IdClau") << "IdClau" << QString() << QStringLiteral("Criteri per extreure línies");
  QTest::newRow("BtXtr") << "BtXtr" << QString() << "Extracts lines containing...";
  QTest::newRow("BtInsL") << "BtInsL" << QString() << "Inserts empty lines into text";
  // From here on the pointer goes to a second place. Controls without a hint of their own leave
  // the last one standing, a control with a hint replaces it, and only the bare background clears
  // it.
  QTest::newRow("Bt(0) then Text1 keeps it") << "Bt(0)"
                                             << "Text1"
                                             << "To lower case: good day";
  QTest::newRow("Bt(1) then Text2 keeps it") << "Bt(1)"
                                             << "Text2"
                                             << "To upper case: GOOD day";
  QTest::newRow("Bt(3) then Frame1 keeps it") << "Bt(3)"
                                              << "Frame1"
                                              << "Title type: Good Day";
  QTest::newRow("Bt(4) then OpL(1) keeps it") << "Bt(4)"
                                              << "OpL(1)"
                                              << "Concatenation paragraf lines ";
  QTest::newRow("Bt(8) then EtL keeps it") << "Bt(8)"
                                           << "EtL"
                                           << "Alphabet letters";
  QTest::newRow("IdClau then EtClau keeps it") << "IdClau"
                                               << "EtClau" << QStringLiteral("Criteri per extreure línies");
  QTest::newRow("Bt(7) then LDescr keeps it") << "Bt(7)"
                                              << "LDescr"
                                              << "Lines numeration";
  QTest::newRow("Bt(0) then BtXtr replaces it") << "Bt(0)"
                                                << "BtXtr"
                                                << "Extracts lines containing...";
  QTest::newRow("BtXtr then the background clears it") << "BtXtr"
                                                       << "background" << QString();
  QTest::newRow("Bt(9) then the background clears it") << "Bt(9)"
                                                       << "background" << QString();
}

void TestFFrm::hints() {
  QFETCH(QString, first);
  QFETCH(QString, then);
  QFETCH(QString, hint);
  auto* status = find<QLabel>("LDescr");
  QWidget* over = find(first);
  QVERIFY(over != nullptr);
  QTest::mouseMove(over, centreIn(over));
  // The first hint must have appeared before the pointer moves on; otherwise a row where it should
  // be kept or cleared could pass without one ever being shown.
  QTRY_VERIFY(!status->text().isEmpty());
  if (then == "background") {
    // Between the button column and the panes, where no control is.
    const QPoint gap(px(1620), py(4300));
    QCOMPARE(background()->childAt(gap), nullptr);
    QTest::mouseMove(background(), gap);
  } else if (!then.isEmpty()) {
    QWidget* next = then == "Text1" || then == "Text2" ? MouseSurface(find<Pane>(then)) : find(then);
    QVERIFY(next != nullptr);
    QTest::mouseMove(next, centreIn(next));
    // The second, slightly shifted move makes sure the control sees real movement inside it and
    // not just the pointer's arrival.
    QTest::mouseMove(next, centreIn(next) + QPoint(2, 1));
  }
  // A hint that should stay is already right before anything happens, so repeating the check would
  // prove nothing. A short wait gives a wrong change the time to show itself.
  QTest::qWait(20);
  QCOMPARE(status->text(), hint);
}

// chosen lists the entries triggered one after another, and checked the one that must hold the
// mark at the end.
void TestFFrm::fontsMenu_data() {
  QTest::addColumn<QList<int>>("chosen");
  QTest::addColumn<int>("checked");
  QTest::newRow("at start") << QList<int>{} << 0;
  // Choosing the same size again must keep its mark; an ordinary checkable entry would switch it
  // off.
  QTest::newRow("size 12 twice") << QList<int>{2, 2} << 2;
  QTest::newRow("size 9.75") << QList<int>{1} << 1;
  QTest::newRow("size 12 then 8.25") << QList<int>{2, 0} << 0;
  QTest::newRow("size 8.25 twice") << QList<int>{0, 0} << 0;
}

void TestFFrm::fontsMenu() {
  QFETCH(QList<int>, chosen);
  QFETCH(int, checked);
  const double sizes[3] = {8.25, 9.75, 12.0};
  const QString family1 = window_->text1()->paneFont().family();
  const QString family2 = window_->text2()->paneFont().family();
  for (int i : chosen) find<QAction>(QStringLiteral("OpFnt(%1)").arg(i))->trigger();
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(find<QAction>(QStringLiteral("OpFnt(%1)").arg(i))->isChecked(), i == checked);
  }
  // pointSizeF() is needed because two of the sizes have fractions, which pointSize() would lose.
  QCOMPARE(window_->text1()->paneFont().pointSizeF(), sizes[checked]);
  QCOMPARE(window_->text2()->paneFont().pointSizeF(), sizes[checked]);
  // Only the size may change; each pane keeps its own typeface.
  QCOMPARE(window_->text1()->paneFont().family(), family1);
  QCOMPARE(window_->text2()->paneFont().family(), family2);
}

// When a window becomes active again, Qt returns the focus to the control that had it last, here
// IdClau. Ending up in Text1 therefore shows that the main window moves the focus itself.
void TestFFrm::activateGivesText1TheFocus() {
  QWidget* editor = window_->text1()->editorWidget();
  QTRY_COMPARE(QApplication::focusWidget(), editor);

  auto* key = find("IdClau");
  key->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), key);

  // Takes the activation away, since asking an already active window to activate changes nothing.
  QWidget other;
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));

  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  QTRY_COMPARE(QApplication::focusWidget(), editor);
}

void TestFFrm::closingUnloadsFindAndSortForms_data() {
  QTest::addColumn<bool>("forms_shown");
  QTest::newRow("shown forms") << true;
  QTest::newRow("hidden forms") << false;
}

// Closing has to delete both forms even if they were never shown, and leave other windows open.
// The forms are created with new because the main window deletes them; about lives on the stack
// and must not be touched.
void TestFFrm::closingUnloadsFindAndSortForms() {
  QFETCH(bool, forms_shown);
  QPointer<QWidget> find_form = new QWidget;
  QPointer<QWidget> sort_form = new QWidget;
  QWidget about;  // a window the main window does not unload
  for (QWidget* form : {find_form.data(), sort_form.data(), &about}) {
    form->resize(120, 80);
    if (forms_shown || form == &about) form->show();
  }
  window_->AttachForms(find_form, sort_form);

  QVERIFY(window_->close());
  QVERIFY(!window_->isVisible());
  // The deletion may wait for the event loop, so the check is repeated instead of made once.
  QTRY_VERIFY(find_form.isNull());
  QTRY_VERIFY(sort_form.isNull());
  QVERIFY(about.isVisible());
}

// Runs a real event loop and leaves it through the Exit entry. Unlike closing, this ends the loop
// without unloading anything.
void TestFFrm::exitEndsAtOnce() {
  QPointer<QWidget> find_form = new QWidget;
  find_form->show();
  window_->AttachForms(find_form, nullptr);

  QTimer exit_entry;
  exit_entry.setSingleShot(true);
  // A zero timer fires only once the loop is running. Triggered before exec(), the entry would
  // have no loop to end.
  connect(&exit_entry, &QTimer::timeout, this, [this] { find<QAction>("OpSurt")->trigger(); });
  QTimer give_up;
  give_up.setSingleShot(true);
  // If Exit does not end the loop, this does so after five seconds with code 99, and the test
  // fails instead of hanging.
  connect(&give_up, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
  exit_entry.start(0);
  give_up.start(5000);
  QCOMPARE(QCoreApplication::exec(), 0);

  // No Unload ran: the window and the Find form are still there.
  QVERIFY(window_->isVisible());
  QVERIFY(!find_form.isNull());
  QVERIFY(find_form->isVisible());
  // Nothing has unloaded the form, and it has no parent, so the test has to delete it.
  delete find_form.data();
}

QTEST_MAIN(TestFFrm)
#include "tst_ffrm.moc"

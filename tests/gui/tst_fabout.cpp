// The About box through ShowAbout and its real controls, on a temporary
// program folder with and without the picture.
#include "tests/gui/support/ScriptedDialogs.h"
#include "workbench/forms/FTools.h"
#include "workbench/forms/Fabout.h"
#include "workbench/layout/centered_place.h"
#include "workbench/layout/twips.h"
#include "workbench/tools/about.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace molvek;

// Each test runs with a temporary folder as the current one, which decides whether the box finds
// its picture. Tests change program_ or the folder and call showBox() again to see what an open or
// a new box makes of it.
class TestFabout : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void captionByLanguage_data();
  void captionByLanguage();
  void showsTheTextsItIsGiven();
  void withoutPictureTheFrameIsCentred();
  void withThePictureTheFrameStandsBesideIt();
  void openBoxIsRefreshedNotRecentred();
  void okClosesAndTheNextIsCentredAfresh();
  void captionIsEnglishUntilTheEditorChoosesCatalan();

 private:
  // While a box is open this gives that same box, refreshed, so pointers to its controls stay
  // usable across calls. After a close it gives a new one.
  Fabout* showBox() {
    return ShowAbout(program_, QString::fromLatin1(kAboutPicturePath), QString::fromLatin1(kAboutVersion),
                     QString::fromLatin1(kAboutYear));
  }
  template <typename T>
  T* find(QWidget* box, const char* name) {
    T* w = box->findChild<T*>(QString::fromLatin1(name));
    // Ends the whole test program, so callers use the result without a null check.
    if (!w) qFatal("no control %s", name);
    return w;
  }
  // Call it before showBox(), and once per test: QFile::copy doesn't overwrite an existing file. A
  // failed check leaves only this helper.
  void copyPicture() {
    QVERIFY(QDir().mkpath(dir_->filePath("Im")));
    QVERIFY(QFile::copy(QStringLiteral(MOLVEK_PROGRAM_FOLDER "/Im/Molvek.ico"), dir_->filePath("Im/Molvek.ico")));
  }
  // Uses the horizontal scale, so it fits x positions and widths; heights need the y scale.
  static int px(const QWidget* w, double twips) { return PixelsFromTwips(twips, TwipScaleOf(*w).x); }
  // Where CenterOnScreen puts the box: (screen - outer size) / 2, in twips.
  static QPoint centredPosition(const QWidget* w) {
    const QRect screen = w->screen()->geometry();
    const QSize size = w->frameGeometry().size();
    const TwipScale s = TwipScaleOf(*w);
    const TwipPlace place =
        CenteredPlace(TwipsFromPixels(screen.width(), s.x), TwipsFromPixels(screen.height(), s.y),
                      TwipsFromPixels(size.width(), s.x), TwipsFromPixels(size.height(), s.y));
    // The screen's own origin is added because a second screen needn't start at 0.
    return {screen.x() + PixelsFromTwips(place.left, s.x), screen.y() + PixelsFromTwips(place.top, s.y)};
  }

  QString start_folder_;
  std::unique_ptr<QTemporaryDir> dir_;
  ProgramState program_;
  ToolsState tools_;
};

void TestFabout::init() {
  // The current folder belongs to the whole process, so cleanup() has to put it back.
  start_folder_ = QDir::currentPath();
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(QDir::setCurrent(dir_->path()));
  program_ = ProgramState();
  tools_ = ToolsState();
  // Must follow the assignment of a new ProgramState, which would wipe it.
  program_.AboutDescription = QString::fromLatin1(kAboutDescription);
}

void TestFabout::cleanup() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Deleted at once rather than through the event loop, so that the next test starts with no
    // open box. The loop walks a copy of the widget list, which the deletes don't alter.
    if (qobject_cast<Fabout*>(w) || qobject_cast<FTools*>(w)) delete w;
  }
  // Leaves the temporary folder before it is removed; some systems refuse to delete the current
  // folder.
  QDir::setCurrent(start_folder_);
  dir_.reset();
}

void TestFabout::captionByLanguage_data() {
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("caption");
  // The name in the caption is that of this test program, so renaming the program means changing
  // these rows.
  QTest::newRow("English") << 0 << "About tst_fabout V1.5";
  QTest::newRow("Catalan") << 1 << "Quant a tst_fabout V1.5";
  QTest::newRow("Spanish") << 2 << "Sobre tst_fabout V1.5";
}

void TestFabout::captionByLanguage() {
  QFETCH(int, language);
  QFETCH(QString, caption);
  program_.LanguageIndex = static_cast<std::int16_t>(language);
  QCOMPARE(showBox()->windowTitle(), caption);
}

void TestFabout::showsTheTextsItIsGiven() {
  Fabout* box = showBox();
  QCOMPARE(find<QLabel>(box, "Titol")->text(), "tst_fabout");
  // The leading blank belongs to the label: the name and this text joined give the "tst_fabout
  // V1.5" of the caption.
  QCOMPARE(find<QLabel>(box, "EtVers")->text(), " V1.5");
  QCOMPARE(find<QLabel>(box, "Descr")->text(), "Tools for the management of plain text");
  QCOMPARE(find<QLabel>(box, "EtAny")->text(), "2019");
  QCOMPARE(find<QLabel>(box, "Label1")->text(), "MOLVEK developers -");
  QVERIFY(find<QLabel>(box, "EtMail")->text().contains('@'));
  QVERIFY(find<QLabel>(box, "EtWeb")->text().startsWith("https://"));
  QCOMPARE(find<QLabel>(box, "Titol")->font().pointSizeF(), 13.5);
  QVERIFY(find<QLabel>(box, "Titol")->font().bold());
  // At 15 twips a pixel, 5190 x 3615 twips are 346 x 241 pixels.
  QCOMPARE(box->size(), QSize(px(box, 5190), PixelsFromTwips(3615, TwipScaleOf(*box).y)));
  QVERIFY(!(box->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(!box->isModal());
}

void TestFabout::withoutPictureTheFrameIsCentred() {
  Fabout* box = showBox();
  QVERIFY(find<QLabel>(box, "Im")->pixmap().isNull());
  QFrame* frame = find<QFrame>(box, "PNom");
  QCOMPARE(frame->x(), px(box, 1387.5));
  // One pixel of slack for rounding: 1387.5 twips are 92.5 pixels at 15 twips a pixel.
  QVERIFY(std::abs(frame->x() - (box->width() - frame->width()) / 2) <= 1);
}

void TestFabout::withThePictureTheFrameStandsBesideIt() {
  copyPicture();
  Fabout* box = showBox();
  QLabel* im = find<QLabel>(box, "Im");
  QVERIFY(!im->pixmap().isNull());
  QVERIFY(im->hasScaledContents());
  QCOMPARE(find<QFrame>(box, "PNom")->x(), px(box, 2520));
  // The picture goes away: the next showing centres the frame.
  QVERIFY(QFile::remove(dir_->filePath("Im/Molvek.ico")));
  // The result isn't needed: the box is still open, so `im` belongs to the box that is refreshed
  // here.
  showBox();
  QVERIFY(im->pixmap().isNull());
  QCOMPARE(find<QFrame>(box, "PNom")->x(), px(box, 1387.5));
}

void TestFabout::openBoxIsRefreshedNotRecentred() {
  Fabout* box = showBox();
  QCOMPARE(box->pos(), centredPosition(box));
  box->move(box->pos() + QPoint(37, 23));
  // Read back instead of computed, since a window system may adjust the place asked for.
  const QPoint moved = box->pos();
  program_.LanguageIndex = 2;
  Fabout* again = showBox();
  QCOMPARE(again, box);
  QCOMPARE(again->windowTitle(), "Sobre tst_fabout V1.5");
  QCOMPARE(again->pos(), moved);
}

void TestFabout::okClosesAndTheNextIsCentredAfresh() {
  // A QPointer turns null when the box is deleted, which is how the wait below sees that OK
  // destroyed it and didn't just hide it.
  QPointer<Fabout> box = showBox();
  box->move(box->pos() + QPoint(40, 40));
  QTest::mouseClick(find<QPushButton>(box, "BtOk"), Qt::LeftButton);
  QTRY_VERIFY(!box);
  Fabout* fresh = showBox();
  QCOMPARE(fresh->pos(), centredPosition(fresh));
}

void TestFabout::captionIsEnglishUntilTheEditorChoosesCatalan() {
  // The command line word alone leaves the caption English; the second caption differs only
  // because the tools editor was opened in between.
  program_.CommandLineWord = QStringLiteral("cat");
  QCOMPARE(showBox()->windowTitle(), "About tst_fabout V1.5");
  testing::ScriptedDialogs dialogs;
  QWidget host;
  QPointer<FTools> editor = ShowToolsEditor(&host, program_, tools_, dialogs);
  // Leaving the editor by BtEsc is enough; nothing is changed or confirmed in it.
  QTest::mouseClick(find<QPushButton>(editor, "BtEsc"), Qt::LeftButton);
  QTRY_VERIFY(!editor);
  QCOMPARE(showBox()->windowTitle(), "Quant a tst_fabout V1.5");
}

QTEST_MAIN(TestFabout)
#include "tst_fabout.moc"

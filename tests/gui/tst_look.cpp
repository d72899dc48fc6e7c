// How the windows look whatever the desktop: the panes black on white under a
// dark palette, the pictures drawn at the device pixel ratio (this test runs
// once more with QT_SCALE_FACTOR=2), and captions that a larger font would cut.
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/find_child.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FDlgFs.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/PictureButton.h"
#include "workbench/pane/Pane.h"

#include <Qsci/qsciscintilla.h>
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using molvek::FFrm;
using molvek::PictureButton;
using molvek::testing::FindChild;

namespace {

// Checks what the windows draw and how they are laid out under different palettes, pixel ratios
// and fonts. A test that needs its own palette or font sets it on the application, builds a real
// window with makeWindow and reads colours, picture sizes or geometry back from the widgets.
// Palette and font belong to the whole process, so cleanup restores the starting ones after each
// test.
QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
  dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::Text, QColor(0x28, 0x28, 0x28));  // near black on dark: the case to avoid
  dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
  dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
  return dark;
}

// The device pixel ratio the run was started with: 2 in the scaled run.
qreal ExpectedRatio() { return qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2 ? 2.0 : 1.0; }

}  // namespace

class TestLook : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void panesStayBlackOnWhiteUnderADarkPalette_data();
  void panesStayBlackOnWhiteUnderADarkPalette();
  void picturesAreDrawnAtTheDevicePixelRatio();
  void layoutIsTheSameAtEveryRatio();
  void captionsFitALargerFont();

 private:
  // The caller owns the window and must let it go before dialogs_ and program_. A window not
  // exposed in time only logs a warning, and the test goes on to its comparisons.
  std::unique_ptr<FFrm> makeWindow() {
    auto window = std::make_unique<FFrm>(dialogs_, program_);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
    return window;
  }

  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  // Read when the test object is made, before any test has changed them.
  QPalette start_palette_ = QApplication::palette();
  QFont start_font_ = QApplication::font();
};

void TestLook::cleanup() {
  QApplication::setPalette(start_palette_);
  QApplication::setFont(start_font_);
}

void TestLook::panesStayBlackOnWhiteUnderADarkPalette_data() {
  QTest::addColumn<bool>("dark_before_window");
  QTest::newRow("dark desktop at start") << true;
  QTest::newRow("theme switched to dark while running") << false;
}

void TestLook::panesStayBlackOnWhiteUnderADarkPalette() {
  QFETCH(bool, dark_before_window);
  // Set before the window is built, the dark palette is what the panes start from; set after, it
  // reaches panes that already have their colours. Both orders must end in black on white.
  if (dark_before_window) QApplication::setPalette(DarkPalette());
  const std::unique_ptr<FFrm> window = makeWindow();
  if (!dark_before_window) QApplication::setPalette(DarkPalette());
  for (molvek::Pane* pane : {window->text1(), window->text2()}) {
    auto* editor = qobject_cast<QsciScintilla*>(pane->editorWidget());
    QVERIFY(editor);
    QCOMPARE(editor->paper(), QColor(Qt::white));
    QCOMPARE(editor->color(), QColor(Qt::black));
    // What is drawn: the empty pane's surface is white.
    pane->setText(u"");
    // The grab renders the widget, so this catches a dark background that the editor's own colour
    // settings would not show. With no text, the middle pixel is surface and not part of a letter.
    const QImage drawn = editor->viewport()->grab().toImage();
    QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::white));
  }
}

void TestLook::picturesAreDrawnAtTheDevicePixelRatio() {
  const qreal ratio = qApp->devicePixelRatio();
  // Guards the scaled run: were the scale factor not applied, the ratio would be 1 and the size
  // checks below would pass without testing anything at 2.
  QCOMPARE(ratio, ExpectedRatio());
  const std::unique_ptr<FFrm> window = makeWindow();

  auto* insert_lines = FindChild<PictureButton>(window.get(), "BtInsL");
  QVERIFY(insert_lines);
  const QPixmap picture = insert_lines->pixmap();
  QCOMPARE(picture.devicePixelRatio(), ratio);
  // At ratio 2 the pixmap is 44 by 56 pixels while the button still takes 22 by 28 in the layout.
  QCOMPARE(picture.size(), QSize(22, 28) * ratio);
  QCOMPARE(insert_lines->size(), QSize(22, 28));

  QCOMPARE(window->windowIcon().pixmap(QSize(32, 32), ratio).size(), QSize(32, 32) * ratio);

  QTemporaryDir folder;
  molvek::FDlgFs dialog(dialogs_, folder.path());
  for (int i = 0; i < 3; ++i) {
    auto* image = FindChild<PictureButton>(&dialog, QString("Bt(%1)").arg(i));
    QVERIFY(image);
    QCOMPARE(image->pixmap().devicePixelRatio(), ratio);
    QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    QCOMPARE(image->size(), QSize(36, 36));
  }
}

void TestLook::layoutIsTheSameAtEveryRatio() {
  // In device-independent pixels the window keeps its places at 96 dpi
  // (15 twips to the pixel) whatever the ratio.
  const std::unique_ptr<FFrm> window = makeWindow();
  // An inch is 1440 twips, and 1440 / 96 = 15.
  QCOMPARE(window->twipScale().x, 15.0);
  QCOMPARE(window->text1()->geometry(), QRect(112, 40, 625, 240));
  QCOMPARE(window->text2()->geometry(), QRect(112, 308, 625, 240));
  QCOMPARE(FindChild(window.get(), "Bt(0)")->geometry(), QRect(8, 40, 96, 24));
  QCOMPARE(FindChild(window.get(), "BtInsL")->geometry(), QRect(82, 356, 22, 28));
}

void TestLook::captionsFitALargerFont() {
  QFont large = start_font_;
  large.setPointSizeF(start_font_.pointSizeF() * 2);
  // Set before the window is built, so that its controls are laid out with the doubled size from
  // the start.
  QApplication::setFont(large);
  const std::unique_ptr<FFrm> window = makeWindow();
  const QStringList names{"Bt(0)", "Bt(3)", "Bt(4)", "Bt(7)", "Bt(8)", "BtXtr", "OpL(0)", "OpL(1)", "OpTrim"};
  for (const QString& name : names) {
    auto* control = FindChild<QAbstractButton>(window.get(), name);
    QVERIFY(control);
    const QFontMetrics metrics(control->font());
    // Width and height are each checked against the control's own font, and the name is printed so
    // that a failure tells which caption is cut.
    QVERIFY2(control->width() >= metrics.horizontalAdvance(control->text()), qPrintable(name));
    QVERIFY2(control->height() >= metrics.height(), qPrintable(name));
  }
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"

/*
 * Builds the main window in code: two text panes, one above the other, a column of buttons at the
 * left, a status line and the menus. Control places are written in twips and turned into pixels
 * with scale_, while captions and hints of the operations come from the ops tables, where a row's
 * index is also the index of its button or menu entry and the number its handler receives. The
 * constructor makes the controls and menus, connects them, and then lets Load() set the start-up
 * state and measure the layout in start_. After that the window works by events: a resize of
 * background_ recomputes the layout, and an event filter serves the hints in LDescr and the keys
 * that leave a pane.
 */
#include "workbench/forms/FFrm.h"

#include "platform/program_folders.h"
#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/PictureButton.h"
#include "workbench/forms/SingleLineValidator.h"
#include "workbench/forms/center_on_screen.h"
#include "workbench/forms/form_style.h"
#include "workbench/forms/table_text.h"
#include "workbench/forms/translated_captions.h"
#include "workbench/layout/program_picture.h"
#include "workbench/ops/operations.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/UndoHistory.h"
#include "workbench/text/counters.h"
#include "workbench/tools/about.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace molvek {
namespace {

// The status line's note when a change is larger than the undo history may hold.
constexpr char kChangeNotKeptNote[] = "This change can't be undone: it is larger than the undo limit.";

// The window's inner size at design, in twips.
constexpr int kInnerWidth = 11355;
// At 96 dpi a pixel is 15 twips, so the inner area is 757 x 585 pixels. The status line ends at
// 8520 + 240 = 8760, one such pixel above the bottom.
constexpr int kInnerHeight = 8775;

// A control's place at design, in twips, relative to its parent.
struct Twips {
  // A width of 0 tells place() in buildControls() to set the position and leave the size alone.
  int left, top, width, height;
};

// Both panes share left edge and size. The first ends at 600 + 3600 = 4200, which leaves 420 twips
// before the second at 4620.
constexpr Twips kText1{1680, 600, 9375, 3600};
constexpr Twips kText2{1680, 4620, 9375, 3600};
constexpr Twips kLDescr{0, 8520, 11355, 240};

// The column of buttons at the left.
constexpr int kColumnLeft = 120;
// The column ends at 120 + 1440 = 1560, 120 twips short of the panes at 1680.
constexpr int kColumnWidth = 1440;
constexpr int kButtonHeight = 360;
// Entry i places Bt[i], which takes its caption from row i of ops::kButtons and calls OnBt(i), so
// the order is that of the table and not of the screen: entry 5 stands below entry 6. Entry 4 is
// measured from Frame1's corner: with the frame at 120, 2220 it appears at 210, 2490 of the
// background.
constexpr std::array<Twips, 10> kBt{{
    {kColumnLeft, 600, kColumnWidth, kButtonHeight},   // a
    {kColumnLeft, 990, kColumnWidth, kButtonHeight},   // A
    {kColumnLeft, 1380, kColumnWidth, kButtonHeight},  // Ab cd
    {kColumnLeft, 1770, kColumnWidth, kButtonHeight},  // Ab Cd
    {90, 270, 1260, 330},                              // concat, inside Frame1
    {kColumnLeft, 5580, 1020, kButtonHeight},          // ->| |<-
    {kColumnLeft, 5160, 1020, kButtonHeight},          // |<-
    {kColumnLeft, 7800, kColumnWidth, kButtonHeight},  // N -----
    {5400, 240, 1095, 330},                            // abcd..., above Text1
    {6600, 240, 450, 330},                             // the symbol a, above Text1
}};
// This compares the counts alone; two places swapped in kBt would still compile.
static_assert(kBt.size() == ops::kButtons.size(), "every button of the table has a place");
constexpr Twips kFrame1{kColumnLeft, 2220, kColumnWidth, 1680};
// These and kOpTrim are relative to Frame1, whose child controls they place. The last one ends at
// 1290 + 285 = 1575, inside the frame's 1680.
constexpr std::array<Twips, 2> kOpL{{{90, 690, 1290, 285}, {90, 990, 1290, 285}}};
constexpr Twips kOpTrim{90, 1290, 1290, 285};
constexpr Twips kBtXtr{kColumnLeft, 4020, kColumnWidth, kButtonHeight};
constexpr Twips kIdClau{kColumnLeft, 4440, kColumnWidth, 315};
constexpr Twips kEtClau{kColumnLeft, 4800, kColumnWidth, 255};
// It fills the space right of the two buttons that are 1020 wide, which end at 120 + 1020 = 1140.
// The size given here is replaced by the picture's own in buildControls().
constexpr Twips kBtInsL{1230, 5340, 330, 420};  // 22 x 28 pixels at 96 dpi
// Labels that size to their text: only the top-left corner is fixed.
constexpr Twips kEtL{1680, 345, 0, 0};
constexpr Twips kEtNL{3360, 345, 0, 0};
constexpr Twips kEtSel{kColumnLeft, 30, 0, 0};

// In points, indexed like the entries of the Fonts menu; their captions in buildMenus() repeat
// these numbers and must change with them.
constexpr std::array<double, 3> kFontSizes{8.25, 9.75, 12.0};

// Gives a control array's element its object name: "OpL" and 1 become "OpL(1)".
QString Indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Four black lines of text on grey, with red plus signs where empty lines go
// in: 22 x 28 device-independent pixels, drawn at the screens' device pixel
// ratio so that it stays sharp when the desktop is scaled.
QPixmap InsertLinesPicture() {
  const qreal ratio = qApp->devicePixelRatio();
  // The pixmap has ratio times as many pixels each way, 44 x 56 at a ratio of 2. Once the ratio is
  // set on it, the painter still works in the 22 x 28 coordinates used below.
  QPixmap picture(QSize(22, 28) * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(QColor(192, 192, 192));
  QPainter painter(&picture);
  // The bars start at y = 2, 9, 16 and 23 and are 2 high.
  for (int i = 0; i < 4; ++i) painter.fillRect(2, 2 + 7 * i, 12, 2, Qt::black);
  for (int i = 0; i < 3; ++i) {
    // The pluses are centred on y = 6, 13 and 20, in the gaps between bars: the first bar ends
    // before 4 and the second starts at 9. Each has a 5 wide stroke from x = 15 and a 5 high one
    // at x = 17, crossing in the middle.
    const int y = 6 + 7 * i;
    painter.fillRect(15, y, 5, 1, Qt::red);
    painter.fillRect(17, y - 2, 1, 5, Qt::red);
  }
  return picture;
}

// The program's picture at the sizes a window icon is shown at.
QIcon ProgramIcon() {
  QIcon icon;
  // With several sizes in the icon, the desktop can take a near one instead of scaling a single
  // picture.
  for (const int size : {16, 32, 48, 64, 96, 128}) icon.addPixmap(QPixmap::fromImage(ProgramPicture(size)));
  return icon;
}

// Room for a caption beside its text in a push button: the frame and a little air.
constexpr int kCaptionRoom = 8;

// Widens or heightens a control whose caption its place in twips would cut,
// as a larger system font can; a caption that fits keeps the place.
void FitCaption(QAbstractButton* control) {
  // For a push button the caption is measured directly, since the style's size hint can ask for
  // wider margins than the design leaves. A caption of 100 pixels in a button 96 wide makes it 108
  // wide.
  const QFontMetrics metrics(control->font());
  const int text_width = qobject_cast<QPushButton*>(control) != nullptr
                             ? metrics.horizontalAdvance(control->text()) + kCaptionRoom
                             : control->sizeHint().width();  // with the check box or option circle
  // expandedTo() takes the larger value for width and height separately, so nothing shrinks. The
  // control must have its final font by now, as the metrics come from it.
  control->resize(control->size().expandedTo(QSize(text_width, metrics.height() + 2)));
}

QFont BoldFont(QFont font) {
  font.setBold(true);
  return font;
}

}  // namespace

// The order matters. scale_ is needed by buildControls(); connectHandlers() needs the controls and
// the actions; Load() measures the placed controls and the filled menu bar, and sets the folders
// that TranslateCaptions() is given. `dialogs` and `program` are kept by reference and must
// outlive the window.
FFrm::FFrm(Dialogs& dialogs, ProgramState& program, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), program_(program) {
  setObjectName(QStringLiteral("FFrm"));
  setWindowTitle(QLatin1String(kFFrmCaption));
  setWindowIcon(ProgramIcon());
  scale_ = TwipScaleOf(*this);
  buildControls();
  buildMenus();
  connectHandlers();
  makeRunner();
  Load();
  TranslateCaptions(*this, program_.Tools.folders);  // the newer entries, where Lng.txt names them
}

// A job still running (an operation, a find) stops reading the panes before they go.
FFrm::~FFrm() { cancelWorkBeforeClosing(); }

void FFrm::buildControls() {
  background_ = new QWidget(this);
  background_->setObjectName(QStringLiteral("Background"));
  // Without tracking, Qt sends moves only while a button is held, and the hint would stay when the
  // pointer leaves a control for the background.
  background_->setMouseTracking(true);
  setCentralWidget(background_);

  auto place = [this](QWidget* widget, const Twips& t) {
    // Each axis has its own scale. With 15 twips to a pixel, Text1 lands at 112, 40 and measures
    // 625 x 240.
    widget->move(PixelsFromTwips(t.left, scale_.x), PixelsFromTwips(t.top, scale_.y));
    if (t.width > 0) widget->resize(PixelsFromTwips(t.width, scale_.x), PixelsFromTwips(t.height, scale_.y));
  };

  Text1 = new Pane(background_);
  Text2 = new Pane(background_);
  Named(Text1, QStringLiteral("Text1"));
  Named(Text2, QStringLiteral("Text2"));
  // One history for both panes, so that "New" is one step of the two.
  undo_history_ = new UndoHistory(this);
  undo_history_->setObjectName(QStringLiteral("UndoHistory"));
  Text1->setUndoHistory(undo_history_);
  Text2->setUndoHistory(undo_history_);
  // The note shares LDescr with the hints, so it stands until the next hint, or the empty one of
  // the background, replaces it.
  connect(undo_history_, &UndoHistory::changeNotKept, this,
          [this] { LDescr->setText(QLatin1String(kChangeNotKeptNote)); });
  // What a screen reader says of each pane; its editor reports the pane's.
  Text1->setAccessibleName(QStringLiteral("Text 1"));
  Text1->setAccessibleDescription(QStringLiteral("The source text"));
  Text2->setAccessibleName(QStringLiteral("Text 2"));
  Text2->setAccessibleDescription(QStringLiteral("The result"));
  place(Text1, kText1);
  place(Text2, kText2);
  // Tab is a character in a pane: Ctrl+Tab and Ctrl+Shift+Tab move on and back.
  Text1->editorWidget()->installEventFilter(this);
  // eventFilter() knows these editors by their parent being Text1 or Text2, so an editor must stay
  // a direct child of its pane.
  Text2->editorWidget()->installEventFilter(this);
  for (Pane* pane : {Text1, Text2}) {
    QFont font = pane->paneFont();
    font.setPointSizeF(kFontSizes[0]);
    pane->setPaneFont(font);
  }

  // Created before the buttons, because Bt[4] becomes its child.
  Frame1 = new QGroupBox(QStringLiteral("Paragraph"), background_);
  Named(Frame1, QStringLiteral("Frame1"));
  place(Frame1, kFrame1);

  const QFont bold = BoldFont(font());
  for (int i = 0; i < static_cast<int>(Bt.size()); ++i) {
    const ops::Operation& row = ops::kButtons[i];
    Bt[i] = new QPushButton(TableText(row.caption), i == 4 ? Frame1 : background_);
    Named(Bt[i], TableText(row.control));
    place(Bt[i], kBt[i]);
    if (i <= 3) Bt[i]->setFont(bold);
    Bt[i]->setAccessibleName(TableText(row.caption));
    addHint(Bt[i], TableText(row.hint));
  }
  // Button 9 shows its caption in the font family its own operation row names. pointSizeF() is -1
  // for a font sized in pixels, and setPointSizeF() needs a positive size, hence the test.
  QFont symbol(TableText(ops::kButtons[9].result_family));
  if (font().pointSizeF() > 0) symbol.setPointSizeF(font().pointSizeF());
  Bt[9]->setFont(BoldFont(symbol));

  OpL[0] = new QRadioButton(QStringLiteral("Basic (\")"), Frame1);
  OpL[1] = new QRadioButton(QStringLiteral("Pascal (')"), Frame1);
  for (int i = 0; i < 2; ++i) {
    Named(OpL[i], Indexed("OpL", i));
    place(OpL[i], kOpL[i]);
  }
  // Must agree with the QuoteStyle of 0 that Load() sets: setChecked() emits no `clicked`, so
  // OnOpL() isn't called here. Qt keeps radio buttons of one parent exclusive, so the other needs
  // no clearing.
  OpL[0]->setChecked(true);
  OpTrim = new QCheckBox(QStringLiteral("Trim"), Frame1);
  Named(OpTrim, QStringLiteral("OpTrim"));
  place(OpTrim, kOpTrim);

  BtXtr = new QPushButton(TableText(ops::kBtXtr.caption), background_);
  Named(BtXtr, TableText(ops::kBtXtr.control));
  place(BtXtr, kBtXtr);
  BtXtr->setFont(bold);
  BtXtr->setAccessibleName(TableText(ops::kBtXtr.caption));
  addHint(BtXtr, TableText(ops::kBtXtr.hint));

  IdClau = new QLineEdit(background_);
  Named(IdClau, QStringLiteral("IdClau"));
  place(IdClau, kIdClau);
  IdClau->setFont(bold);
  IdClau->setValidator(new SingleLineValidator(IdClau));  // a key never holds a line break
  IdClau->setAccessibleName(QStringLiteral("Extraction key"));
  addHint(IdClau, QStringLiteral("Criteri per extreure línies"));

  EtClau = new QLabel(background_);
  Named(EtClau, QStringLiteral("EtClau"));
  place(EtClau, kEtClau);
  EtClau->setFont(bold);
  SetColour(EtClau, QPalette::WindowText, Qt::blue);  // blue on light grey
  SetBackground(EtClau, QColor(0xE0, 0xE0, 0xE0));

  BtInsL = new PictureButton(InsertLinesPicture(), background_);
  Named(BtInsL, QStringLiteral("BtInsL"));
  place(BtInsL, kBtInsL);
  // The device-independent size is 22 x 28 whatever the pixel ratio, so the control fits the
  // picture exactly even where rounding from twips would not.
  BtInsL->resize(BtInsL->pixmap().deviceIndependentSize().toSize());
  BtInsL->setCursor(Qt::PointingHandCursor);
  BtInsL->setAccessibleName(QStringLiteral("Insert empty lines"));
  addHint(BtInsL, TableText(ops::kBtInsL.hint));

  EtL = new QLabel(QStringLiteral("L = 0"), background_);
  EtNL = new QLabel(QStringLiteral("NL = 0"), background_);
  EtSel = new QLabel(background_);
  Named(EtL, QStringLiteral("EtL"));
  Named(EtNL, QStringLiteral("EtNL"));
  Named(EtSel, QStringLiteral("EtSel"));
  // These places have no size, so each label is fitted to its text here, and again by the handlers
  // that change the text.
  for (auto [label, at] : {std::pair{EtL, kEtL}, {EtNL, kEtNL}, {EtSel, kEtSel}}) {
    place(label, at);
    label->adjustSize();
  }

  LDescr = new QLabel(background_);
  Named(LDescr, QStringLiteral("LDescr"));
  place(LDescr, kLDescr);
  LDescr->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  // Done after the fonts are set, since bold captions need more room.
  for (QAbstractButton* control : std::initializer_list<QAbstractButton*>{OpL[0], OpL[1], OpTrim, BtXtr}) {
    FitCaption(control);
  }
  for (QPushButton* button : Bt) FitCaption(button);

  background_->installEventFilter(this);

  // The window is still hidden, and Qt holds back the resize event of a hidden widget until it is
  // shown. So applyLayout() doesn't run from this line, before Load() has filled start_.
  background_->resize(PixelsFromTwips(kInnerWidth, scale_.x), PixelsFromTwips(kInnerHeight, scale_.y));
}

void FFrm::buildMenus() {
  auto menu = [this](const char* name, const QString& caption) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    return m;
  };
  auto entry = [](QMenu* m, const QString& name, const QString& caption) {
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    return a;
  };
  // A menu's entries from its table of operations, row i for entry i.
  auto entries = [entry]<std::size_t N>(QMenu* m, std::array<QAction*, N>& actions,
                                        const std::array<ops::Operation, N>& table) {
    // N is deduced from both arrays, so a menu whose action array and operation table differ in
    // length doesn't compile.
    for (std::size_t i = 0; i < N; ++i)
      actions[i] = entry(m, TableText(table[i].control), TableText(table[i].caption));
  };
  auto separator = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QLatin1String(name)); };

  OpsFtx = menu("OpsFtx", QStringLiteral("File"));
  // The position in this list is the number OnOpFtx() receives; moving a caption without changing
  // that handler would give it another entry's action.
  const char* const file_captions[7] = {"New",
                                        "Open",
                                        "Save text 2",
                                        "Save text 1",
                                        "Open Unix text",
                                        "Save text 2 as Unix text",
                                        "Save text 1 as Unix text"};
  for (int i = 0; i < 7; ++i) OpFtx[i] = entry(OpsFtx, Indexed("OpFtx", i), QLatin1String(file_captions[i]));
  OpRecent = OpsFtx->addMenu(QStringLiteral("Recent files"));
  OpRecent->setObjectName(QStringLiteral("OpRecent"));
  // A submenu is shown in its parent through a separate action, which gets the same object name as
  // the menu.
  OpRecent->menuAction()->setObjectName(QStringLiteral("OpRecent"));
  separator(OpsFtx, "sp");
  OpSurt = entry(OpsFtx, QStringLiteral("OpSurt"), QStringLiteral("Exit"));
  OpFtx[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  OpFtx[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  OpSurt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  OpLins = menu("OpLins", QStringLiteral("Lines"));
  entries(OpLins, OpLin, ops::kLinesMenu);

  OpsCerc = menu("OpsCerc", QStringLiteral("Find"));
  OpCerc = entry(OpsCerc, QStringLiteral("OpCerc"), QStringLiteral("Find word"));
  OpCerc->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  CercMes = entry(OpsCerc, QStringLiteral("CercMes"), QStringLiteral("Find next"));
  CercMes->setShortcut(QKeySequence(Qt::Key_F3));
  OpPars = entry(OpsCerc, QStringLiteral("OpPars"), QStringLiteral("Count brackets"));

  OpEdit = menu("OpEdit", QStringLiteral("Edition"));
  entries(OpEdit, OpEd, ops::kEditionMenu);
  separator(OpEdit, "spEdit");
  OpUseResult = entry(OpEdit, QStringLiteral("OpUseResult"), QStringLiteral("Use result as source"));
  OpUseResult->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

  OpSelec = menu("OpSelec", QStringLiteral("Selection"));
  entries(OpSelec, OpSel, ops::kSelectionMenu);

  Fonts = menu("Fonts", QStringLiteral("Fonts"));
  const char* const font_captions[3] = {"size 8.25", "size 9.75", "size 12"};
  for (int i = 0; i < 3; ++i) {
    OpFnt[i] = entry(Fonts, Indexed("OpFnt", i), QLatin1String(font_captions[i]));
    // The entries are in no QActionGroup; OnOpFnt() keeps exactly one of them checked.
    OpFnt[i]->setCheckable(true);
  }
  OpFnt[0]->setChecked(true);

  Tools = menu("Tools", QStringLiteral("&Tools"));
  OpEdTools = entry(Tools, QStringLiteral("OpEdTools"), QStringLiteral("Edit Tools"));
  separator(Tools, "sept");
  // All twelve entries are made at once, hidden and without caption, so that connectHandlers() can
  // connect them before Load() calls FillToolsMenu(). Their names and handler numbers count from
  // 1: ITool[0] is "ITool(1)" and calls OnITool(1).
  for (int i = 0; i < 12; ++i) {
    ITool[i] = entry(Tools, Indexed("ITool", i + 1), QString());
    ITool[i]->setVisible(false);
  }

  OpInf0 = menu("OpInf0", QStringLiteral("Info"));
  OpInfo = entry(OpInf0, QStringLiteral("OpInfo"), QStringLiteral("Info"));
  OpQuant = entry(OpInf0, QStringLiteral("OpQuant"), QStringLiteral("About ..."));

  // F10 opens the first menu from anywhere in the window; Alt alone gives the
  // bar the keyboard already (the style's own menu bar navigation).
  auto* menu_key = new QAction(this);
  menu_key->setObjectName(QStringLiteral("MenuKey"));
  menu_key->setShortcut(QKeySequence(Qt::Key_F10));
  // The action is in no menu; adding it to the window is what makes its shortcut work.
  addAction(menu_key);
  connect(menu_key, &QAction::triggered, this, [this] { menuBar()->setActiveAction(OpsFtx->menuAction()); });
}

void FFrm::connectHandlers() {
  // The lambdas capture `i` by value, as the loop variable is gone when a click comes. `this` as
  // the context object ends the connections with the window.
  for (int i = 0; i < static_cast<int>(Bt.size()); ++i) {
    connect(Bt[i], &QPushButton::clicked, this, [this, i] { OnBt(i); });
  }
  for (int i = 0; i < 2; ++i) connect(OpL[i], &QRadioButton::clicked, this, [this, i] { OnOpL(i); });
  connect(OpPars, &QAction::triggered, this, &FFrm::OnOpPars);

  for (int i = 0; i < static_cast<int>(OpSel.size()); ++i) {
    connect(OpSel[i], &QAction::triggered, this, [this, i] { OnOpSel(i); });
  }
  for (int i = 0; i < static_cast<int>(OpEd.size()); ++i) {
    connect(OpEd[i], &QAction::triggered, this, [this, i] { OnOpEd(i); });
  }
  connect(OpUseResult, &QAction::triggered, this, &FFrm::OnOpUseResult);
  for (int i = 0; i < static_cast<int>(OpLin.size()); ++i) {
    connect(OpLin[i], &QAction::triggered, this, [this, i] { OnOpLin(i); });
  }
  connect(BtXtr, &QPushButton::clicked, this, &FFrm::OnBtXtr);
  connect(BtInsL, &PictureButton::clicked, this, &FFrm::OnBtInsL);
  connect(IdClau, &QLineEdit::textChanged, this, &FFrm::OnIdClauChange);

  connect(OpCerc, &QAction::triggered, this, &FFrm::OnOpCerc);
  connect(CercMes, &QAction::triggered, this, &FFrm::OnCercMes);

  for (int i = 0; i < 7; ++i) connect(OpFtx[i], &QAction::triggered, this, [this, i] { OnOpFtx(i); });

  connect(OpEdTools, &QAction::triggered, this, &FFrm::OnOpEdTools);
  for (int i = 0; i < 12; ++i) connect(ITool[i], &QAction::triggered, this, [this, i] { OnITool(i + 1); });
  connect(OpInfo, &QAction::triggered, this, &FFrm::OnOpInfo);
  connect(OpQuant, &QAction::triggered, this, &FFrm::OnOpQuant);

  for (int i = 0; i < 3; ++i) connect(OpFnt[i], &QAction::triggered, this, [this, i] { OnOpFnt(i); });
  connect(OpSurt, &QAction::triggered, this, &FFrm::OnOpSurt);
  // Text1 alone is connected, because EtL and EtNL show the counts of the source text.
  connect(Text1, &Pane::textChanged, this, &FFrm::OnText1Change);
  connect(Text1, &Pane::mouseReleased, this, &FFrm::OnText1MouseUp);
  connect(Text2, &Pane::mouseReleased, this, &FFrm::OnText2MouseUp);
  // The captured pane tells the handler which of the two the files were dropped on.
  for (Pane* pane : {Text1, Text2}) {
    connect(pane, &Pane::filesDropped, this,
            [this, pane](const QStringList& paths) { openDroppedFiles(*pane, paths); });
  }
}

// The start-up sequence, in its order.
void FFrm::Load() {
  program_.LanguageIndex = 0;
  // Set before the tools menu is filled, and before the constructor translates the captions with
  // these folders.
  program_.Tools.folders = FoldersOfProgram(QCoreApplication::applicationDirPath());
  FillToolsMenu();  // beside the program: the tools list of the directory the program started in
  loadRecentFiles();

  // The start sizes are measured from the placed controls instead of copied from the design
  // constants, so they include the rounding to pixels. applyLayout() hands them to ResizeLayout()
  // at each resize, and they must describe the controls before any resize moves them.
  const QSize inner = background_->size();
  start_.StartInnerWidth = RoundHalfEven(TwipsFromPixels(inner.width(), scale_.x));
  start_.StartInnerHeight = RoundHalfEven(TwipsFromPixels(inner.height(), scale_.y));
  start_.StartPaneWidth = RoundHalfEven(TwipsFromPixels(Text1->width(), scale_.x));
  start_.StartPaneHeight = RoundHalfEven(TwipsFromPixels(Text1->height(), scale_.y));
  start_.StartText2Top = RoundHalfEven(TwipsFromPixels(Text2->y(), scale_.y));
  // The central widget lies under the menu bar, so the bar's height is added to keep the designed
  // inner height. The menus must be in place for its size hint to count them.
  resize(inner.width(), inner.height() + menuBar()->sizeHint().height());

  state_.LineBreak = Text(kLineBreak);
  state_.Quoting = StartUpQuoteTables();
  state_.QuoteStyle = 0;

  CenterOnScreen(this);
  // Nothing is selected at the start; OnSelectionMouseUp() enables the menu once a mouse release
  // leaves a selection.
  OpSelec->menuAction()->setEnabled(false);
  // Taken before setText2Family() can give the result pane another family.
  state_.PaneFontName = Text2->paneFont().family();
  program_.AboutDescription = QString::fromLatin1(kAboutDescription);

  state_.ProgramFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
  // Left to the end, so the steps above still run in the directory the program was started in.
  QDir::setCurrent(state_.ProgramFolder);
}

void FFrm::applyLayout() {
  const QSize inner = background_->size();
  // The new size goes in as unrounded twips, and the steps are applied in the order they are
  // returned.
  for (const LayoutStep& step :
       ResizeLayout(start_, TwipsFromPixels(inner.width(), scale_.x), TwipsFromPixels(inner.height(), scale_.y))) {
    applyStep(step);
  }
}

void FFrm::applyStep(const LayoutStep& step) {
  // One value is converted on both axes, and each case uses the one of its direction. A step
  // changes a single edge or extent and reads the other from the control, so width and height
  // steps don't undo each other.
  const int x = PixelsFromTwips(static_cast<double>(step.twips), scale_.x);
  const int y = PixelsFromTwips(static_cast<double>(step.twips), scale_.y);
  switch (step.target) {
    case LayoutTarget::kText1Width: Text1->resize(x, Text1->height()); break;
    case LayoutTarget::kText2Width: Text2->resize(x, Text2->height()); break;
    case LayoutTarget::kText1Height: Text1->resize(Text1->width(), y); break;
    case LayoutTarget::kText2Top: Text2->move(Text2->x(), y); break;
    case LayoutTarget::kText2Height: Text2->resize(Text2->width(), y); break;
    case LayoutTarget::kLDescrTop: LDescr->move(LDescr->x(), y); break;
  }
}

bool FFrm::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets the watched widget handle the event as usual; the filter only looks on,
  // except for the focus keys of a pane.
  if (watched == background_) {
    if (event->type() == QEvent::Resize) {
      applyLayout();
    } else if (event->type() == QEvent::MouseMove) {
      // Moves that a control passes on to its parent are not the background's.
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (background_->childAt(at) == nullptr) setHint(QString());
    }
    return false;
  }
  // The editor's parent is compared, as the filter sits on the editor and not on the pane.
  if (event->type() == QEvent::KeyPress && (watched->parent() == Text1 || watched->parent() == Text2)) {
    return moveFocusFromPane(*static_cast<QKeyEvent*>(event));
  }
  // Moves count as well as entering: if another note has taken the status line while the pointer
  // rests on a control, the next move brings the hint back.
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    const auto hint = hints_.constFind(watched);
    if (hint != hints_.cend()) setHint(*hint);
  }
  return false;
}

// True swallows the key, so the editor doesn't see it; false passes it on, as for a plain Tab,
// which types a tab character.
bool FFrm::moveFocusFromPane(const QKeyEvent& key) {
  if (!key.modifiers().testFlag(Qt::ControlModifier)) return false;
  if (key.key() == Qt::Key_Tab) {
    // Shift reverses the direction, for systems that report Ctrl+Shift+Tab as Tab with Shift held.
    focusNextPrevChild(!key.modifiers().testFlag(Qt::ShiftModifier));
    return true;
  }
  if (key.key() == Qt::Key_Backtab) {  // Shift+Tab, as X11 reports it
    focusNextPrevChild(false);
    return true;
  }
  return false;
}

void FFrm::addHint(QWidget* control, const QString& hint) {
  // The map is keyed by the control's address, so a control given a hint must live as long as the
  // window or be taken out of the map.
  hints_.insert(control, hint);
  control->setToolTip(hint);
  control->setAccessibleDescription(hint);
  control->setMouseTracking(true);
  control->installEventFilter(this);
}

void FFrm::setHint(const QString& hint) {
  // Runs for each mouse move, so the label is touched only when the text differs.
  if (LDescr->text() != hint) LDescr->setText(hint);
}

bool FFrm::event(QEvent* event) {
  // The keyboard goes to the source pane whenever the window becomes active, whichever control had
  // it before. The event still goes on to QMainWindow.
  if (event->type() == QEvent::WindowActivate) Text1->editorWidget()->setFocus(Qt::ActiveWindowFocusReason);
  return QMainWindow::event(event);
}

void FFrm::closeEvent(QCloseEvent* event) {
  // Work is stopped before any form goes. The destructor calls this again, so it must bear a
  // second call.
  cancelWorkBeforeClosing();
  // The loop goes over the addresses of the members, so that the members themselves are reset.
  // They are QPointers: a form that has deleted itself, as FFind does when closed, reads as null
  // and is skipped. Calling deleteLater() after close() is allowed even if the close already
  // scheduled the deletion.
  for (QPointer<QWidget>* form : {&find_form_, &sort_form_}) {
    if (*form) {
      (*form)->close();
      (*form)->deleteLater();
      *form = nullptr;
    }
  }
  event->accept();
}

void FFrm::OnText1Change() {
  // The label's width follows its text, so a longer count isn't cut off.
  EtL->setText(ToQString(LengthCaption(Text1->length())));
  EtL->adjustSize();
  EtNL->setText(ToQString(LineCountCaption(Text1->lineCount())));
  EtNL->adjustSize();
}

void FFrm::OnSelectionMouseUp(const Pane& pane) {
  // The pane where the button was released decides, whatever is selected in the other one.
  OpSelec->menuAction()->setEnabled(pane.selectionLength() > 0);
  EtSel->clear();
  EtSel->adjustSize();
}

void FFrm::OnText1MouseUp() { OnSelectionMouseUp(*Text1); }

void FFrm::OnText2MouseUp() { OnSelectionMouseUp(*Text2); }

void FFrm::setText2Family(const QString& family) {
  // Changing a copy of the current font keeps the size chosen in the Fonts menu.
  QFont font = Text2->paneFont();
  font.setFamily(family);
  Text2->setPaneFont(font);
}

void FFrm::OnOpFnt(int index) {
  // Each pane keeps its own family, which can differ in Text2; the size is all that changes.
  // `index` must be 0 to 2.
  for (Pane* pane : {Text1, Text2}) {
    QFont font = pane->paneFont();
    font.setPointSizeF(kFontSizes[index]);
    pane->setPaneFont(font);
  }
  // Qt toggles a checkable action when it is picked, so picking the current size again would
  // uncheck it; setting all three puts the mark back.
  for (int i = 0; i < 3; ++i) OpFnt[i]->setChecked(i == index);
}

// exit() ends the event loop and doesn't pass through closeEvent(), so a job still running is
// stopped by the destructor.
void FFrm::OnOpSurt() {
  // Ends the program at once: no window is closed first, nothing is asked.
  QCoreApplication::exit(0);
}

}  // namespace molvek

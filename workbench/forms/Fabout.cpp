/*
 * Shows a small fixed-size box whose parts are placed by hand in twips and turned into pixels at
 * the screen's scale. The constructor builds and places the widgets once, with first texts that
 * fill() replaces; fill() also decides whether the frame stands beside the picture or in the
 * middle. ShowAbout ties them together: it makes a box if none is open, fills it in either case,
 * and only then shows it, centring a new one.
 */
#include "workbench/forms/Fabout.h"

#include "workbench/forms/center_on_screen.h"
#include "workbench/forms/form_style.h"
#include "workbench/layout/twips.h"
#include "workbench/tools/about.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace molvek {
namespace {

// The box is laid out in twips, at the screen's scale.
constexpr int kInnerWidth = 5190;
// Vertical budget: the picture ends at 1260 + 1680 = 2940, the OK button starts at 3000 and ends
// at 3405, which leaves 210 twips below it.
constexpr int kInnerHeight = 3615;
constexpr int kFrameLeft = 2520;
constexpr int kFrameWidth = 2415;

// Across and down have separate scales, so a width must go through Px and a height through PxDown.
int Px(const QWidget* w, double twips) { return PixelsFromTwips(twips, TwipScaleOf(*w).x); }
int PxDown(const QWidget* w, double twips) { return PixelsFromTwips(twips, TwipScaleOf(*w).y); }

void Place(QWidget* widget, double left, double top, double width, double height) {
  widget->setGeometry(Px(widget, left), PxDown(widget, top), Px(widget, width), PxDown(widget, height));
}

QLabel* Label(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

Fabout::Fabout()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Fabout"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Px(this, kInnerWidth), PxDown(this, kInnerHeight));

  Titol = Label(QStringLiteral("Titol"), QStringLiteral(u"Títol"), this);
  QFont title = Titol->font();
  title.setPointSizeF(13.5);
  title.setBold(true);
  Titol->setFont(title);
  Titol->setAlignment(Qt::AlignCenter);
  SetColour(Titol, QPalette::WindowText, Qt::blue);
  Place(Titol, 120, 180, kInnerWidth - 240, 420);

  EtVers = Label(QStringLiteral("EtVers"), QStringLiteral("V ") + QLatin1String(kVersion), this);
  EtVers->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SetColour(EtVers, QPalette::WindowText, QColor(128, 0, 0));
  // The left edge is 5190 - 1140 = 4050 and the width 1020, so the right-aligned version ends 120
  // twips from the box's right edge.
  Place(EtVers, kInnerWidth - 1140, 30, 1020, 240);

  Descr = Label(QStringLiteral("Descr"), QStringLiteral(u"Descripció"), this);
  QFont description = Descr->font();
  description.setPointSizeF(9.75);
  Descr->setFont(description);
  Descr->setAlignment(Qt::AlignCenter);
  Place(Descr, 120, 720, kInnerWidth - 240, 300);

  Im = Label(QStringLiteral("Im"), QString(), this);
  Im->setScaledContents(true);
  Place(Im, 360, 1260, 1680, 1680);

  PNom = new QFrame(this);
  PNom->setObjectName(QStringLiteral("PNom"));
  PNom->setFrameShape(QFrame::Box);
  Place(PNom, kFrameLeft, 1260, kFrameWidth, 1500);
  Label1 = Label(QStringLiteral("Label1"), QStringLiteral("MOLVEK developers -"), PNom);
  EtAny = Label(QStringLiteral("EtAny"), QString::fromLatin1(kAboutYear), PNom);
  EtMail = Label(QStringLiteral("EtMail"), QStringLiteral("molvek@example.org"), PNom);
  EtWeb = Label(QStringLiteral("EtWeb"), QStringLiteral("https://example.org/molvek"), PNom);
  for (QLabel* label : {Label1, EtAny, EtMail, EtWeb}) {
    QFont small = label->font();
    small.setPointSizeF(7.5);
    label->setFont(small);
  }
  Place(Label1, 90, 150, 1650, 270);
  // The label is fitted to its text, which needs the small font already set, because the year is
  // then placed from its right edge.
  Label1->adjustSize();
  EtAny->setGeometry(Label1->geometry().right() + Px(this, 60), Label1->y(), Px(this, 600), Label1->height());
  Place(EtMail, 90, 570, kFrameWidth - 150, 270);
  Place(EtWeb, 90, 990, kFrameWidth - 150, 270);

  BtOk = new QPushButton(QStringLiteral("OK"), this);
  BtOk->setObjectName(QStringLiteral("BtOk"));
  Place(BtOk, (kInnerWidth - 1215) / 2.0, 3000, 1215, 405);
  connect(BtOk, &QPushButton::clicked, this, &QWidget::close);
  // Escape closes the box as OK does.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, BtOk, &QPushButton::click);
}

void Fabout::fill(const ProgramState& program, const QString& picture_path, const QString& version,
                  const QString& year) {
  AboutIconPath = picture_path;
  // The qualifier reaches the function; inside the class the bare name means the QString member.
  VersionText = molvek::VersionText(version);
  const QString name = ProgramNameOf(QCoreApplication::applicationFilePath());
  setWindowTitle(AboutCaption(program.LanguageIndex, name, VersionText));
  Titol->setText(name);
  Descr->setText(program.AboutDescription);
  EtVers->setText(VersionText);
  EtAny->setText(year);
  QPixmap picture;
  // A missing file leaves the pixmap null, and setting a null pixmap also removes the picture of
  // an earlier fill.
  if (QFileInfo(AboutIconPath).isFile()) picture.load(AboutIconPath);
  Im->setPixmap(picture);
  const double left = picture.isNull() ? CenteredLeft(kInnerWidth, kFrameWidth) : kFrameLeft;
  // The place is set on each fill, also back to 2520 when a picture is there, because an open box
  // is reused. Only x changes.
  PNom->move(Px(this, left), PNom->y());
}

Fabout* ShowAbout(const ProgramState& program, const QString& picture_path, const QString& version,
                  const QString& year) {
  static QPointer<Fabout> open;
  // Read before the pointer is set, as it is needed again after show(); a box already open stays
  // where the user put it.
  const bool fresh = !open;
  if (fresh) open = new Fabout;
  open->fill(program, picture_path, version, year);
  open->show();
  if (fresh) CenterOnScreen(open);  // once shown, the outer size is known
  open->raise();
  open->activateWindow();
  return open;
}

}  // namespace molvek

#include "moc_Fabout.cpp"

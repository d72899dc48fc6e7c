/*
 * Creates the search form's controls in code, then sets them from the SearchState it was handed.
 * The constructor runs buildControls() before Load(), and from then on the check boxes drive the
 * rest: one switches the replace fields on and off, another greys the whole-word option. Three
 * options are written back to the shared state at the click, so they outlast this window, which
 * deletes itself when closed. The texts, the replace switch and the selection option live in the
 * widgets alone and are collected when replaceFields() or request() is called.
 */
#include "workbench/forms/FFind.h"

#include "platform/qt_text.h"
#include "workbench/forms/center_on_screen.h"
#include "workbench/forms/form_style.h"
#include "workbench/text/regex.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace molvek {
namespace {

const QColor kDarkRed(128, 0, 0);
const QColor kReplaceRed(250, 0, 0);

}  // namespace

// `state` is kept by reference, so it must outlive the form. Qt::Window makes this a window of its
// own although it has a parent. The controls must exist before Load() runs, as it dereferences
// them.
FFind::FFind(SearchState& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state) {
  setObjectName(QStringLiteral("FFind"));
  setAttribute(Qt::WA_DeleteOnClose);  // the close box unloads the form
  setWindowTitle(QStringLiteral("Find (/Replace)"));
  buildControls();
  Load();
}

void FFind::buildControls() {
  Label1 = Named(new QLabel(QStringLiteral("Find:"), this), "Label1");
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  SetColour(Label1, QPalette::WindowText, kDarkRed);
  IdMot = Named(new QLineEdit(this), "IdMot");
  OkCerc = Named(new QPushButton(QStringLiteral("OK"), this), "OkCerc");
  OkCerc->setDefault(true);
  OkCerc->setAutoDefault(true);

  OpRpl = Named(new QCheckBox(QStringLiteral("replace with"), this), "OpRpl");
  EdRpl = Named(new QLineEdit(this), "EdRpl");
  Label2 = Named(new QLabel(QStringLiteral("end"), this), "Label2");
  IdFi = Named(new QLineEdit(this), "IdFi");
  // The label is the middle dot U+00B7 three times, standing between the two fields of the "end"
  // row.
  Label3 = Named(new QLabel(QString(3, QChar(0x00B7)), this), "Label3");
  IdRF = Named(new QLineEdit(this), "IdRF");
  BtRplAll = Named(new QPushButton(QStringLiteral("Replace all"), this), "BtRplAll");
  BtRplAll->setAutoDefault(false);

  Pops = Named(new QGroupBox(QStringLiteral("Options"), this), "Pops");
  OpWord = Named(new QCheckBox(QStringLiteral("Whole word only"), Pops), "OpWord");
  OpMjMn = Named(new QCheckBox(QStringLiteral("Case sensitive"), Pops), "OpMjMn");
  OpSelec = Named(new QCheckBox(QStringLiteral("On selection only"), Pops), "OpSelec");
  OpRegex = Named(new QCheckBox(QStringLiteral("Regular expression"), Pops), "OpRegex");
  auto* options = new QVBoxLayout(Pops);
  options->addWidget(OpWord);
  options->addWidget(OpMjMn);
  // "Regular expression" beside "On selection only": the window keeps its size.
  auto* last_row = new QHBoxLayout;
  last_row->addWidget(OpSelec);
  last_row->addWidget(OpRegex);
  last_row->addStretch();
  options->addLayout(last_row);

  // Five columns: captions in 0, fields in 1 to 3, buttons in 4. IdMot and EdRpl span the three
  // field columns; the "end" row splits them into IdFi, the dots and IdRF.
  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(IdMot, 0, 1, 1, 3);
  grid->addWidget(OkCerc, 0, 4);
  grid->addWidget(OpRpl, 1, 0);
  grid->addWidget(EdRpl, 1, 1, 1, 3);
  grid->addWidget(Label2, 2, 0, Qt::AlignRight);
  grid->addWidget(IdFi, 2, 1);
  grid->addWidget(Label3, 2, 2);
  grid->addWidget(IdRF, 2, 3);
  grid->addWidget(BtRplAll, 1, 4);
  auto* column = new QVBoxLayout(this);
  column->addLayout(grid);
  column->addWidget(Pops);
  setTabOrder(IdMot, OkCerc);
  // The fields are named for a screen reader by the labels beside them.
  Label1->setBuddy(IdMot);
  Label2->setBuddy(IdFi);
  EdRpl->setAccessibleName(OpRpl->text());
  IdRF->setAccessibleName(QStringLiteral("replacement of end"));
  // Escape unloads the form, as its close box does.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

  connect(OkCerc, &QPushButton::clicked, this, &FFind::okClicked);
  // This window is no QDialog, so a default button doesn't get the Enter pressed in a line edit;
  // the search field passes it on itself.
  connect(IdMot, &QLineEdit::returnPressed, this, &FFind::okClicked);
  connect(BtRplAll, &QPushButton::clicked, this, &FFind::replaceAllClicked);
  connect(OpRpl, &QCheckBox::clicked, this, &FFind::OnOpRplClick);
  // `clicked` comes from the user and not from setChecked(), so Load() can set the boxes without
  // writing to the state. OpSelec has no such connection: it starts unchecked in each new window.
  connect(OpWord, &QCheckBox::clicked, this, [this](bool checked) { state_.WholeWord = checked; });
  connect(OpMjMn, &QCheckBox::clicked, this, [this](bool checked) { state_.MatchCase = checked; });
  connect(OpRegex, &QCheckBox::clicked, this, &FFind::OnOpRegexClick);
}

void FFind::Load() {
  // Read before OnOpRplClick() can paint the caption red, since that overwrites the palette entry;
  // unchecking puts this colour back.
  op_rpl_text_colour_ = OpRpl->palette().color(QPalette::WindowText);
  const QColor background = palette().color(QPalette::Window);
  for (QWidget* w :
       {static_cast<QWidget*>(OpRpl), static_cast<QWidget*>(Pops), static_cast<QWidget*>(OpWord),
        static_cast<QWidget*>(OpMjMn), static_cast<QWidget*>(OpSelec), static_cast<QWidget*>(OpRegex)}) {
    SetBackground(w, background);
  }
  SetColour(EdRpl, QPalette::Base, background);
  OpWord->setChecked(state_.WholeWord);
  OpMjMn->setChecked(state_.MatchCase);
  // With RegexMode true but no regex support, the box shows unchecked while the stored option
  // stays true, because setChecked() doesn't reach OnOpRegexClick().
  OpRegex->setChecked(state_.RegexMode && RegexAvailable());
  // Greying leaves the check mark alone, so the whole-word choice is there again once the regex
  // box is cleared.
  OpWord->setEnabled(!OpRegex->isChecked());
  if (!RegexAvailable()) {
    OpRegex->setEnabled(false);
    OpRegex->setToolTip(QStringLiteral("Regular expressions are not available in this build"));
  }
  OpRpl->setChecked(false);
  for (QLineEdit* field : {EdRpl, IdFi, IdRF}) field->setEnabled(false);
  BtRplAll->setEnabled(false);
  // Sized to its contents first, so that the final size is the one centred.
  adjustSize();
  CenterOnScreen(this);
}

void FFind::OnOpRplClick() {
  // The box has already changed when `clicked` arrives, so this is the new state.
  const bool on = OpRpl->isChecked();
  for (QLineEdit* field : {EdRpl, IdFi, IdRF}) field->setEnabled(on);
  BtRplAll->setEnabled(on);
  if (on) {
    SetColour(OpRpl, QPalette::WindowText, kReplaceRed);
    SetColour(EdRpl, QPalette::Base, Qt::white);
    SetColour(IdRF, QPalette::Base, Qt::white);
    SetColour(IdFi, QPalette::Base, IdMot->palette().color(QPalette::Base));
    EdRpl->setFocus();
  } else {
    const QColor background = palette().color(QPalette::Window);
    for (QLineEdit* field : {EdRpl, IdRF, IdFi}) SetColour(field, QPalette::Base, background);
    SetColour(OpRpl, QPalette::WindowText, op_rpl_text_colour_);
  }
}

void FFind::OnOpRegexClick(bool checked) {
  state_.RegexMode = checked;
  OpWord->setEnabled(!checked);
}

ReplaceFields FFind::replaceFields() const {
  return {ToText(EdRpl->text()), ToText(IdFi->text()), ToText(IdRF->text())};
}

// The replace fields are filled in even when `replace_mode` is false, and `whole_word` gives the
// check mark even while OpWord is greyed; the receiver has to weigh the flags together. Designated
// initialisers must keep the order in which FindRequest declares its members.
FindRequest FFind::request() const {
  return {.search_text = ToText(IdMot->text()),
          .options = {.match_case = OpMjMn->isChecked(), .whole_word = OpWord->isChecked()},
          .replace_mode = OpRpl->isChecked(),
          .replace_fields = replaceFields(),
          .on_selection_only = OpSelec->isChecked(),
          .regex = OpRegex->isChecked()};
}

}  // namespace molvek

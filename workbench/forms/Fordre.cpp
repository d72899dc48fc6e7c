#include "workbench/forms/Fordre.h"

#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/forms/center_on_screen.h"
#include "workbench/forms/form_style.h"
#include "workbench/forms/table_text.h"
#include "workbench/ops/operations.h"
#include "workbench/pane/Pane.h"
#include "workbench/text/sort_paragraphs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <new>
#include <stdexcept>

namespace molvek {
namespace {

// What OkOrd does, from its row.
constexpr ops::Sort kSort = std::get<ops::Sort>(ops::kOkOrd.function);

}  // namespace

Fordre::Fordre(Pane& source, Pane& result, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      source_(source),
      result_(result),
      dialogs_(dialogs) {
  setObjectName(QStringLiteral("Fordre"));
  setWindowTitle(QStringLiteral("Sorting"));
  buildControls();
  Load();
}

void Fordre::buildControls() {
  Label1 = new QLabel(QStringLiteral("Paragraphs of "), this);
  LstNL = new QComboBox(this);
  LstNL->setEditable(true);
  Label2 = new QLabel(QStringLiteral("lines"), this);
  PSentit = new QGroupBox(QStringLiteral("Direction"), this);
  OpSent[0] = new QRadioButton(QStringLiteral("A - Z"), PSentit);
  OpSent[1] = new QRadioButton(QStringLiteral("Z - A"), PSentit);
  OkOrd = new QPushButton(TableText(ops::kOkOrd.caption), this);
  OkOrd->setAutoDefault(false);
  Label1->setBuddy(LstNL);  // names the box for a screen reader

  Label1->setObjectName(QStringLiteral("Label1"));
  LstNL->setObjectName(QStringLiteral("LstNL"));
  Label2->setObjectName(QStringLiteral("Label2"));
  PSentit->setObjectName(QStringLiteral("PSentit"));
  OpSent[0]->setObjectName(QStringLiteral("OpSent(0)"));
  OpSent[1]->setObjectName(QStringLiteral("OpSent(1)"));
  OkOrd->setObjectName(TableText(ops::kOkOrd.control));

  // "Paragraphs of [N] lines" reads as a phrase; the direction below at the
  // left, Ok at the lower right.
  auto* directions = new QVBoxLayout(PSentit);
  directions->addWidget(OpSent[0]);
  directions->addWidget(OpSent[1]);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(LstNL, 0, 1);
  grid->addWidget(Label2, 0, 2);
  grid->addWidget(PSentit, 1, 0, 1, 2);
  grid->addWidget(OkOrd, 1, 2, Qt::AlignRight | Qt::AlignBottom);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(OkOrd, &QPushButton::clicked, this, &Fordre::OnOkOrd);
}

void Fordre::Load() {
  // The size it will be shown at, so that the centring holds.
  ensurePolished();
  layout()->activate();
  adjustSize();
  CenterOnScreen(this);
  // The frame and its option buttons take the form's own background.
  for (QWidget* w :
       {static_cast<QWidget*>(PSentit), static_cast<QWidget*>(OpSent[0]), static_cast<QWidget*>(OpSent[1])}) {
    SetBackground(w, palette().color(QPalette::Window));
  }
  for (int i = 1; i <= 6; ++i) LstNL->addItem(QString::number(i));
  LstNL->setCurrentIndex(0);
  OpSent[0]->setChecked(true);
}

void Fordre::OnOkOrd() {
  const QString typed = LstNL->currentText();
  const auto lines = ParseLinesPerBlock(ToText(typed));
  if (!lines) {
    dialogs_.ShowMessage(
        this, QStringLiteral("\"%1\" is not a number of lines: give a whole number of at least 1.").arg(typed),
        QStringLiteral("Sorting"));
    return;
  }
  const SortOrder direction = OpSent[0]->isChecked() ? SortOrder::kAscending : SortOrder::kDescending;
  const auto too_large = [&] {
    dialogs_.ShowMessage(this,
                         QStringLiteral("Paragraphs of %1 lines would make a text too large to hold.").arg(typed),
                         QStringLiteral("Sorting"));
  };
  try {
    result_.setText(kSort(source_.text(), *lines, direction));
  } catch (const std::length_error&) {
    too_large();
  } catch (const std::bad_alloc&) {
    too_large();
  }
}

}  // namespace molvek

/*
 * Lets the user choose how to sort the source pane's text and puts the result into the result
 * pane. OnOkOrd checks the input, chosenOptions turns the order, key and separator into
 * SortOptions, and the sort itself goes into a closure that holds its own copies. With an
 * OperationRunner the closure is handed over and the form locks while the runner is busy; without
 * one it runs at once. Either way the closure only computes, and gives back a second closure that
 * writes the pane or shows a message.
 */
#include "workbench/forms/Fordre.h"

#include "platform/collation_locale.h"
#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/job_texts.h"
#include "workbench/forms/center_on_screen.h"
#include "workbench/forms/form_style.h"
#include "workbench/forms/table_text.h"
#include "workbench/ops/operations.h"
#include "workbench/pane/Pane.h"
#include "workbench/text/byte_sort.h"
#include "workbench/text/collation.h"
#include "workbench/text/sort_orders.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace molvek {
namespace {

// What OkOrd does, from its row.
constexpr ops::Sort kSort = std::get<ops::Sort>(ops::kOkOrd.function);

// A big sort's result: sorted on the pane's UTF-8 where the byte sort can,
// else on the decoded text. The locale order is sent there at once, before
// the pane's bytes are copied for nothing.
PaneResult SortedResult(const PaneRead& read, std::int64_t lines_per_block, const SortOptions& options,
                        std::shared_ptr<PaneDocument> document) {
  if (options.order != SortKind::kLocale) {
    // An empty optional means there is no byte-sorted result to use; document is passed on, not
    // moved, so that it is still there for the decoded sort below.
    std::optional<PaneResult> sorted = ResultOfUtf8(read, document, [&](std::string_view utf8, ByteOutput& out) {
      return Utf8SortBlocks(utf8, lines_per_block, options, out);
    });
    if (sorted) return std::move(*sorted);
  }
  return PaneResult(kSort(read.Decode(), lines_per_block, options), std::move(document));
}

// The choices of LstOrdre, in the order of the list.
constexpr std::array<std::pair<const char*, SortKind>, 4> kOrders{{
    {"Exact", SortKind::kExact},
    {"Natural (2 before 10)", SortKind::kNatural},
    {"Numeric", SortKind::kNumeric},
    {"Locale", SortKind::kLocale},
}};
// Must stay the position of the locale entry in kOrders, since the list is filled in that order
// and MarkLocaleUnavailable greys the row by this number.
constexpr int kLocaleChoice = 3;

// Without ICU the locale choice stays in the list, greyed, saying why.
void MarkLocaleUnavailable(QComboBox* list) {
  list->setItemText(kLocaleChoice, QStringLiteral("Locale (not available in this build)"));
  if (auto* model = qobject_cast<QStandardItemModel*>(list->model())) {
    model->item(kLocaleChoice)->setEnabled(false);
  }
}

}  // namespace

Fordre::Fordre(Pane& source, Pane& result, Dialogs& dialogs, QWidget* parent, OperationRunner* runner)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      source_(source),
      result_(result),
      dialogs_(dialogs),
      runner_(runner) {
  setObjectName(QStringLiteral("Fordre"));
  setWindowTitle(QStringLiteral("Sorting"));
  buildControls();
  Load();
  if (runner_) connect(runner_, &OperationRunner::busyChanged, this, &Fordre::lockForWork);
}

// Driven by busyChanged, so the controls follow the runner even when the work wasn't started here.
// OpSent needs no entry: disabling PSentit disables its children.
void Fordre::lockForWork(bool busy) {
  for (QWidget* control : std::initializer_list<QWidget*>{LstNL, PSentit, OkOrd, LstOrdre, TxtCamp, TxtSep}) {
    control->setEnabled(!busy);
  }
}

void Fordre::reject() {
  // Escape and the window's close button both arrive here. While work runs, a request to close
  // only asks for its cancellation and the form stays; closing takes another request once the
  // runner is idle.
  if (runner_ && runner_->isBusy()) {
    runner_->cancel();
    return;
  }
  QDialog::reject();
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
  // Without this, Enter in one of the text fields would press the button and start the sort.
  OkOrd->setAutoDefault(false);
  Label1->setBuddy(LstNL);  // names the box for a screen reader
  Label3 = new QLabel(QStringLiteral("Order"), this);
  LstOrdre = new QComboBox(this);
  Label4 = new QLabel(QStringLiteral("Key field"), this);
  TxtCamp = new QLineEdit(this);
  TxtCamp->setPlaceholderText(QStringLiteral("whole line"));
  Label5 = new QLabel(QStringLiteral("Separator"), this);
  TxtSep = new QLineEdit(this);
  TxtSep->setPlaceholderText(QStringLiteral("TAB"));
  Label3->setBuddy(LstOrdre);
  Label4->setBuddy(TxtCamp);
  Label5->setBuddy(TxtSep);

  Label1->setObjectName(QStringLiteral("Label1"));
  LstNL->setObjectName(QStringLiteral("LstNL"));
  Label2->setObjectName(QStringLiteral("Label2"));
  PSentit->setObjectName(QStringLiteral("PSentit"));
  OpSent[0]->setObjectName(QStringLiteral("OpSent(0)"));
  OpSent[1]->setObjectName(QStringLiteral("OpSent(1)"));
  OkOrd->setObjectName(TableText(ops::kOkOrd.control));
  Label3->setObjectName(QStringLiteral("Label3"));
  LstOrdre->setObjectName(QStringLiteral("LstOrdre"));
  Label4->setObjectName(QStringLiteral("Label4"));
  TxtCamp->setObjectName(QStringLiteral("TxtCamp"));
  Label5->setObjectName(QStringLiteral("Label5"));
  TxtSep->setObjectName(QStringLiteral("TxtSep"));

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
  // The order and the key below, each a label and its control.
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(LstOrdre, 2, 1, 1, 2);
  grid->addWidget(Label4, 3, 0);
  grid->addWidget(TxtCamp, 3, 1, 1, 2);
  grid->addWidget(Label5, 4, 0);
  grid->addWidget(TxtSep, 4, 1, 1, 2);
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
  // The row number doubles as the index into kOrders in chosenOptions, so the list must keep the
  // table's order.
  for (const auto& [caption, order] : kOrders) LstOrdre->addItem(QString::fromUtf8(caption));
  if (!LocaleOrderAvailable()) MarkLocaleUnavailable(LstOrdre);
  LstOrdre->setCurrentIndex(0);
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
  const auto options = chosenOptions(direction);
  if (!options) return;
  // The job holds copies of all it reads: the form may be closed while it runs.
  const QPointer<QWidget> form(this);
  // Kept for too_large, which may run when the form is gone and parentWidget() can't be asked.
  QWidget* const main_window = parentWidget();
  Dialogs& dialogs = dialogs_;
  const OperationRunner::Finish too_large = [&dialogs, form, main_window, typed] {
    dialogs.ShowMessage(form ? form.data() : main_window,
                        QStringLiteral("Paragraphs of %1 lines would make a text too large to hold.").arg(typed),
                        QStringLiteral("Sorting"));
  };
  // SortOptions holds the separator and locale as views. Equal data pointers mean the view looks
  // into this form's separator_, which may die before the job ends; such a view must be redirected
  // to the job's own copy, while a default separator is left as it is.
  const bool own_separator = options->separator.data() == separator_.data();
  const bool own_locale = options->order == SortKind::kLocale;
  const std::int64_t size = source_.length();
  auto document = runner_ ? ResultDocument(*runner_, size, result_) : nullptr;
  auto sort = [read = PaneRead::WholeText(source_), lines_per_block = *lines, options = *options,
               separator = separator_, own_separator, locale = locale_, own_locale, &result = result_, too_large,
               &dialogs, form, document]() mutable -> OperationRunner::Finish {
    // Done inside the closure, not when it is made: moving the closure can move a short string's
    // characters, which would leave a view set earlier dangling.
    if (own_separator) options.separator = separator;
    if (own_locale) options.locale = locale;
    try {
      // A shared pointer lets copies of the finishing closure share one result instead of copying
      // the text.
      auto sorted =
          std::make_shared<PaneResult>(SortedResult(read, lines_per_block, options, std::move(document)));
      return [sorted, &result] { sorted->WriteTo(result); };
    } catch (const std::length_error&) {
      return too_large;
    } catch (const std::bad_alloc&) {
      return too_large;
    } catch (const std::runtime_error& error) {  // no collator for the locale
      // The message is copied because the exception is gone once the handler returns.
      const QString reason = QString::fromStdString(error.what());
      return [&dialogs, form, reason] {
        // Nothing is shown if the form has been closed, unlike too_large, which then falls back to
        // the main window.
        if (form) dialogs.ShowMessage(form, reason, QStringLiteral("Sorting"));
      };
    }
  };
  if (runner_) {
    runner_->run(this, TableText(ops::kOkOrd.caption), size, std::move(sort));
  } else if (const OperationRunner::Finish finish = sort()) {
    finish();
  }
}

// The returned options can hold views into locale_ and separator_, so they are good only until the
// next call or the form's end. An empty result means that a message has been shown.
std::optional<SortOptions> Fordre::chosenOptions(SortOrder direction) {
  SortOptions options;
  options.direction = direction;
  // currentIndex() is -1 when nothing is chosen, which std::max turns into row 0, Exact; row 2
  // gives kNumeric.
  options.order = kOrders[static_cast<std::size_t>(std::max(0, LstOrdre->currentIndex()))].second;
  if (options.order == SortKind::kLocale) {
    locale_ = IcuLocaleId(CollationLocaleName());
    options.locale = locale_;
  }
  const QString field = TxtCamp->text();
  if (!field.trimmed().isEmpty()) {
    // The parser for line counts serves here too, as a field number has the same rule: whole and
    // at least 1. A blank field skips this and leaves key_field at its default.
    const auto number = ParseLinesPerBlock(ToText(field));
    if (!number) {
      dialogs_.ShowMessage(
          this, QStringLiteral("\"%1\" is not a field number: give a whole number of at least 1.").arg(field),
          QStringLiteral("Sorting"));
      return std::nullopt;
    }
    options.key_field = *number;
  }
  // The separator isn't trimmed, unlike the key field's blank test, so a single space counts as
  // one.
  if (!TxtSep->text().isEmpty()) {
    separator_ = ToText(TxtSep->text());
    options.separator = separator_;
  }
  return options;
}

}  // namespace molvek

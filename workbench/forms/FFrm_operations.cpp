// How the main window runs a row of the operations table on Text1: it reads
// the inputs the row's function takes from the panes, the row's box or the
// key box, and writes the result to Text2. The function runs through the
// window's OperationRunner: off the GUI thread for a big text, and the result
// is written here, in one step, once it is done.
#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/table_text.h"
#include "workbench/pane/Pane.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace molvek {

void FFrm::runOnText1(const ops::Operation& row) {
  const QString label = TableText(row.caption);
  const std::int64_t size = Text1->length();
  const auto into_text2 = [this](Text result) { Text2->setText(result); };
  if (const auto* op = ops::FunctionAs<ops::InPlace>(row)) {
    runner_->runText(
        this, label, size,
        [op = *op, text = Text1->text()]() mutable {
          op(text);
          return std::move(text);
        },
        into_text2);
  } else if (const auto* op = ops::FunctionAs<ops::WholeText>(row)) {
    runner_->runText(
        this, label, size, [op = *op, text = Text1->text()] { return op(text); }, into_text2);
  } else if (const auto* op = ops::FunctionAs<ops::TwoTexts>(row)) {
    runWithSecondInput(row, *op);
  } else if (const auto* op = ops::FunctionAs<ops::Paragraph>(row)) {
    const auto style = state_.QuoteStyle == 1 ? QuotingStyle::kPascal : QuotingStyle::kBasic;
    runner_->runText(
        this, label, size,
        [op = *op, text = Text1->text(), tables = state_.Quoting, style, trim = OpTrim->isChecked()] {
          return op.run(text, tables, style, trim);
        },
        into_text2);
  } else if (const auto* op = ops::FunctionAs<ops::CountedRemoval>(row)) {
    runner_->runText(
        this, label, size, [op = *op, text = Text1->text()] { return op.run(text, op.ignore_case); },
        [this](LinesKept kept) {
          Text2->setText(kept.text);
          LDescr->setText(ToQString(RemovedLinesReport(kept.removed)));
        });
  } else if (const auto* op = ops::FunctionAs<ops::Column>(row)) {
    runColumn(row, *op);
  } else if (const auto* op = ops::FunctionAs<ops::Appended>(row)) {
    Text1->appendText((*op)());  // Text2 stays as it is
  } else if (const auto* op = ops::FunctionAs<ops::WithPattern>(row)) {
    runWithPattern(row, *op);
  }
  // The other shapes work on a selection or in the sorting window.
}

void FFrm::runWithSecondInput(const ops::Operation& row, ops::TwoTexts op) {
  const QString label = TableText(row.caption);
  if (row.input == ops::Input::kSecondText) {
    runner_->runText(
        this, label, Text1->length() + Text2->length(),
        [op, text = Text1->text(), other = Text2->text()] { return op(text, other); },
        [this](Text result) { Text2->setText(result); });
    return;
  }
  const QString answer = row.input == ops::Input::kKeyBox
                             ? IdClau->text()
                             : dialogs_.AskInput(this, TableText(row.prompt), TableText(row.box_caption),
                                                 TableText(row.default_answer));
  if (answer.isEmpty()) return;  // Cancel, OK on an empty field, or an empty key
  runner_->runText(
      this, label, Text1->length(), [op, text = Text1->text(), key = ToText(answer)] { return op(text, key); },
      [this, &row, answer](Text result) {
        if (result.empty() && !row.not_found.empty()) {
          dialogs_.ShowMessage(this, answer, TableText(row.not_found));
          return;
        }
        Text2->setText(result);
      });
}

// Two boxes, the column number first; a box can't easily be given a TAB, so
// the empty separator (and Cancel on the second box) stands for TAB.
void FFrm::runColumn(const ops::Operation& row, ops::Column op) {
  const QString typed =
      dialogs_.AskInput(this, TableText(row.prompt), TableText(row.box_caption), TableText(row.default_answer));
  if (typed.isEmpty()) return;  // Cancel, or OK on an empty field
  const auto column = op.accept(ToText(typed));
  if (!column) {
    dialogs_.ShowMessage(this, TableText(row.answer_rule), TableText(row.box_caption));
    return;
  }
  const QString separator = dialogs_.AskInput(this, TableText(op.separator_prompt), TableText(row.box_caption));
  runner_->runText(
      this, TableText(row.caption), Text1->length(),
      [op, text = Text1->text(), column = *column, separator = ToText(separator)] {
        return op.run(text, column, separator);
      },
      [this](Text result) { Text2->setText(result); });
}

// A pattern the operation refuses shows why in a box, and the panes stay as
// they are.
void FFrm::runWithPattern(const ops::Operation& row, ops::WithPattern op) {
  const QString pattern =
      dialogs_.AskInput(this, TableText(row.prompt), TableText(row.box_caption), TableText(row.default_answer));
  if (pattern.isEmpty()) return;  // Cancel, or OK on an empty field
  runner_->runText(
      this, TableText(row.caption), Text1->length(),
      [op, text = Text1->text(), typed = ToText(pattern)] { return op(text, typed); },
      [this, &row](PatternOutcome outcome) {
        if (!outcome.error.empty()) {
          dialogs_.ShowMessage(this, ToQString(outcome.error), TableText(row.box_caption));
          return;
        }
        Text2->setText(outcome.text);
      });
}

}  // namespace molvek

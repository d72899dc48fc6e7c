// How the main window runs a row of the operations table on Text1: it reads
// the inputs the row's function takes from the panes, the row's box or the
// key box, and writes the result to Text2. The function runs through the
// window's OperationRunner: off the GUI thread for a big text, and the result
// is written here, in one step, once it is done.
#include "platform/codec.h"
#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/job_texts.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/table_text.h"
#include "workbench/pane/Pane.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace molvek {
namespace {

// The row's byte form (`on_utf8`, if it has one) for a job on the worker:
// the result straight from the pane's UTF-8, `other` the answer or second
// text in UTF-8; nothing where the text path must run.
std::optional<PaneResult> ResultOfByteForm(ops::OnUtf8 on_utf8, const PaneRead& read, std::string_view other,
                                           const std::shared_ptr<PaneDocument>& document) {
  if (on_utf8 == nullptr) return std::nullopt;
  return ResultOfUtf8(read, document,
                      [&](std::string_view utf8, ByteOutput& out) { return on_utf8(utf8, other, out); });
}

}  // namespace

void FFrm::runOnText1(const ops::Operation& row) {
  const QString label = TableText(row.caption);
  const std::int64_t size = Text1->length();
  const auto into_text2 = [this](PaneResult result) { result.WriteTo(*Text2); };
  if (const auto* op = ops::FunctionAs<ops::InPlace>(row)) {
    runner_->runText(
        this, label, size,
        [op = *op, utf8 = row.on_utf8, read = PaneRead::WholeText(*Text1), document = resultDocument(size)] {
          if (auto result = ResultOfByteForm(utf8, read, {}, document)) return std::move(*result);
          Text text = read.Decode();
          op(text);
          return PaneResult(std::move(text), document);
        },
        into_text2);
  } else if (const auto* op = ops::FunctionAs<ops::WholeText>(row)) {
    runner_->runText(
        this, label, size,
        [op = *op, utf8 = row.on_utf8, read = PaneRead::WholeText(*Text1), document = resultDocument(size)] {
          if (auto result = ResultOfByteForm(utf8, read, {}, document)) return std::move(*result);
          return PaneResult(op(read.Decode()), document);
        },
        into_text2);
  } else if (const auto* op = ops::FunctionAs<ops::TwoTexts>(row)) {
    runWithSecondInput(row, *op);
  } else if (const auto* op = ops::FunctionAs<ops::Paragraph>(row)) {
    const auto style = state_.QuoteStyle == 1 ? QuotingStyle::kPascal : QuotingStyle::kBasic;
    runner_->runText(
        this, label, size,
        [op = *op, read = PaneRead::WholeText(*Text1), tables = state_.Quoting, style, trim = OpTrim->isChecked(),
         document = resultDocument(size)] {
          return PaneResult(op.run(read.Decode(), tables, style, trim), document);
        },
        into_text2);
  } else if (const auto* op = ops::FunctionAs<ops::CountedRemoval>(row)) {
    runner_->runText(
        this, label, size,
        [op = *op, read = PaneRead::WholeText(*Text1), document = resultDocument(size)] {
          std::int64_t removed = 0;
          auto result = ResultOfUtf8(read, document, [&](std::string_view utf8, ByteOutput& out) {
            if (op.on_utf8 == nullptr) return false;
            removed = op.on_utf8(utf8, op.ignore_case, out);
            return true;
          });
          if (result) return std::make_pair(std::move(*result), removed);
          LinesKept kept = op.run(read.Decode(), op.ignore_case);
          return std::make_pair(PaneResult(std::move(kept.text), document), kept.removed);
        },
        [this](std::pair<PaneResult, std::int64_t> kept) {
          kept.first.WriteTo(*Text2);
          LDescr->setText(ToQString(RemovedLinesReport(kept.second)));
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
    const std::int64_t size = Text1->length() + Text2->length();
    runner_->runText(
        this, label, size,
        [op, utf8 = row.on_utf8, read = PaneRead::WholeText(*Text1), other = PaneRead::WholeText(*Text2),
         document = resultDocument(size)] {
          if (utf8 != nullptr && document) {
            if (const std::optional<std::string> second = other.Utf8()) {
              if (auto result = ResultOfByteForm(utf8, read, *second, document)) return std::move(*result);
            }
          }
          return PaneResult(op(read.Decode(), other.Decode()), document);
        },
        [this](PaneResult result) { result.WriteTo(*Text2); });
    return;
  }
  const QString answer = row.input == ops::Input::kKeyBox
                             ? IdClau->text()
                             : dialogs_.AskInput(this, TableText(row.prompt), TableText(row.box_caption),
                                                 TableText(row.default_answer));
  if (answer.isEmpty()) return;  // Cancel, OK on an empty field, or an empty key
  const std::int64_t size = Text1->length();
  runner_->runText(
      this, label, size,
      [op, utf8 = row.on_utf8, read = PaneRead::WholeText(*Text1), key = ToText(answer),
       document = resultDocument(size)] {
        if (auto result = ResultOfByteForm(utf8, read, EncodeUtf8(key), document)) return std::move(*result);
        return PaneResult(op(read.Decode(), key), document);
      },
      [this, &row, answer](PaneResult result) {
        if (result.Empty() && !row.not_found.empty()) {
          dialogs_.ShowMessage(this, answer, TableText(row.not_found));
          return;
        }
        result.WriteTo(*Text2);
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
  const std::int64_t size = Text1->length();
  runner_->runText(
      this, TableText(row.caption), size,
      [op, read = PaneRead::WholeText(*Text1), column = *column, separator = ToText(separator),
       document = resultDocument(size)] { return PaneResult(op.run(read.Decode(), column, separator), document); },
      [this](PaneResult result) { result.WriteTo(*Text2); });
}

// A pattern the operation refuses shows why in a box, and the panes stay as
// they are.
void FFrm::runWithPattern(const ops::Operation& row, ops::WithPattern op) {
  const QString pattern =
      dialogs_.AskInput(this, TableText(row.prompt), TableText(row.box_caption), TableText(row.default_answer));
  if (pattern.isEmpty()) return;  // Cancel, or OK on an empty field
  const std::int64_t size = Text1->length();
  runner_->runText(
      this, TableText(row.caption), size,
      [op, read = PaneRead::WholeText(*Text1), typed = ToText(pattern), document = resultDocument(size)] {
        PatternOutcome outcome = op(read.Decode(), typed);
        // A refused pattern writes nothing: its document is let go of unfilled.
        if (!outcome.error.empty()) return std::make_pair(PaneResult(), std::move(outcome.error));
        return std::make_pair(PaneResult(std::move(outcome.text), document), Text());
      },
      [this, &row](std::pair<PaneResult, Text> outcome) {
        if (!outcome.second.empty()) {
          dialogs_.ShowMessage(this, ToQString(outcome.second), TableText(row.box_caption));
          return;
        }
        outcome.first.WriteTo(*Text2);
      });
}

std::shared_ptr<PaneDocument> FFrm::resultDocument(std::int64_t size) {
  return ResultDocument(*runner_, size, *Text2);
}

}  // namespace molvek

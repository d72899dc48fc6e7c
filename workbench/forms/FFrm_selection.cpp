// The main window's Selection and Edition menus. A Selection entry acts on
// the selection of SelectionPane (Text1 when it has selected text, otherwise
// Text2) and writes its result back in place of the selection; an Edition
// entry asks for a fragment and writes Text1, with the fragment swapped with
// its neighbour word in every line, to Text2.
#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/job_texts.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/table_text.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/UndoHistory.h"

#include <QLabel>

namespace molvek {

void FFrm::OnOpSel(int index) {
  const ops::Operation* row = ops::RowAt(ops::kSelectionMenu, index);
  if (row == nullptr) return;
  Pane* pane = Text1->selectionLength() > 0 ? Text1 : Text2;
  if (const auto* op = ops::FunctionAs<ops::Span>(*row)) {
    EtSel->setText(ToQString((*op)(pane->selectionStart(), pane->selectionLength())));
    EtSel->adjustSize();
  } else if (const auto* op = ops::FunctionAs<ops::WholeText>(*row)) {
    runOnSelection(*row, *pane, [op = *op](TextView selected) { return op(selected); });
  } else if (const auto* op = ops::FunctionAs<ops::CheckedNumber>(*row)) {
    const QString answer = dialogs_.AskInput(this, TableText(row->prompt), TableText(row->box_caption),
                                             TableText(row->default_answer));
    if (const auto n = op->accept(ToText(answer))) {
      runOnSelection(*row, *pane, [op = *op, n = *n](TextView selected) { return op.run(selected, n); });
    }
  }
}

// Through the runner (off the GUI thread for a big selection); the result
// takes the place of the selection the operation started on, even if the
// selection was moved while it ran.
void FFrm::runOnSelection(const ops::Operation& row, Pane& pane, std::function<Text(TextView)> op) {
  const std::int64_t start = pane.selectionStart();
  const std::int64_t length = pane.selectionLength();
  runner_->runText(
      this, TableText(row.caption), length,
      [op = std::move(op), selected = PaneRead::Selection(pane)] { return op(selected.Decode()); },
      [&pane, start, length](Text result) {
        if (pane.selectionStart() != start || pane.selectionLength() != length) pane.setSelection(start, length);
        pane.replaceSelection(result);
      });
}

void FFrm::OnOpEd(int index) {
  if (const ops::Operation* row = ops::RowAt(ops::kEditionMenu, index)) runOnText1(*row);
}

// The result moves to the source: one step of both panes, undone together.
void FFrm::OnOpUseResult() {
  const UndoHistory::Group both(*undo_history_);
  Text1->setTextOf(*Text2);
  Text2->setText(TextView());
  Text1->editorWidget()->setFocus();
}

}  // namespace molvek

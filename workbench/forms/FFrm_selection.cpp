// The main window's Selection and Edition menus. A Selection entry acts on
// the selection of SelectionPane (Text1 when it has selected text, otherwise
// Text2) and writes its result back in place of the selection; an Edition
// entry asks for a fragment and writes Text1, with the fragment swapped with
// its neighbour word in every line, to Text2.
#include "workbench/app/Dialogs.h"
#include "workbench/pane/Pane.h"
#include "platform/qt_text.h"
#include "workbench/forms/FFrm.h"
#include "workbench/text/neighbour_word.h"
#include "workbench/text/selection_ops.h"

#include <QLabel>

namespace molvek {

void FFrm::OnOpSel(int index) {
  Pane* pane = Text1->selectionLength() > 0 ? Text1 : Text2;
  switch (index) {
    case 0:
      EtSel->setText(ToQString(SelectionData(pane->selectionStart(), pane->selectionLength())));
      EtSel->adjustSize();
      return;
    case 1:
      pane->replaceSelection(SwapTwoWords(pane->selectedText()));
      return;
    case 2:
      pane->replaceSelection(ReverseText(pane->selectedText()));
      return;
    case 3: {
      const QString answer =
          dialogs_.AskInput(this, QStringLiteral("N:"), QStringLiteral("Invert groups of N chars"), QStringLiteral("2"));
      const auto n = AcceptGroupSize(ToText(answer));
      if (n) pane->replaceSelection(ReverseGroups(pane->selectedText(), *n));
      return;
    }
    default:
      return;
  }
}

void FFrm::OnOpEd(int index) {
  const QString fragment = dialogs_.AskInput(this, QStringLiteral("2016"), QStringLiteral("Text:"));
  if (fragment.isEmpty()) return;
  Text2->setText(SwapWithNeighbourWord(Text1->text(), ToText(fragment), index == 0 ? NeighbourWord::kPrevious : NeighbourWord::kNext));
}

}  // namespace molvek

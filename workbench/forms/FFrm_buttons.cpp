// The main window's transform buttons, the Paragraph frame and "Count brackets".
#include "workbench/forms/FFrm.h"

#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/forms/table_text.h"
#include "workbench/pane/Pane.h"
#include "workbench/text/brackets.h"

#include <QCheckBox>
#include <QRadioButton>

namespace molvek {

// An index without a row in the table returns before the font of Text2 is touched.
void FFrm::OnBt(int index) {
  const ops::Operation* row = ops::RowAt(ops::kButtons, index);
  if (row == nullptr) return;
  // Restored first, so that "Symbol" left by an earlier Bt(9) doesn't carry over to this result.
  setText2Family(state_.PaneFontName);
  if (!row->result_family.empty()) setText2Family(TableText(row->result_family));  // Bt(9): "Symbol"
  runOnText1(*row);
}

void FFrm::OnOpL(int index) {
  // The button being switched off stores nothing; checked OpL[1] stores 1, the Pascal style.
  if (OpL[index]->isChecked()) state_.QuoteStyle = static_cast<std::int16_t>(index);
}

void FFrm::OnOpPars() {
  // With nothing selected in Text1, its whole text is counted.
  const BracketCounts counts =
      CountBrackets(Text1->selectionLength() != 0 ? Text1->selectedText() : Text1->text());
  dialogs_.ShowMessage(this, ToQString(BracketReport(counts)), ToQString(kBracketsCaption));
}

}  // namespace molvek

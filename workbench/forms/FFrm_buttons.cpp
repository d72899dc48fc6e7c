// The main window's transform buttons, the Paragraph frame and "Count brackets".
#include "workbench/forms/FFrm.h"

#include "workbench/app/Dialogs.h"
#include "workbench/pane/Pane.h"
#include "platform/qt_text.h"
#include "workbench/text/alphabet.h"
#include "workbench/text/brackets.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/line_cleanup.h"
#include "workbench/text/quoting.h"
#include "workbench/text/transforms_case.h"

#include <QCheckBox>
#include <QRadioButton>

namespace molvek {
namespace {

// The typeface in which Bt(9) shows Text2: its letters are Greek and signs.
const QString kSymbolFamily = QStringLiteral("Symbol");

}  // namespace

void FFrm::OnBt(int index) {
  SetText2Family(state_.PaneFontName);
  switch (index) {
    case 0: {
      Text text = Text1->text();
      LowerInPlace(text);
      Text2->setText(text);
      break;
    }
    case 1: {
      Text text = Text1->text();
      UpperInPlace(text);
      Text2->setText(text);
      break;
    }
    case 2: Text2->setText(SentenceCase(Text1->text())); break;
    case 3: Text2->setText(TitleCase(Text1->text())); break;
    case 4: {
      const auto style = state_.QuoteStyle == 1 ? QuotingStyle::kPascal : QuotingStyle::kBasic;
      Text2->setText(ConcatParagraph(Text1->text(), state_.Quoting, style, OpTrim->isChecked()));
      break;
    }
    case 5: Text2->setText(RemoveEmptyLines(Text1->text())); break;
    case 6: Text2->setText(RemoveRightSpaces(Text1->text())); break;
    case 7: Text2->setText(NumberLines(Text1->text())); break;
    case 8: Text1->appendText(AlphabetLetters()); break;  // Text2 stays as it is
    case 9:
      SetText2Family(kSymbolFamily);
      Text2->setText(Text1->text());
      break;
    default: break;
  }
}

void FFrm::OnOpL(int index) {
  if (OpL[index]->isChecked()) state_.QuoteStyle = static_cast<std::int16_t>(index);
}

void FFrm::OnOpPars() {
  const BracketCounts counts =
      CountBrackets(Text1->selectionLength() != 0 ? Text1->selectedText() : Text1->text());
  dialogs_.ShowMessage(this, ToQString(BracketReport(counts)), ToQString(kBracketsCaption));
}

}  // namespace molvek

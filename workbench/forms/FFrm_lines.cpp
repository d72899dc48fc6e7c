// The main window's Lines menu and the key-line extraction controls: the key
// box IdClau with its echo EtClau, BtXtr, and the picture button BtInsL.
#include "workbench/app/Dialogs.h"
#include "workbench/pane/Pane.h"
#include "platform/qt_text.h"
#include "workbench/forms/FFrm.h"
#include "workbench/text/fragments.h"
#include "workbench/text/left_spaces.h"
#include "workbench/text/line_cleanup.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/line_insert.h"
#include "workbench/text/line_layout.h"
#include "workbench/text/replace.h"

#include <QLabel>
#include <QLineEdit>

namespace molvek {
namespace {

// The entries that ask for a fragment: the prompt and the caption of their box.
struct Prompt {
  const char* prompt;
  const char* caption;
  Text (*op)(TextView text, TextView answer);
};

const Prompt* PromptOf(int index) {
  static const Prompt kInsert{"Insert in front of line", "Text:", PrefixLines};
  static const Prompt kAdd{"Add to the end", "Text:", SuffixLines};
  static const Prompt kRemove{"", "Fragment to find", RemoveLinesWith};
  static const Prompt kBefore{"Extract text in front of...", "in front of...):", FragmentsBefore};
  static const Prompt kAfter{"Extract text rear of...", "rear of...):", FragmentsAfter};
  static const Prompt kSwap{"Interchange left - right", "According to this separator:):", SwapAroundSeparator};
  switch (index) {
    case 10: return &kInsert;
    case 11: return &kAdd;
    case 12: return &kRemove;
    case 13: return &kBefore;
    case 14: return &kAfter;
    case 16: return &kSwap;
    default: return nullptr;
  }
}

// The entries that need no answer, as operations on Text1 (entry 9 also
// reads Text2 and is handled apart).
Text RunPlainEntry(int index, TextView text) {
  switch (index) {
    case 0: return RemoveEmptyLines(text);
    case 1: return InsertEmptyLines(text);
    case 2: return ExtractAlternateLines(text, LineParity::kOdd);
    case 3: return ExtractAlternateLines(text, LineParity::kEven);
    case 6: return JoinLines(text);
    case 7: return RemoveLeftSpaces(text);
    case 8: return RemoveRightSpaces(text);  // what a click of Bt(6) does
    case 15: return FirstColumn(text);
    case 17: return RemoveRepeatedLines(text);
    default: return SeparatorsToLines(text);  // 18
  }
}

// BtXtr and Lines entry 4: the lines of Text1 that hold the key into Text2,
// or the "No ocurrences of..." box. An empty key does nothing.
void ExtractLinesWith(const QString& key, const Pane& text1, Pane& text2, Dialogs& dialogs, QWidget* parent) {
  if (key.isEmpty()) return;
  const Text lines = CollectLinesWith(text1.text(), ToText(key));
  if (lines.empty()) {
    dialogs.ShowMessage(parent, key, QStringLiteral("No ocurrences of..."));
    return;
  }
  text2.setText(lines);
}

}  // namespace

void FFrm::OnOpLin(int index) {
  SetText2Family(state_.PaneFontName);  // every entry, before anything else
  if (index == 5) {
    OnOpLinSort();
    return;
  }
  if (index == 4) {
    const QString key = dialogs_.AskInput(this, QString(), QStringLiteral("Fragment to find"));
    ExtractLinesWith(key, *Text1, *Text2, dialogs_, this);
    return;
  }
  if (index == 9) {
    Text2->setText(InterleaveLines(Text1->text(), Text2->text()));
    return;
  }
  if (const Prompt* prompt = PromptOf(index)) {
    const QString answer =
        dialogs_.AskInput(this, QLatin1String(prompt->prompt), QLatin1String(prompt->caption));
    if (answer.isEmpty()) return;  // Cancel, or OK on an empty field
    Text2->setText(prompt->op(Text1->text(), ToText(answer)));
    return;
  }
  Text2->setText(RunPlainEntry(index, Text1->text()));
}

void FFrm::OnBtXtr() { ExtractLinesWith(IdClau->text(), *Text1, *Text2, dialogs_, this); }

void FFrm::OnBtInsL() { Text2->setText(InsertEmptyLines(Text1->text())); }

void FFrm::OnIdClauChange() {
  EtClau->setText(IdClau->text());
  EtClau->adjustSize();
}

}  // namespace molvek

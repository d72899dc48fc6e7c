#include "workbench/text/text_file.h"

namespace molvek {
namespace {

bool EndsWithLineBreak(TextView text) { return text.size() >= 2 && text.substr(text.size() - 2) == kLineBreak; }

// Number of CRs that no LF follows.
std::size_t CountLoneCR(TextView text) {
  std::size_t lone = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    lone += (text[i] == kCR) & (i + 1 == n || text[i + 1] != kLF);
  }
  return lone;
}

// After every lone CR has become CR LF, the last line may still lack its break.
bool LastLineOpen(TextView converted) { return !converted.empty() && !EndsWithLineBreak(converted); }

}  // namespace

void PaneTextFromFileInPlace(Text& text) {
  const std::size_t lone = CountLoneCR(text);
  if (lone != 0) {
    Text out;
    out.reserve(text.size() + lone + 2);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
      out.push_back(text[i]);
      if (text[i] == kCR && (i + 1 == n || text[i + 1] != kLF)) out.push_back(kLF);
    }
    text = std::move(out);
  }
  if (LastLineOpen(text)) text.append(kLineBreak);
}

Text PaneTextFromFile(TextView file_text) {
  Text text(file_text);
  PaneTextFromFileInPlace(text);
  return text;
}

bool SaveAddsLineBreak(TextView pane_text) { return !pane_text.empty() && !EndsWithLineBreak(pane_text); }

Text FileTextFromPane(TextView pane_text) {
  Text text(pane_text);
  if (SaveAddsLineBreak(pane_text)) text.append(kLineBreak);
  return text;
}

}  // namespace molvek

#include "workbench/text/text_file.h"

namespace molvek {
namespace {

// The rules are written once for UTF-16 units and for bytes.
template <typename Char>
bool EndsWithLineBreak(std::basic_string_view<Char> text) {
  const std::size_t n = text.size();
  return n >= 2 && text[n - 2] == Char('\r') && text[n - 1] == Char('\n');
}

// Number of CRs that no LF follows; a branch-free loop that vectorises.
template <typename Char>
std::size_t CountLoneCR(std::basic_string_view<Char> text) {
  const std::size_t n = text.size();
  if (n == 0) return 0;
  std::size_t lone = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) lone += (text[i] == Char('\r')) & (text[i + 1] != Char('\n'));
  return lone + (text[n - 1] == Char('\r'));
}

template <typename Char>
void OpenInPlace(std::basic_string<Char>& text) {
  using View = std::basic_string_view<Char>;
  const std::size_t lone = CountLoneCR(View(text));
  if (lone != 0) {
    std::basic_string<Char> out;
    out.reserve(text.size() + lone + 2);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
      out.push_back(text[i]);
      if (text[i] == Char('\r') && (i + 1 == n || text[i + 1] != Char('\n'))) out.push_back(Char('\n'));
    }
    text = std::move(out);
  }
  // Every lone CR now ends its line with CR LF; only the last line may lack its break.
  if (!text.empty() && !EndsWithLineBreak(View(text))) {
    text.push_back(Char('\r'));
    text.push_back(Char('\n'));
  }
}

template <typename Char>
bool SaveAdds(std::basic_string_view<Char> text) {
  return !text.empty() && !EndsWithLineBreak(text);
}

}  // namespace

void PaneTextFromFileInPlace(Text& text) { OpenInPlace(text); }

void PaneTextFromFileInPlace(std::string& bytes) { OpenInPlace(bytes); }

bool SaveAddsLineBreak(TextView pane_text) { return SaveAdds(pane_text); }

bool SaveAddsLineBreak(std::string_view bytes) { return SaveAdds(bytes); }

std::optional<std::string_view> OpenTailIfUnchanged(std::string_view bytes) {
  if (CountLoneCR(bytes) != 0) return std::nullopt;
  return SaveAdds(bytes) ? std::string_view("\r\n") : std::string_view();
}

}  // namespace molvek

// The line model on any text: the counts against their definitions, GetLine
// against LineWalker, the parts the counters keep against the whole, and the
// lines of the UTF-8 walker against those of the UTF-16 one.
#include "fuzz/fuzz_input.h"
#include "platform/codec.h"
#include "workbench/text/byte_lines.h"
#include "workbench/text/counters.h"
#include "workbench/text/lines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace molvek::fuzz {
namespace {

// The line count by its definition: the CRs, and one more when at least two
// characters follow the last one (or there is none and the text isn't empty).
std::int64_t CountedLines(std::u16string_view text) {
  const std::size_t last_cr = text.rfind(u'\r');
  const auto crs = static_cast<std::int64_t>(std::count(text.begin(), text.end(), u'\r'));
  if (last_cr == std::u16string_view::npos) return text.empty() ? 0 : 1;
  return crs + (text.size() - last_cr - 1 >= 2 ? 1 : 0);
}

// The pieces between CR LF pairs.
std::vector<std::u16string_view> Pieces(std::u16string_view text) {
  std::vector<std::u16string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(u"\r\n", start)) != std::u16string_view::npos; start = at + 2) {
    pieces.push_back(text.substr(start, at - start));
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

void CheckLines(std::u16string_view text, std::u16string_view fragment) {
  const std::int64_t count = CountLines(text);
  CheckEqual(count, CountedLines(text), "CountLines against its definition");
  CheckEqual(CountCR(text), static_cast<std::int64_t>(std::count(text.begin(), text.end(), u'\r')), "CountCR");
  const std::size_t n = text.size();
  CheckEqual(CountLinesFrom(CountCR(text), static_cast<std::int64_t>(n), n >= 2 ? text[n - 2] : 0,
                            n >= 1 ? text[n - 1] : 0),
             count, "CountLinesFrom against CountLines");

  const std::vector<std::u16string_view> pieces = Pieces(text);
  LineWalker walker(text);
  CheckEqual(walker.Count(), count, "LineWalker's count");
  std::int64_t i = 0;
  for (TextView line; walker.Next(line);) {
    ++i;
    const std::u16string_view piece = static_cast<std::size_t>(i) <= pieces.size() ? pieces[i - 1] : u"";
    CheckEqual(line, piece, "LineWalker's line against the pieces between CR LF");
    CheckEqual(GetLine(text, i), piece, "GetLine against the pieces between CR LF");
    CheckEqual(walker.Remaining(), count - i, "LineWalker's lines remaining");
  }
  CheckEqual(i, count, "LineWalker gives CountLines lines");
  CheckEqual(GetLine(text, count + 1), i + 1 <= static_cast<std::int64_t>(pieces.size()) ? pieces[i] : u"",
             "GetLine past the counted lines");

  for (std::size_t from = 0; from <= n; from += 1 + from / 4) {
    CheckEqual(FindLineBreak(text, from), text.find(u"\r\n", from), "FindLineBreak");
  }
  std::int64_t last = 0;
  if (!fragment.empty()) {
    for (std::size_t at = 0; (at = text.find(fragment, at)) != std::u16string_view::npos; ++at) {
      last = static_cast<std::int64_t>(at) + 1;
    }
  }
  CheckEqual(LastIndexOf(text, fragment), last, "LastIndexOf against every occurrence");

  if (!IsWellFormed(text)) return;
  const std::string bytes = EncodeUtf8(text);
  Utf8LineWalker bytes_walker(bytes);
  CheckEqual(bytes_walker.Count(), count, "Utf8LineWalker's count");
  LineWalker again(text);
  std::string body;
  for (TextView line; again.Next(line);) {
    std::string_view bytes_line, with_break;
    Check(bytes_walker.Next(bytes_line, with_break), "Utf8LineWalker gives as many lines");
    CheckEqual(bytes_line, EncodeUtf8(line), "Utf8LineWalker's line against LineWalker's");
    Check(with_break == bytes_line || with_break == std::string(bytes_line) + "\r\n", "the line with its break");
    CheckEqual(bytes_walker.Remaining(), again.Remaining(), "Utf8LineWalker's lines remaining");
  }
  std::string_view rest, rest_break;
  Check(!bytes_walker.Next(rest, rest_break), "Utf8LineWalker ends with LineWalker");
  const std::size_t last_pair = bytes.rfind("\r\n");
  CheckEqual(bytes_walker.Body(),
             last_pair == std::string::npos ? std::string_view()
                                            : std::string_view(bytes).substr(0, last_pair + 2),
             "the body ends behind the last CR LF");
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  const std::u16string fragment = DrawText(provider, 4);
  CheckLines(DrawText(provider, 2048), fragment);
  return 0;
}

// The line model on any text: the counts against their definitions, GetLine
// against LineWalker, the parts the counters keep against the whole, and the
// lines of the UTF-8 walker against those of the UTF-16 one.
#include "fuzz/fuzz_input.h"
#include "platform/codec.h"
#include "workbench/text/byte_lines.h"
#include "workbench/text/clipboard_text.h"
#include "workbench/text/counters.h"
#include "workbench/text/lines.h"
#include "workbench/text/text_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace molvek::fuzz {
namespace {

// The line count by its definition: the CRs, and one more when at least two
// characters follow the last one (or there is none and the text isn't empty).
std::int64_t CountedLines(std::u16string_view text) {
  // In "a\rb" one character follows the last CR, so only the CR counts and the result is 1; in
  // "a\rbc" two follow and the result is 2. A single character there adds no line, since in
  // "a\r\n" it is just the LF.
  const std::size_t last_cr = text.rfind(u'\r');
  const auto crs = static_cast<std::int64_t>(std::count(text.begin(), text.end(), u'\r'));
  // This case has to leave first: with npos the subtraction below would wrap round to text.size(),
  // and a text of one character without a CR would count 0 lines instead of 1.
  if (last_cr == std::u16string_view::npos) return text.empty() ? 0 : 1;
  return crs + (text.size() - last_cr - 1 >= 2 ? 1 : 0);
}

// The pieces between CR LF pairs.
std::vector<std::u16string_view> Pieces(std::u16string_view text) {
  // There is one piece more than there are pairs, so the result is never empty: "a\r\n" gives "a"
  // and an empty piece. A lone CR or LF stays inside its piece.
  std::vector<std::u16string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(u"\r\n", start)) != std::u16string_view::npos; start = at + 2) {
    pieces.push_back(text.substr(start, at - start));
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Once CountLines agrees with the definition, its result serves as the expected value for
// LineWalker, GetLine and, in the last part, Utf8LineWalker.
void CheckLines(std::u16string_view text, std::u16string_view fragment) {
  const std::int64_t count = CountLines(text);
  CheckEqual(count, CountedLines(text), "CountLines against its definition");
  CheckEqual(CountCR(text), static_cast<std::int64_t>(std::count(text.begin(), text.end(), u'\r')), "CountCR");
  const std::size_t n = text.size();
  // The last character but one goes in before the last; 0 stands in for a character that a shorter
  // text doesn't have.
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
  // i equals count here, so pieces[i] is the piece numbered count + 1. For "a\r\n" that is
  // pieces[1], the empty piece behind the pair.
  CheckEqual(GetLine(text, count + 1), i + 1 <= static_cast<std::int64_t>(pieces.size()) ? pieces[i] : u"",
             "GetLine past the counted lines");

  // The step grows with the position (0, 1, 2, 3, 4, 6, 8, 11), so the front is tried densely and
  // a long text still needs few calls.
  for (std::size_t from = 0; from <= n; from += 1 + from / 4) {
    CheckEqual(FindLineBreak(text, from), text.find(u"\r\n", from), "FindLineBreak");
  }
  std::int64_t last = 0;
  // Positions count from 1 and 0 means none, which is also what an empty fragment must give.
  if (!fragment.empty()) {
    // Stepping by one unit finds overlapping occurrences too: "aa" in "aaa" is found at 0 and 1,
    // so last becomes 2.
    for (std::size_t at = 0; (at = text.find(fragment, at)) != std::u16string_view::npos; ++at) {
      last = static_cast<std::int64_t>(at) + 1;
    }
  }
  CheckEqual(LastIndexOf(text, fragment), last, "LastIndexOf against every occurrence");

  // An unpaired surrogate has no UTF-8 form, so such a text can't be compared with its bytes.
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
  // For "a\r\nb" the body is "a\r\n"; a text without a pair has an empty body, even if it holds
  // lines.
  const std::size_t last_pair = bytes.rfind("\r\n");
  CheckEqual(bytes_walker.Body(),
             last_pair == std::string::npos ? std::string_view()
                                            : std::string_view(bytes).substr(0, last_pair + 2),
             "the body ends behind the last CR LF");
}

// What "Open" appends: the lines of a file, each ending at CR LF or at a
// CR that no LF follows (with "Open Unix text": at CR LF or at an LF
// alone), each followed by CR LF.
std::u16string PlainOpen(std::u16string_view file, bool unix_text) {
  std::u16string out, line;
  for (std::size_t i = 0; i < file.size(); ++i) {
    const bool cr_lf = file[i] == u'\r' && i + 1 < file.size() && file[i + 1] == u'\n';
    // The lone character that doesn't end a line is kept as part of it: "a\rb" gives "a\r\nb\r\n"
    // here, but "a\rb\r\n" as Unix text.
    const bool ends = cr_lf || (unix_text ? file[i] == u'\n' : file[i] == u'\r');
    if (!ends) {
      line.push_back(file[i]);
      continue;
    }
    out += line + u"\r\n";
    line.clear();
    // The LF of the pair is used up here; otherwise it would end a second, empty line in Unix
    // text, or begin the next line in the other mode.
    if (cr_lf) ++i;
  }
  if (!line.empty()) out += line + u"\r\n";
  return out;
}

// Every CR LF, lone CR and lone LF made `line_end`.
std::u16string PlainWithLineEnds(std::u16string_view text, std::u16string_view line_end) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      out += line_end;
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The line ends of files and panes, on the text and on its UTF-8 bytes.
void CheckLineEnds(std::u16string_view text) {
  const std::string bytes = EncodeUtf8(text);
  const bool well_formed = IsWellFormed(text);
  for (const bool unix_text : {false, true}) {
    Text opened(text);
    unix_text ? PaneTextFromUnixFileInPlace(opened) : PaneTextFromFileInPlace(opened);
    CheckEqual(opened, PlainOpen(text, unix_text), "Open against the lines of the file");
    // Only the byte form is left out: the checks on UTF-16 text still run for both modes and
    // below.
    if (!well_formed) continue;
    std::string opened_bytes = bytes;
    unix_text ? PaneTextFromUnixFileInPlace(opened_bytes) : PaneTextFromFileInPlace(opened_bytes);
    CheckEqual(opened_bytes, EncodeUtf8(opened), "Open on bytes against Open on the text");
  }
  const bool adds = SaveAddsLineBreak(text);
  CheckEqual(adds, !text.empty() && !(text.size() >= 2 && text.substr(text.size() - 2) == u"\r\n"),
             "Save adds a break unless the text is empty or ends with one");
  Text unix_file(text);
  UnixFileFromPaneTextInPlace(unix_file);
  std::u16string plain_unix;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool cr_lf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    // One pass, with no second look at its own output: "\r\r\n" becomes "\r\n", because the first
    // CR has no LF behind it and stays.
    plain_unix.push_back(cr_lf ? u'\n' : text[i]);
    if (cr_lf) ++i;
  }
  // (the caller writes the LF that Save adds behind it)
  CheckEqual(unix_file, plain_unix, "Save as Unix text: each CR LF one LF");
  CheckEqual(WithLineEnds(text, u"\n"), PlainWithLineEnds(text, u"\n"), "WithLineEnds, LF");
  CheckEqual(WithLineEnds(text, u"\r\n"), PlainWithLineEnds(text, u"\r\n"), "WithLineEnds, CR LF");
  const bool holds_cr = text.find(u'\r') != std::u16string_view::npos;
  // A single CR anywhere means that the text must come back unchanged, lone LFs included.
  CheckEqual(PaneTextFromPlainText(Text(text)), holds_cr ? Text(text) : PlainWithLineEnds(text, u"\r\n"),
             "a plain text without CR: each LF a line break");
  if (!well_formed) return;
  CheckEqual(SaveAddsLineBreak(bytes), adds, "SaveAddsLineBreak on bytes");
  std::string unix_bytes = bytes;
  UnixFileFromPaneTextInPlace(unix_bytes);
  CheckEqual(unix_bytes, EncodeUtf8(unix_file), "Save as Unix text on bytes");
  const LineEndCounts counts = CountLineEnds(bytes);
  // Counting in the UTF-16 text is enough to judge the byte counts, since in UTF-8 the bytes of CR
  // and LF occur only as those characters.
  std::size_t cr_lf = 0, lone_cr = 0, lone_lf = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++cr_lf, ++i;
    } else if (text[i] == u'\r') {
      ++lone_cr;
    } else if (text[i] == u'\n') {
      ++lone_lf;
    }
  }
  Check(counts.cr_lf == cr_lf && counts.lone_cr == lone_cr && counts.lone_lf == lone_lf, "CountLineEnds");
  const std::optional<std::string_view> tail = OpenTailIfUnchanged(bytes);
  // Open rewrites a lone CR but leaves a lone LF alone, so without a lone CR it can only append:
  // "a\nb" needs the tail "\r\n", and "a\r\n" an empty one.
  CheckEqual(tail.has_value(), lone_cr == 0, "the bytes go through Open unchanged without a lone CR");
  if (tail) {
    std::string opened_bytes = bytes;
    PaneTextFromFileInPlace(opened_bytes);
    CheckEqual(bytes + std::string(*tail), opened_bytes, "the bytes and the tail are what Open gives");
  }
}

}  // namespace
}  // namespace molvek::fuzz

// The order and bounds of the draws decide how input bytes are read, so changing them gives saved
// inputs another meaning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  const std::u16string fragment = DrawText(provider, 4);
  const std::u16string text = DrawText(provider, 2048);
  CheckLines(text, fragment);
  CheckLineEnds(text);
  return 0;
}

#include "workbench/text/search.h"

#include "workbench/text/blanks.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/utf16.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace molvek {
namespace {

// The units of a text exactly as they are.
struct ExactUnits {
  TextView text;
  char16_t operator()(std::size_t i) const { return text[i]; }
};

// Lower case one character at a time, as `ToLower` gives it: ASCII from a
// table, other characters of the Basic Plane from a cache that fills as they
// turn up, a surrogate pair as one character.
class Lowering {
 public:
  Lowering() {
    for (char16_t c = 0; c < 128; ++c) ascii_[c] = static_cast<char16_t>(LowerChar(c));
  }

  char16_t Ascii(char16_t c) const { return ascii_[c]; }

  char16_t Bmp(char16_t c) const {
    if (!bmp_) bmp_ = std::make_unique<char16_t[]>(0x10000);  // zero: not looked up yet
    char16_t& cached = bmp_[c];
    if (cached == 0) cached = static_cast<char16_t>(LowerChar(c));
    return cached;
  }

  static std::pair<char16_t, char16_t> Pair(char16_t high, char16_t low) {
    const char32_t m = LowerChar(CodePoint(high, low));
    return {HighSurrogate(m), LowSurrogate(m)};
  }

 private:
  std::array<char16_t, 128> ascii_{};
  mutable std::unique_ptr<char16_t[]> bmp_;
};

// The units of a text as they would read in `ToLower(text)`, one at a time.
class LoweredUnits {
 public:
  LoweredUnits(TextView text, const Lowering& lowering) : text_(text), lowering_(lowering) {}

  char16_t operator()(std::size_t i) const {
    const char16_t c = text_[i];
    if (c < 128) return lowering_.Ascii(c);
    if (IsHighSurrogate(c)) {
      if (i + 1 < text_.size() && IsLowSurrogate(text_[i + 1])) return Lowering::Pair(c, text_[i + 1]).first;
      return c;
    }
    if (IsLowSurrogate(c)) {
      if (i > 0 && IsHighSurrogate(text_[i - 1])) return Lowering::Pair(text_[i - 1], c).second;
      return c;
    }
    return lowering_.Bmp(c);
  }

 private:
  TextView text_;
  const Lowering& lowering_;
};

// Finds the occurrences of a needle in order, overlapping ones included,
// in time linear in the text whatever the needle (Knuth-Morris-Pratt).
class Matcher {
 public:
  explicit Matcher(TextView needle) : needle_(needle), border_(needle.size(), 0) {
    for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
      while (k > 0 && needle[i] != needle[k]) k = border_[k - 1];
      if (needle[i] == needle[k]) ++k;
      border_[i] = k;
    }
  }

  [[nodiscard]] std::size_t size() const { return needle_.size(); }

  // The first start s >= from with s + needle length <= end that `accept`
  // takes, offering the occurrences to it in order.
  template <class Units, class Accept>
  std::optional<std::int64_t> First(const Units& unit, std::size_t from, std::size_t end, Accept accept) const {
    const std::size_t m = needle_.size();
    if (m == 0 || end < from || end - from < m) return std::nullopt;
    const char16_t first = needle_[0];
    std::size_t k = 0;  // needle units matched so far
    for (std::size_t i = from; i < end; ++i) {
      if (k == 0) {
        // Nothing matched: skip quickly to the next unit that can start one.
        while (i < end && unit(i) != first) ++i;
        if (i == end) break;
        k = 1;
      } else {
        const char16_t c = unit(i);
        while (k > 0 && c != needle_[k]) k = border_[k - 1];
        if (c == needle_[k]) ++k;
      }
      if (k == m) {
        const std::size_t start = i + 1 - m;
        if (accept(start)) return static_cast<std::int64_t>(start);
        k = border_[m - 1];
      }
    }
    return std::nullopt;
  }

 private:
  TextView needle_;
  std::vector<std::size_t> border_;  // longest proper border of needle[0..i]
};

bool AcceptAny(std::size_t) { return true; }

// A whole word at a start inside `piece`: a delimiter or the text's edge on
// both sides (the piece holds the neighbours of every start it is asked about).
class WholeWordAt {
 public:
  WholeWordAt(const TextPiece& piece, std::size_t length, std::int64_t text_size)
      : piece_(piece), length_(length), text_size_(text_size) {}
  bool operator()(std::size_t start) const {
    const std::size_t after = start + length_;
    const std::int64_t global_start = piece_.start + static_cast<std::int64_t>(start);
    const std::int64_t global_after = global_start + static_cast<std::int64_t>(length_);
    return (global_start == 0 || IsWordDelimiter(piece_.units[start - 1])) &&
           (global_after == text_size_ || IsWordDelimiter(piece_.units[after]));
  }

 private:
  const TextPiece& piece_;
  std::size_t length_;
  std::int64_t text_size_;
};

// The occurrences of one needle in a text read in pieces.
class PieceSearch {
 public:
  // `lowering` null: exact comparison; else `needle` is lowered already.
  PieceSearch(TextPieces& text, TextView needle, const Lowering* lowering, bool whole_word, std::int64_t piece_units)
      : text_(text),
        matcher_(needle),
        lowering_(lowering),
        whole_word_(whole_word),
        step_(std::max<std::int64_t>({piece_units, static_cast<std::int64_t>(needle.size()), 1})) {}

  // The first accepted start s with from <= s and s + needle length <= end.
  std::optional<std::int64_t> First(std::int64_t from, std::int64_t end) {
    const auto m = static_cast<std::int64_t>(matcher_.size());
    const std::int64_t n = text_.size();
    for (std::int64_t c = from; c + m <= end; c += step_) {
      // Starts [c, starts_end); the piece also holds the unit before c and the one after the last end.
      const std::int64_t starts_end = std::min(c + step_, end - m + 1);
      const std::int64_t scan_end = starts_end + m - 1;
      const TextPiece piece = text_.Read(c > 0 ? c - 1 : 0, std::min(n, scan_end + 1));
      const auto local_from = static_cast<std::size_t>(c - piece.start);
      const auto local_end = static_cast<std::size_t>(scan_end - piece.start);
      std::optional<std::int64_t> found;
      if (lowering_ != nullptr) {
        found = InPiece(LoweredUnits(piece.units, *lowering_), piece, local_from, local_end);
      } else {
        found = InPiece(ExactUnits{piece.units}, piece, local_from, local_end);
      }
      if (found) return piece.start + *found;
    }
    return std::nullopt;
  }

 private:
  template <class Units>
  std::optional<std::int64_t> InPiece(const Units& units, const TextPiece& piece, std::size_t from,
                                      std::size_t end) const {
    if (whole_word_) return matcher_.First(units, from, end, WholeWordAt(piece, matcher_.size(), text_.size()));
    return matcher_.First(units, from, end, AcceptAny);
  }

  TextPieces& text_;
  Matcher matcher_;
  const Lowering* lowering_;
  bool whole_word_;
  std::int64_t step_;
};

std::int64_t Clamp(std::int64_t value, std::int64_t lo, std::int64_t hi) { return std::clamp(value, lo, hi); }

}  // namespace

bool IsWordDelimiter(char16_t c) {
  switch (c) {
    case u' ': case u',': case u';': case u'-': case u':':
    case u'.': case u'/': case u'\\': case kCR: case kLF:
      return true;
    default:
      return false;
  }
}

std::optional<std::int64_t> FindNext(TextView text, TextView what, std::int64_t from, SearchOptions options,
                                     std::optional<TextSpan> range) {
  ViewPieces pieces(text);
  return FindNext(pieces, what, from, options, range);
}

std::optional<std::int64_t> FindNext(TextPieces& text, TextView what, std::int64_t from, SearchOptions options,
                                     std::optional<TextSpan> range, std::int64_t piece_units) {
  if (what.empty()) return std::nullopt;
  const std::int64_t n = text.size();
  const std::int64_t lo = range ? Clamp(range->start, 0, n) : 0;
  const std::int64_t hi = range ? Clamp(range->end(), lo, n) : n;
  const std::int64_t f = Clamp(from, lo, hi);
  const Lowering lowering;
  const Text lowered = options.match_case ? Text() : ToLower(what);
  PieceSearch search(text, options.match_case ? what : TextView(lowered), options.match_case ? nullptr : &lowering,
                     options.whole_word, piece_units);
  if (options.whole_word) return search.First(f, hi);
  if (auto found = search.First(f, hi)) return found;
  if (f == lo) return std::nullopt;
  // Wrap around once: nothing starts at `f` or later, so only starts before it are left.
  return search.First(lo, std::min(hi, f + static_cast<std::int64_t>(what.size()) - 1));
}

Text NotFoundMessage(TextView what, bool match_case) { return match_case ? Text(what) : ToLower(what); }

std::optional<ReplaceEdit> PlanReplacement(TextView text, std::int64_t found_start, std::int64_t found_length,
                                           const ReplaceFields& fields, std::optional<TextSpan> range) {
  ViewPieces pieces(text);
  return PlanReplacement(pieces, found_start, found_length, fields, range);
}

std::optional<ReplaceEdit> PlanReplacement(TextPieces& text, std::int64_t found_start, std::int64_t found_length,
                                           const ReplaceFields& fields, std::optional<TextSpan> range,
                                           std::int64_t piece_units) {
  const std::int64_t n = text.size();
  if (found_start < 0 || found_length < 0 || found_start + found_length > n) return std::nullopt;
  ReplaceEdit edit{found_start, found_length, fields.replacement, 0};
  const TextView end_marker = TrimBlanks(fields.end_marker);
  if (!end_marker.empty()) {
    const std::int64_t after_found = found_start + found_length;
    const std::int64_t limit = range ? Clamp(range->end(), after_found, n) : n;
    PieceSearch search(text, end_marker, nullptr, false, piece_units);
    const auto marker = search.First(after_found, limit);
    if (!marker) return std::nullopt;
    const TextPiece piece = text.Read(after_found, *marker);
    const TextView middle = piece.units.substr(static_cast<std::size_t>(after_found - piece.start),
                                               static_cast<std::size_t>(*marker - after_found));
    edit.length = *marker + static_cast<std::int64_t>(end_marker.size()) - found_start;
    edit.inserted.reserve(edit.inserted.size() + middle.size() + fields.end_replacement.size());
    edit.inserted += middle;
    edit.inserted += fields.end_replacement;
  }
  const auto inserted = static_cast<std::int64_t>(edit.inserted.size());
  edit.caret = std::min(found_start + inserted + 1, n - edit.length + inserted);
  return edit;
}

Text ApplyReplacement(TextView text, const ReplaceEdit& edit) {
  const auto start = static_cast<std::size_t>(edit.start);
  const auto rest = static_cast<std::size_t>(edit.start + edit.length);
  Text out;
  out.reserve(text.size() - (rest - start) + edit.inserted.size());
  out += text.substr(0, start);
  out += edit.inserted;
  out += text.substr(rest);
  return out;
}

std::optional<Replaced> ReplaceFound(TextView text, std::int64_t found_start, std::int64_t found_length,
                                     const ReplaceFields& fields) {
  const auto edit = PlanReplacement(text, found_start, found_length, fields);
  if (!edit) return std::nullopt;
  return Replaced{ApplyReplacement(text, *edit), edit->caret};
}

TextSpan RangeAfterEdit(TextSpan range, const ReplaceEdit& edit) {
  range.length += static_cast<std::int64_t>(edit.inserted.size()) - edit.length;
  return range;
}

SelectionSearch SearchInSelection(TextSpan selection, std::optional<TextSpan> current_range,
                                  std::optional<TextSpan> left_by_last_search) {
  if (current_range && left_by_last_search && selection == *left_by_last_search) {
    return {*current_range, selection.end()};
  }
  return {selection, selection.start};
}

}  // namespace molvek

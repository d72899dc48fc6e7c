#include "workbench/text/search.h"

#include "workbench/text/letter_case.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace molvek {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The units of a text exactly as they are.
struct ExactUnits {
  TextView text;
  char16_t operator()(std::size_t i) const { return text[i]; }
};

// The units of a text as they would read in `ToLower(text)`, one at a time:
// ASCII from a table, other characters of the Basic Plane from a cache that
// fills as they turn up, a surrogate pair as one character.
class LoweredUnits {
 public:
  explicit LoweredUnits(TextView text) : text_(text) {
    for (char16_t c = 0; c < 128; ++c) ascii_[c] = static_cast<char16_t>(LowerChar(c));
  }

  char16_t operator()(std::size_t i) const {
    const char16_t c = text_[i];
    if (c < 128) return ascii_[c];
    if (IsHighSurrogate(c)) {
      if (i + 1 < text_.size() && IsLowSurrogate(text_[i + 1])) return LowerPair(c, text_[i + 1]).first;
      return c;
    }
    if (IsLowSurrogate(c)) {
      if (i > 0 && IsHighSurrogate(text_[i - 1])) return LowerPair(text_[i - 1], c).second;
      return c;
    }
    return LowerBmp(c);
  }

 private:
  static std::pair<char16_t, char16_t> LowerPair(char16_t high, char16_t low) {
    const char32_t cp = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    const char32_t m = LowerChar(cp) - 0x10000;
    return {static_cast<char16_t>(0xD800 + (m >> 10)), static_cast<char16_t>(0xDC00 + (m & 0x3FF))};
  }

  char16_t LowerBmp(char16_t c) const {
    if (!bmp_) bmp_ = std::make_unique<char16_t[]>(0x10000);  // zero: not looked up yet
    char16_t& cached = bmp_[c];
    if (cached == 0) cached = static_cast<char16_t>(LowerChar(c));
    return cached;
  }

  TextView text_;
  std::array<char16_t, 128> ascii_{};
  mutable std::unique_ptr<char16_t[]> bmp_;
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

class WholeWordAt {
 public:
  WholeWordAt(TextView text, std::size_t length) : text_(text), length_(length) {}
  bool operator()(std::size_t start) const {
    const std::size_t after = start + length_;
    return (start == 0 || IsWordDelimiter(text_[start - 1])) &&
           (after == text_.size() || IsWordDelimiter(text_[after]));
  }

 private:
  TextView text_;
  std::size_t length_;
};

template <class Units>
std::optional<std::int64_t> Search(const Units& unit, TextView text, TextView needle, std::size_t lo,
                                   std::size_t hi, std::size_t from, bool whole_word) {
  const Matcher matcher(needle);
  if (whole_word) return matcher.First(unit, from, hi, WholeWordAt(text, needle.size()));
  if (auto found = matcher.First(unit, from, hi, AcceptAny)) return found;
  if (from == lo) return std::nullopt;
  // Wrap around once: nothing starts at `from` or later, so only starts before it are left.
  return matcher.First(unit, lo, std::min(hi, from + needle.size() - 1), AcceptAny);
}

std::size_t Clamp(std::int64_t value, std::size_t lo, std::size_t hi) {
  if (value < 0) return lo;
  return std::clamp(static_cast<std::size_t>(value), lo, hi);
}

TextView TrimBlanks(TextView s) {
  const std::size_t first = s.find_first_not_of(u' ');
  if (first == TextView::npos) return {};
  return s.substr(first, s.find_last_not_of(u' ') - first + 1);
}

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
  if (what.empty()) return std::nullopt;
  const std::size_t n = text.size();
  const std::size_t lo = range ? Clamp(range->start, 0, n) : 0;
  const std::size_t hi = range ? Clamp(range->end(), lo, n) : n;
  const std::size_t f = Clamp(from, lo, hi);
  if (options.match_case) return Search(ExactUnits{text}, text, what, lo, hi, f, options.whole_word);
  const Text needle = ToLower(what);
  return Search(LoweredUnits(text), text, needle, lo, hi, f, options.whole_word);
}

Text NotFoundMessage(TextView what, bool match_case) { return match_case ? Text(what) : ToLower(what); }

std::optional<ReplaceEdit> PlanReplacement(TextView text, std::int64_t found_start, std::int64_t found_length,
                                           const ReplaceFields& fields, std::optional<TextSpan> range) {
  const auto n = static_cast<std::int64_t>(text.size());
  if (found_start < 0 || found_length < 0 || found_start + found_length > n) return std::nullopt;
  ReplaceEdit edit{found_start, found_length, fields.replacement, 0};
  const TextView end_marker = TrimBlanks(fields.end_marker);
  if (!end_marker.empty()) {
    const auto after_found = static_cast<std::size_t>(found_start + found_length);
    const std::size_t limit = range ? Clamp(range->end(), after_found, text.size()) : text.size();
    const auto marker = Matcher(end_marker).First(ExactUnits{text}, after_found, limit, AcceptAny);
    if (!marker) return std::nullopt;
    const TextView middle = text.substr(after_found, static_cast<std::size_t>(*marker) - after_found);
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

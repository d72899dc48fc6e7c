#include "workbench/text/search.h"

#include "workbench/text/blanks.h"
#include "workbench/text/fragment_search.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/saturating.h"
#include "workbench/text/work.h"

#include <algorithm>

namespace molvek {
namespace {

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

bool AcceptAny(std::size_t) { return true; }

// The occurrences of one needle in a text read in pieces, through the search
// kernel of fragment_search.h: exact, or with letter case ignored.
class PieceSearch {
 public:
  PieceSearch(TextPieces& text, TextView needle, bool match_case, bool whole_word, std::int64_t piece_units)
      : text_(text),
        size_(needle.size()),
        exact_(match_case ? needle : TextView()),
        caseless_(TextView(), match_case ? TextView() : needle),
        match_case_(match_case),
        whole_word_(whole_word),
        step_(std::max<std::int64_t>({piece_units, static_cast<std::int64_t>(needle.size()), 1})) {
    // A text that is one view is searched as one piece, so that the lowered
    // window of a search without letter case goes on from one call to the
    // next instead of starting again at each occurrence.
    if (dynamic_cast<ViewPieces*>(&text) != nullptr) {
      whole_ = text.Read(0, text.Size());
      caseless_.Retarget(whole_->units);
    }
  }

  // The first accepted start s with from <= s and s + needle length <= end.
  std::optional<std::int64_t> First(std::int64_t from, std::int64_t end) {
    if (whole_) return FirstInWhole(from, end);
    const auto m = static_cast<std::int64_t>(size_);
    const std::int64_t n = text_.Size();
    for (std::int64_t c = from, starts_end = 0; c + m <= end; c = starts_end) {
      // Starts [c, starts_end); the piece also holds the unit before c and the one after the last end.
      // (Compared before adding: a piece of any size, the largest too, ends at the last start.)
      const std::int64_t last_start = end - m;
      starts_end = step_ > last_start - c ? last_start + 1 : c + step_;
      const std::int64_t scan_end = starts_end + m - 1;
      const TextPiece piece = text_.Read(c > 0 ? c - 1 : 0, std::min(n, scan_end + 1));
      const auto local_from = static_cast<std::size_t>(c - piece.start);
      const auto local_end = static_cast<std::size_t>(scan_end - piece.start);
      OccurrenceFilter accept = AcceptAny;
      if (whole_word_) accept = WholeWordAt(piece, size_, n);
      const std::size_t found = InPiece(piece.units, local_from, local_end, accept);
      if (found != kNotFound) return piece.start + static_cast<std::int64_t>(found);
    }
    return std::nullopt;
  }

 private:
  std::optional<std::int64_t> FirstInWhole(std::int64_t from, std::int64_t end) {
    if (from < 0 || from + static_cast<std::int64_t>(size_) > end) return std::nullopt;
    OccurrenceFilter accept = AcceptAny;
    if (whole_word_) accept = WholeWordAt(*whole_, size_, text_.Size());
    const auto f = static_cast<std::size_t>(from);
    const auto e = static_cast<std::size_t>(end);
    const std::size_t found = match_case_ ? exact_.FindAccepted(whole_->units.substr(0, e), f, accept)
                                          : caseless_.FindAccepted(f, e, accept);
    if (found == kNotFound) return std::nullopt;
    return static_cast<std::int64_t>(found);
  }

  // The first accepted occurrence in units[from, end).
  std::size_t InPiece(TextView units, std::size_t from, std::size_t end, const OccurrenceFilter& accept) {
    if (match_case_) return exact_.FindAccepted(units.substr(0, end), from, accept);
    // The key is given the whole piece and told where occurrences must end, so
    // that a surrogate pair cut by `end` is still lowered as one character.
    caseless_.Retarget(units);
    return caseless_.FindAccepted(from, end, accept);
  }

  TextPieces& text_;
  std::size_t size_;
  FragmentFinder exact_;
  CaselessKey caseless_;
  bool match_case_;
  bool whole_word_;
  std::int64_t step_;
  std::optional<TextPiece> whole_;  // the text, when it is one view
};

std::int64_t Clamp(std::int64_t value, std::int64_t lo, std::int64_t hi) { return std::clamp(value, lo, hi); }

}  // namespace

bool IsWordDelimiter(char16_t c) {
  switch (c) {
    case u' ':
    case u',':
    case u';':
    case u'-':
    case u':':
    case u'.':
    case u'/':
    case u'\\':
    case kCR:
    case kLF: return true;
    default: return false;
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
  const std::int64_t n = text.Size();
  const std::int64_t lo = range ? Clamp(range->start, 0, n) : 0;
  const std::int64_t hi = range ? Clamp(range->End(), lo, n) : n;
  const std::int64_t f = Clamp(from, lo, hi);
  PieceSearch search(text, what, options.match_case, options.whole_word, piece_units);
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
  const std::int64_t n = text.Size();
  if (found_start < 0 || found_length < 0 || found_start > n || found_length > n - found_start)
    return std::nullopt;
  ReplaceEdit edit{found_start, found_length, fields.replacement, 0};
  const TextView end_marker = TrimBlanks(fields.end_marker);
  if (!end_marker.empty()) {
    const std::int64_t after_found = found_start + found_length;
    const std::int64_t limit = range ? Clamp(range->End(), after_found, n) : n;
    PieceSearch search(text, end_marker, true, false, piece_units);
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

namespace {

// Where "Replace all" replaced: from the first replaced occurrence to the
// end of the last, and how many.
struct ReplacedSpans {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t count = 0;
};

// The walk of "Replace all": `first(start)` at the first replaced
// occurrence, then `append(piece)` with the new text of the span, in order
// (the replacements and the text between them).
template <typename First, typename Append>
ReplacedSpans WalkReplaceAll(TextView text, TextView what, SearchOptions options, const ReplaceFields& fields,
                             std::optional<TextSpan> range, First first, Append append) {
  ReplacedSpans spans;
  if (what.empty()) return spans;
  ViewPieces pieces(text);
  const std::int64_t n = pieces.Size();
  const std::int64_t lo = range ? Clamp(range->start, 0, n) : 0;
  const std::int64_t hi = range ? Clamp(range->End(), lo, n) : n;
  const auto length = static_cast<std::int64_t>(what.size());
  PieceSearch search(pieces, what, options.match_case, options.whole_word, kSearchPieceUnits);
  const Work& work = Work::Current();
  std::int64_t copied_to = 0;  // the end of the last replaced span
  for (auto found = search.First(lo, hi); found; found = search.First(copied_to, hi)) {
    if (Work::AtCheck(static_cast<std::size_t>(spans.count) + 1)) work.Check(*found - lo, hi - lo);
    const auto one = PlanReplacement(pieces, *found, length, fields, range);
    if (!one) break;  // no end marker after this one, nor after any later one
    if (spans.count == 0) {
      spans.start = *found;
      first(*found);
    } else {
      append(text.substr(static_cast<std::size_t>(copied_to), static_cast<std::size_t>(*found - copied_to)));
    }
    append(TextView(one->inserted));
    copied_to = one->start + one->length;
    ++spans.count;
  }
  work.Progress(hi - lo, hi - lo);
  spans.end = copied_to;
  return spans;
}

}  // namespace

std::optional<ReplaceAllEdit> PlanReplaceAll(TextView text, TextView what, SearchOptions options,
                                             const ReplaceFields& fields, std::optional<TextSpan> range) {
  ReplaceAllEdit all;
  const ReplacedSpans spans = WalkReplaceAll(
      text, what, options, fields, range, [](std::int64_t) {},
      [&](TextView piece) { all.edit.inserted += piece; });
  if (spans.count == 0) return std::nullopt;
  all.count = spans.count;
  all.edit.start = spans.start;
  all.edit.length = spans.end - spans.start;
  all.edit.caret = all.edit.start + static_cast<std::int64_t>(all.edit.inserted.size());
  return all;
}

std::int64_t WriteReplaceAll(TextView text, TextView what, SearchOptions options, const ReplaceFields& fields,
                             const std::function<void(TextView)>& write) {
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  Text held;  // small pieces, gathered
  const auto flush = [&] {
    if (!held.empty()) write(held);
    held.clear();
  };
  const ReplacedSpans spans = WalkReplaceAll(
      text, what, options, fields, std::nullopt,
      [&](std::int64_t start) { write(text.substr(0, static_cast<std::size_t>(start))); },
      [&](TextView piece) {
        if (piece.size() >= kPiece) {
          flush();
          write(piece);
          return;
        }
        held += piece;
        if (held.size() >= kPiece) flush();
      });
  flush();
  write(text.substr(static_cast<std::size_t>(spans.end)));
  return spans.count;
}

ReplacedAll ReplaceAllFound(TextView text, TextView what, SearchOptions options, const ReplaceFields& fields,
                            std::optional<TextSpan> range) {
  const auto all = PlanReplaceAll(text, what, options, fields, range);
  if (!all) return {Text(text), 0};
  return {ApplyReplacement(text, all->edit), all->count};
}

TextSpan RangeAfterEdit(TextSpan range, const ReplaceEdit& edit) {
  range.length = Saturated(__int128{range.length} + static_cast<__int128>(edit.inserted.size()) - edit.length);
  return range;
}

SelectionSearch SearchInSelection(TextSpan selection, std::optional<TextSpan> current_range,
                                  std::optional<TextSpan> left_by_last_search) {
  if (current_range && left_by_last_search && selection == *left_by_last_search) {
    return {*current_range, selection.End()};
  }
  return {selection, selection.start};
}

}  // namespace molvek

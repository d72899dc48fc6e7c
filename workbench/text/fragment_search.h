// Finding a fragment in a text: the one search kernel of the text layer,
// exact and with letter case ignored.
//
// `FragmentFinder` gives the first occurrence at or after a position in time
// linear in the text, whatever the fragment: it filters candidates on the
// fragment's first and last characters eight at a time, and should a text
// make it verify too many false candidates (aaaa...ab against aaaa...), it
// finishes the search with a prefix table instead. A caller that only wants
// some occurrences (a whole word) says which through an `OccurrenceFilter`;
// the rejected ones count as verified, so the search stays linear.
//
// `CaselessKey` is the search with letter case ignored: the key is lowered
// once and the text piece by piece, each character once, with the user's
// locale (letter_case.h); the lowered pieces are searched. Lowering never
// changes a length, so a position in a lowered piece is the same position in
// the text, and lines are cut from the original. A piece is a window of a few
// hundred kilobytes that slides forward, so the search stays in the cache and
// no lowered copy of a big text is ever made. The results are those of
// searching `ToLower(text)` for `ToLower(key)`.
//
//   FragmentFinder(u"aa").Find(u"baaa")       == 1
//   CaselessKey(u"Apple pie", u"PIE").Find(0) == 6
#pragma once

#include "workbench/text/text.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace molvek {

inline constexpr std::size_t kNotFound = TextView::npos;

// Index of the first `c` in text at or after `from`, or kNotFound.
[[nodiscard]] std::size_t FindChar(TextView text, char16_t c, std::size_t from = 0);

// Whether a search takes the occurrence that starts at `start`; asked about
// the occurrences in order, overlapping ones included.
using OccurrenceFilter = std::function<bool(std::size_t start)>;

class FragmentFinder {
 public:
  explicit FragmentFinder(TextView fragment);

  // Index of the first occurrence that starts at or after `from`, or
  // kNotFound. The empty fragment is found at `from` itself.
  [[nodiscard]] std::size_t Find(TextView text, std::size_t from = 0) const;
  // The same, for the first occurrence that `accept` takes.
  [[nodiscard]] std::size_t FindAccepted(TextView text, std::size_t from, const OccurrenceFilter& accept) const;

  [[nodiscard]] std::size_t size() const { return fragment_.size(); }

 private:
  // `accept` null: every occurrence is taken. Kept out of line: inlined into
  // a caller's loop, its vector registers spill.
  [[gnu::noinline]] [[nodiscard]] std::size_t Search(TextView text, std::size_t from,
                                                     const OccurrenceFilter* accept) const;
  [[nodiscard]] std::size_t SearchOneUnit(TextView text, std::size_t from, const OccurrenceFilter* accept) const;
  [[nodiscard]] std::size_t FindWithPrefixTable(TextView text, std::size_t from,
                                                const OccurrenceFilter* accept) const;

  Text fragment_;
  // prefix_[k]: length of the longest proper border of fragment_[0, k].
  std::vector<std::size_t> prefix_;
};

class CaselessKey {
 public:
  // Lowers the key. The view `text` must outlive this (or the next Retarget).
  CaselessKey(TextView text, TextView key);

  // Searches `text` from now on, with the same key.
  void Retarget(TextView text);

  // Index in the text of the first occurrence at or after `from`, or
  // kNotFound. Searches run fastest when each call's `from` is at or behind
  // the previous call's: a position that goes back is lowered again.
  [[nodiscard]] std::size_t Find(std::size_t from);
  // The first occurrence that starts at or after `from`, ends at or before
  // `end` and that `accept` takes (asked with positions in the text), or
  // kNotFound.
  [[nodiscard]] std::size_t FindAccepted(std::size_t from, std::size_t end, const OccurrenceFilter& accept);

  // Index inside `line` of the key's first occurrence, or kNotFound. `line`
  // is a part of the text given on construction (or an empty view); lines
  // are best asked for in text order, as `Find` positions are.
  [[nodiscard]] std::size_t FindInLine(TextView line);

  [[nodiscard]] std::size_t KeySize() const { return finder_.size(); }

 private:
  [[nodiscard]] std::size_t Search(std::size_t from, std::size_t end, const OccurrenceFilter* accept);
  // The lowered units of text[begin, end), lowering what the window lacks.
  TextView Lowered(std::size_t begin, std::size_t end);

  TextView text_;
  FragmentFinder finder_;
  Text window_;  // lowered text[window_start_, window_start_ + window_.size())
  std::size_t window_start_ = 0;
  std::size_t ahead_;  // how far the next lowering reaches past where it begins
};

}  // namespace molvek

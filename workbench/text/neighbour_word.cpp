#include "workbench/text/neighbour_word.h"

#include "workbench/text/blanks.h"
#include "workbench/text/lines.h"

#include <vector>

namespace molvek {
namespace {

// Finds a fixed fragment in linear time (Knuth-Morris-Pratt), so that a long
// line with near-misses costs no more than its length.
class Finder {
 public:
  explicit Finder(TextView fragment) : fragment_(fragment), fail_(fragment.size(), 0) {
    for (std::size_t i = 1, k = 0; i < fragment.size(); ++i) {
      while (k > 0 && fragment[i] != fragment[k]) k = fail_[k - 1];
      if (fragment[i] == fragment[k]) ++k;
      fail_[i] = k;
    }
  }

  // Index of the first occurrence that starts at or after `from`, or npos.
  [[nodiscard]] std::size_t Find(TextView text, std::size_t from) const {
    const std::size_t m = fragment_.size();
    for (std::size_t i = from, k = 0; i < text.size(); ++i) {
      while (k > 0 && text[i] != fragment_[k]) k = fail_[k - 1];
      if (text[i] == fragment_[k] && ++k == m) return i + 1 - m;
    }
    return TextView::npos;
  }

 private:
  TextView fragment_;
  std::vector<std::size_t> fail_;
};

// The text built for one line, appended to `out`. Its last word (the text
// behind its last blank) is held apart, so that putting F in front of it
// costs nothing however long that word grows.
class BuiltLine {
 public:
  explicit BuiltLine(Text& out) : out_(out), start_(out.size()) {}

  [[nodiscard]] bool Empty() const { return out_.size() == start_ && last_word_.empty(); }

  // The last blank of the built text is found piece by piece, in each piece as
  // it is appended, so no piece is searched twice.
  void Append(TextView s) {
    const auto blank = static_cast<std::size_t>(LastIndexOf(s, u" "));  // 1-based, 0 for none
    if (blank == 0) {
      last_word_.append(s);
      return;
    }
    out_.append(last_word_);
    out_.append(s.substr(0, blank));
    last_word_.assign(s.substr(blank));
  }

  // X blank P becomes X, a blank if X is not empty, F, a blank and P, where P
  // is the last word and X what stands before its blank.
  void PutBeforeLastWord(TextView fragment) {
    if (out_.size() - start_ <= 1) out_.resize(start_);  // X is empty
    out_.append(fragment);
    out_.push_back(kBlank);
  }

  void Finish() { out_.append(last_word_); }

 private:
  Text& out_;
  std::size_t start_;
  Text last_word_;
};

void SwapInLine(TextView line, TextView fragment, int direction, const Finder& finder, Text& out) {
  BuiltLine built(out);
  std::size_t pos = 0;  // the rest of the line starts here
  while (pos < line.size()) {
    const std::size_t at = finder.Find(line, pos);
    if (at == TextView::npos) {
      if (!built.Empty()) built.Append(u" ");
      built.Append(line.substr(pos));
      break;
    }
    if (at > pos && line[at - 1] != kBlank) {
      // Inside a word: copied, with the character behind it.
      const std::size_t end = std::min(at + fragment.size() + 1, line.size());
      built.Append(line.substr(pos, end - pos));
      pos = end;
      continue;
    }
    built.Append(TrimTrailingBlanks(line.substr(pos, at - pos)));
    pos = at + fragment.size();
    while (pos < line.size() && line[pos] == kBlank) ++pos;
    if (direction == kPreviousWord) {
      built.PutBeforeLastWord(fragment);
    } else {
      const std::size_t blank = line.find(kBlank, pos);
      const std::size_t word_end = blank == TextView::npos ? line.size() : blank;
      if (!built.Empty()) built.Append(u" ");
      built.Append(line.substr(pos, word_end - pos));
      built.Append(u" ");
      built.Append(fragment);
      pos = blank == TextView::npos ? line.size() : blank + 1;
    }
  }
  built.Finish();
}

}  // namespace

Text SwapWithNeighbourWord(TextView text, TextView fragment, int direction) {
  Text out;
  out.reserve(text.size() + 2);
  LineWalker walker(text);
  if (fragment.empty()) {
    for (TextView line; walker.Next(line);) out.append(line).append(kLineBreak);
    return out;
  }
  const Finder finder(fragment);
  for (TextView line; walker.Next(line);) {
    SwapInLine(line, fragment, direction, finder, out);
    out.append(kLineBreak);
  }
  return out;
}

}  // namespace molvek

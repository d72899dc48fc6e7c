#include "workbench/text/neighbour_word.h"

#include "workbench/text/blanks.h"
#include "workbench/text/fragment_search.h"
#include "workbench/text/lines.h"

namespace molvek {
namespace {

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
    const std::size_t blank = s.rfind(kBlank);
    if (blank == TextView::npos) {
      last_word_.append(s);
      return;
    }
    out_.append(last_word_);
    out_.append(s.substr(0, blank + 1));
    last_word_.assign(s.substr(blank + 1));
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

void SwapInLine(TextView line, TextView fragment, NeighbourWord direction, const FragmentFinder& finder,
                Text& out) {
  BuiltLine built(out);
  std::size_t pos = 0;  // the rest of the line starts here
  while (pos < line.size()) {
    const std::size_t at = finder.Find(line, pos);
    if (at == kNotFound) {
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
    if (direction == NeighbourWord::kPrevious) {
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

Text SwapWithNeighbourWord(TextView text, TextView fragment, NeighbourWord direction) {
  Text out;
  out.reserve(text.size() + 2);
  LineWalker walker(text);
  if (fragment.empty()) {
    for (TextView line; walker.Next(line);) out.append(line).append(kLineBreak);
    return out;
  }
  const FragmentFinder finder(fragment);
  for (TextView line; walker.Next(line);) {
    SwapInLine(line, fragment, direction, finder, out);
    out.append(kLineBreak);
  }
  return out;
}

}  // namespace molvek

#include "workbench/text/line_repeats.h"

#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"
#include "workbench/text/utf8_search.h"

#include <bit>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace molvek {
namespace {

// Calls take(start, length) for every line: the pieces between CR LF pairs,
// the last one only when it is not empty.
template <typename Take>
void ForEachLine(TextView text, Take take) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = FindLineBreak(text, start);
    if (end == TextView::npos) {
      take(start, text.size() - start);
      return;
    }
    take(start, end - start);
    start = end + kLineBreak.size();
  }
}

constexpr std::string_view kCrLf = "\r\n";

// The line of `keys` that starts at `start`: up to its CR LF or the end.
std::string_view LineAt(std::string_view keys, std::size_t start) {
  const std::size_t end = keys.find(kCrLf, start);
  return keys.substr(start, (end == std::string_view::npos ? keys.size() : end) - start);
}

// The lines seen so far, as their starts in `keys`: an open-addressed table
// of 8-byte slots, each the start plus one (48 bits) over 16 bits of the
// line's hash; 0 is a free slot. It grows at half full.
class SeenLines {
 public:
  explicit SeenLines(std::string_view keys) : keys_(keys), slots_(1024, 0) {}

  // True when a line equal to `line`, the line of the keys at `start`, was
  // seen before; otherwise it is added.
  bool Seen(std::string_view line, std::size_t start) {
    const std::uint64_t hash = std::hash<std::string_view>{}(line);
    const std::uint64_t tag = hash >> 48;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) {
        slots_[i] = (static_cast<std::uint64_t>(start) + 1) << 16 | tag;
        if (++used_ * 2 > slots_.size()) Grow();
        return false;
      }
      if ((slot & 0xFFFF) == tag && LineAt(keys_, (slot >> 16) - 1) == line) return true;
    }
  }

 private:
  void Grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint64_t slot : old) {
      if (slot == 0) continue;
      const std::uint64_t hash = std::hash<std::string_view>{}(LineAt(keys_, (slot >> 16) - 1));
      std::size_t i = hash & mask;
      while (slots_[i] != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::string_view keys_;
  std::vector<std::uint64_t> slots_;
  std::size_t used_ = 0;
};

}  // namespace

std::int64_t Utf8RemoveAllRepeatedLines(std::string_view text, bool ignore_case, ByteOutput& out) {
  // Lowering keeps every CR LF and adds none, so the n-th line of the keys
  // is the key of the n-th line of the text; where it kept every length,
  // at the same offsets.
  std::string lowered;
  bool same_offsets = true;
  std::string_view keys = text;
  if (ignore_case) {
    same_offsets = LowerUtf8(text, lowered);
    keys = lowered;
  }
  SeenLines seen(keys);
  std::int64_t removed = 0;
  std::size_t key_start = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find(kCrLf, start);
    const bool last = end == std::string_view::npos;
    const std::size_t line_end = last ? text.size() : end;
    const std::string_view key = same_offsets ? keys.substr(start, line_end - start) : LineAt(keys, key_start);
    if (seen.Seen(key, same_offsets ? start : key_start)) {
      ++removed;
    } else if (last) {
      out.AppendSource(text.substr(start));
      out.Append(kCrLf);
    } else {
      out.AppendSource(text.substr(start, line_end + kCrLf.size() - start));
    }
    key_start += key.size() + kCrLf.size();
    start = last ? text.size() : line_end + kCrLf.size();
  }
  return removed;
}

LinesKept RemoveAllRepeatedLines(TextView text, bool ignore_case) {
  // Lowering maps each character in place, so a line lies at the same
  // positions in the lowered copy as in the text.
  Text lowered;
  TextView keys = text;
  if (ignore_case) {
    lowered.assign(text);
    LowerInPlace(lowered);
    keys = lowered;
  }
  LinesKept kept;
  kept.text.reserve(text.size() + kLineBreak.size());
  std::unordered_set<TextView> seen;
  ForEachLine(text, [&](std::size_t start, std::size_t length) {
    if (!seen.insert(keys.substr(start, length)).second) {
      ++kept.removed;
      return;
    }
    kept.text.append(text.substr(start, length));
    kept.text.append(kLineBreak);
  });
  return kept;
}

Text RemovedLinesReport(std::int64_t removed) {
  const std::string words =
      std::to_string(removed) + (removed == 1 ? " repeated line removed" : " repeated lines removed");
  return Text(words.begin(), words.end());
}

}  // namespace molvek

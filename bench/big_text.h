// The big generated texts the benchmarks share: CR LF lines, the same text
// on every run (fixed seeds), built once before any timing.
#pragma once

#include "workbench/text/text.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>

namespace molvek::bench {

// MOLVEK_BENCH_MB million units, or 100 million when it is not set.
inline std::size_t TextSizeFromEnvironment() {
  const char* mb = std::getenv("MOLVEK_BENCH_MB");
  return static_cast<std::size_t>(mb ? std::atol(mb) : 100) * 1'000'000;
}

// `lines` over and over, each followed by CR LF, until the text holds at
// least `size` units.
inline Text CyclingLines(std::initializer_list<TextView> lines, std::size_t size) {
  Text text;
  text.reserve(size + 64);
  for (auto line = lines.begin(); text.size() < size; line = line + 1 == lines.end() ? lines.begin() : line + 1) {
    text += *line;
    text += kLineBreak;
  }
  return text;
}

// Five short lines, one empty and one with an accented letter.
inline Text ShortLines(std::size_t size) {
  return CyclingLines({u"the quick brown fox", u"", u"jumps over", u"the lazy d\u00F2g 12345", u"x"}, size);
}

// Whole lines of a letter and seven digits ("a0000000", "b0000001", ...),
// `size` units rounded down to a whole line.
inline Text NumberedLines(std::size_t size) {
  constexpr std::size_t kLineUnits = 10;
  Text text;
  text.reserve(size + kLineUnits);
  char line[16];
  for (std::size_t i = 0; text.size() < size; ++i) {
    std::snprintf(line, sizeof line, "%c%07zu\r\n", static_cast<char>('a' + i % 26), i % 10'000'000);
    text.append(line, line + kLineUnits);
  }
  text.resize(size - size % kLineUnits);
  return text;
}

// Lines of nine mixed-case words (some inside others: "Cat", "concat",
// "caterpillar"), then one line "Marker-Word near the end": what the find
// benchmarks search.
inline Text WordLinesWithMarker(std::size_t size) {
  const TextView words[] = {u"the",  u"Cat",  u"concat",     u"Window", u"CASE", u"line",   u"caterpillar",
                            u"text", u"Pane", u"\u00E9cole", u"find",   u"next", u"Replace"};
  std::mt19937 rng(1);
  Text text;
  text.reserve(size + 64);
  while (text.size() < size - 100) {
    for (int w = 0; w < 9; ++w) {
      text += words[rng() % std::size(words)];
      text += u' ';
    }
    text += kLineBreak;
  }
  text += u"Marker-Word near the end\r\n";
  return text;
}

}  // namespace molvek::bench

// Small random texts for the differential tests of the text operations.
#pragma once

#include "workbench/text/text.h"

#include <random>

namespace molvek::testing {

// A text of up to `max_length` characters drawn from `alphabet`.
inline Text RandomText(std::mt19937& rng, TextView alphabet, std::size_t max_length) {
  Text text(rng() % (max_length + 1), u' ');
  for (auto& c : text) c = alphabet[rng() % alphabet.size()];
  return text;
}

// Characters that the line and quoting rules treat specially, and some that
// they don't: blanks, CR and LF alone and paired, both quotes, tab,
// brackets, the word breakers, letters of both cases inside and outside ASCII.
inline constexpr TextView kTrickyCharacters = u"aB\u00E9\u00C9 \r\n\r\n\"'\t()-,.=;";

}  // namespace molvek::testing

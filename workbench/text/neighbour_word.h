// Exchanging a fragment with the word before it or after it, in every line.
//
// Words are runs of characters without the blank (code 32). In a line where
// the fragment F occurs once, at the line's start or right behind a blank,
// F changes places with its neighbour word, one blank standing between them
// where the blanks around F were:
//
//   SwapWithNeighbourWord(u"a b c d", u"c", NeighbourWord::kPrevious) == u"a c b d\r\n"
//   SwapWithNeighbourWord(u"a b c d", u"b", NeighbourWord::kNext)     == u"a c b d\r\n"
//
// Each line is handled by one scan from its left end, which settles the other
// shapes as well: a line without F is copied; an occurrence that follows a
// character other than a blank is copied with the character behind it and the
// scan goes on; each other occurrence is exchanged with the last word built so
// far (previous) or the next word of the line (next). So several occurrences,
// or F without a neighbour word, may leave two blanks or run words together:
//
//   SwapWithNeighbourWord(u"c x", u"c", NeighbourWord::kPrevious)  == u"c  x\r\n"
//   SwapWithNeighbourWord(u"xcyz", u"c", NeighbourWord::kPrevious) == u"xcy z\r\n"
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// Which neighbour of the fragment it trades places with.
enum class NeighbourWord { kPrevious, kNext };

// The lines of `text`, each processed and followed by CR LF. `fragment` must
// not be empty (an empty one gives the lines unchanged).
[[nodiscard]] Text SwapWithNeighbourWord(TextView text, TextView fragment, NeighbourWord direction);

}  // namespace molvek

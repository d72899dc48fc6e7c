// A single-line field (the key box, an answer box) never holds a line break:
// what a paste or a drop brings into one keeps its first line, as such a
// field does everywhere.
#pragma once

#include "workbench/text/text.h"

#include <cstddef>

namespace molvek {

// Cuts the text just inserted in front of `cursor` at its first line break
// (a CR or an LF): the part of the insert from that break on goes, the text
// behind the cursor stays, and `cursor` moves to the cut. A break behind the
// cursor (a whole text set at once, its cursor at the start) ends the text
// there. Returns true when anything was cut.
bool KeepFirstLineOfInsert(Text& text, std::size_t& cursor);

}  // namespace molvek

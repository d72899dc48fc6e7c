// Texts on the clipboard: what other programs get from a copy, and what a
// pane takes from their plain text.
//
// Other programs read plain text with their system's line ends, so a copy
// gives them every line end of the text (a CR LF, a lone CR, a lone LF) as
// that one line end. A plain text that holds no CR at all comes from a Unix
// program: each of its LFs ends a line and reaches the pane as a line break
// (CR LF). A plain text with a CR in it is taken as it is.
//
//   WithLineEnds(u"a\r\nb\rc\nd", u"\n") == u"a\nb\nc\nd"
//   PaneTextFromPlainText(u"a\nb\n") == u"a\r\nb\r\n"
//   PaneTextFromPlainText(u"a\rb\n") == u"a\rb\n"
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// `text` with each CR LF, lone CR and lone LF replaced by `line_end`.
[[nodiscard]] Text WithLineEnds(TextView text, TextView line_end);

// What a pane takes from plain text that another program put on the clipboard.
[[nodiscard]] Text PaneTextFromPlainText(Text plain);

}  // namespace molvek

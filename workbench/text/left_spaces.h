// Removing the blanks at the start of every line.
//
// `RemoveLeftSpaces` cuts the text at every CR LF pair into pieces (the part
// behind the last pair is a piece too, even when empty) and ends every
// cleaned piece with CR LF, so a final line break adds an empty line:
//
//   RemoveLeftSpaces(u"  a\r\n\t\tb\r\n \t c") == u"a\r\nb\r\n c\r\n"
//   RemoveLeftSpaces(u"a\r\n") == u"a\r\n\r\n"    RemoveLeftSpaces(u"") == u"\r\n"
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// Each piece without its leading TABs, then its leading spaces, then its
// leading TABs again (of " \t \tc" only " \t " goes), each followed by CR LF.
[[nodiscard]] Text RemoveLeftSpaces(TextView text);

}  // namespace molvek

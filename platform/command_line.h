// Windows command lines: a program and its arguments joined into the one
// string that CreateProcess takes, quoted so that the program's C runtime
// (and CommandLineToArgvW) splits it back into exactly those arguments. A
// folder with blanks, quotes or a closing backslash arrives as one argument.
//
// An argument without blanks, tabs, newlines or double quotes stays as it
// is. Any other (or an empty one) is put in double quotes; inside, each
// double quote gets a backslash, and the backslashes just before a double
// quote or before the closing quote are doubled.
//
//   QuoteArgument(u"C:\\My Docs\\") == u"\"C:\\My Docs\\\\\""
//   QuoteArgument(u"say \"hi\"")    == u"\"say \\\"hi\\\"\""
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace molvek {

// One argument, quoted as above.
[[nodiscard]] std::u16string QuoteArgument(std::u16string_view argument);

// The command line for `program` with `arguments`: the program's path in
// double quotes (the first word is read without backslash escapes, and a
// Windows path holds no double quote), then each argument after a blank.
[[nodiscard]] std::u16string WindowsCommandLine(std::u16string_view program,
                                                const std::vector<std::u16string>& arguments);

}  // namespace molvek

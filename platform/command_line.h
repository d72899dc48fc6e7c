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
//
// SplitArguments is the way back: a command line's arguments as the program's
// C runtime reads them (the rule of the Microsoft C runtime since 2008, which
// CommandLineToArgvW shares but for "" inside quotes). Blanks and tabs
// outside double quotes separate arguments; 2n backslashes before a double
// quote give n backslashes and the quote opens or closes a quoted part; 2n+1
// give n and a literal quote; backslashes before anything else are literal;
// inside quotes, "" is a literal quote and the quoted part goes on. A quoted
// part may be empty, so "" is an empty argument.
//
//   SplitArguments(u"\"\" a\"\"b \"x\"y \\\"z") == {u"", u"ab", u"xy", u"\"z"}
//   SplitArguments(QuoteArgument(a) + u" " + QuoteArgument(b)) == {a, b}
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace molvek {

// The arguments of `line`, split as above.
[[nodiscard]] std::vector<std::u16string> SplitArguments(std::u16string_view line);

// One argument, quoted as above.
[[nodiscard]] std::u16string QuoteArgument(std::u16string_view argument);

// The command line for `program` with `arguments`: the program's path in
// double quotes (the first word is read without backslash escapes, and a
// Windows path holds no double quote), then each argument after a blank.
[[nodiscard]] std::u16string WindowsCommandLine(std::u16string_view program,
                                                const std::vector<std::u16string>& arguments);

}  // namespace molvek

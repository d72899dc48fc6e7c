// Text files and panes: the line ends that "Open" and "Save" put in.
//
// A file is read line by line: a line ends at CR LF or at a CR that no LF
// follows, and a lone LF is an ordinary character of its line. Each line
// read reaches the pane followed by CR LF. A pane is written line by line
// between its CR LF pairs, every line followed by CR LF. These functions
// work on decoded text; the codec and the I/O are the platform's.
//
//   "Open" of u"a\r\nb" appends u"a\r\nb\r\n"   (the last line gets its break)
//   "Open" of u"a\rb"   appends u"a\r\nb\r\n"   (a lone CR ends a line)
//   "Open" of u"a\nb"   appends u"a\nb\r\n"     (a lone LF does not)
//   "Save" of u"x" writes u"x\r\n", of u"" nothing
#pragma once

#include "workbench/text/text.h"

#include <optional>

namespace molvek {

// Turns the text of a file into what "Open" appends to a pane, in place: a
// file without lone CRs (the common case) costs no copy. An empty file
// appends nothing.
void PaneTextFromFileInPlace(Text& text);

// What "Save" writes for a pane holding `pane_text` is the text itself, with
// a CR LF added when it is neither empty nor ends with CR LF: whether it adds
// that break, for callers that write the text and the break without joining them.
[[nodiscard]] bool SaveAddsLineBreak(TextView pane_text);

// The same two rules on encoded bytes, for code pages in which CR and LF are
// the bytes 13 and 10 and never part of another character (UTF-8, the ANSI
// code pages): they give the bytes of what the text rules give, so a file
// whose bytes decode and encode unchanged need not be decoded at all.
void PaneTextFromFileInPlace(std::string& bytes);
[[nodiscard]] bool SaveAddsLineBreak(std::string_view bytes);

// For bytes with no lone CR, "Open" changes no line end inside them: it
// appends them as they are and then the returned tail (CR LF, or nothing
// when they are empty or end with CR LF). With a lone CR, nothing: such
// bytes go through `PaneTextFromFileInPlace`.
//
//   OpenTailIfUnchanged("a\r\nb") == "\r\n"   OpenTailIfUnchanged("a\rb") == nullopt
[[nodiscard]] std::optional<std::string_view> OpenTailIfUnchanged(std::string_view bytes);

// Unix text: "Open Unix text" and "Save text 1/2 as Unix text".
//
// Reading, a line ends at CR LF or at an LF alone; a CR that no LF follows is
// an ordinary character of its line. Each line read reaches the pane
// followed by CR LF, as with "Open". Writing, each CR LF of the pane becomes
// one LF; a lone CR or lone LF of the pane is written as it is; and the
// break that "Save" adds after a last line without CR LF is one LF.
//
//   "Open Unix text" of u"a\nb"   appends u"a\r\nb\r\n"
//   "Open Unix text" of u"a\rb"   appends u"a\rb\r\n"      (a lone CR does not end a line)
//   "Save as Unix text" of u"a\r\nb" writes u"a\nb\n"
//   "Save as Unix text" of u"a\nb"   writes u"a\nb\n"     (the pane's lone LF kept, an LF added)
//
// So a file with no CR LF in it comes back byte for byte from "Open Unix
// text" and "Save as Unix text", with an LF added when it is neither empty
// nor ends with LF.
void PaneTextFromUnixFileInPlace(Text& text);
void PaneTextFromUnixFileInPlace(std::string& bytes);
// The pane's text with each CR LF made one LF, in place; what follows it is
// an LF when `SaveAddsLineBreak` of the pane's text (before the change) holds.
void UnixFileFromPaneTextInPlace(Text& text);
void UnixFileFromPaneTextInPlace(std::string& bytes);

// The line ends of a file's bytes as "Open" and "Open Unix text" see them,
// for the note on the status line after "Open".
struct LineEndCounts {
  std::size_t cr_lf = 0;
  std::size_t lone_cr = 0;
  std::size_t lone_lf = 0;
};
[[nodiscard]] LineEndCounts CountLineEnds(std::string_view bytes);
// True when more than half of the line ends are an LF alone: a Unix text,
// which "Open" would read as one long line.
[[nodiscard]] bool MostLineEndsAreLoneLF(const LineEndCounts& counts);

}  // namespace molvek

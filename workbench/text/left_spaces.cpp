/*
 * Copies a text piece by piece between CR LF pairs, stripping the start of each piece in three
 * passes whose order decides what goes.
 */
#include "workbench/text/left_spaces.h"

#include "workbench/text/lines.h"

namespace molvek {
namespace {

TextView StripLeading(TextView s, char16_t c) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == c) ++i;
  return s.substr(i);
}

// Leading TABs, then leading blanks, then leading TABs again.
TextView CleanPiece(TextView piece) { return StripLeading(StripLeading(StripLeading(piece, u'\t'), u' '), u'\t'); }

}  // namespace

Text RemoveLeftSpaces(TextView text) {
  Text out;
  // Stripping only shortens, so the one possible gain is the break added behind the last piece.
  out.reserve(text.size() + 2);
  std::size_t start = 0;
  for (std::size_t br; (br = FindLineBreak(text, start)) != TextView::npos; start = br + 2) {
    out.append(CleanPiece(text.substr(start, br - start)));
    out.append(kLineBreak);
  }
  // Runs even when nothing is left, which gives the final empty line.
  out.append(CleanPiece(text.substr(start)));
  out.append(kLineBreak);
  return out;
}

}  // namespace molvek

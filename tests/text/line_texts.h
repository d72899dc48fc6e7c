// Example texts for the tables of the text tests: written as their lines, or
// in the notation of the documentation (a namespace of their own:
// molvek::testing would hide GoogleTest's testing there).
#pragma once

#include "unicode/utf8.h"
#include "workbench/text/text.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace molvek::text_examples {

// Lines joined by CR LF, without a final break.
inline Text Lines(std::initializer_list<TextView> lines) {
  Text out;
  for (TextView line : lines) out.append(line).append(kLineBreak);
  if (!out.empty()) out.resize(out.size() - kLineBreak.size());
  return out;
}

// Each line followed by CR LF, as the sort writes its blocks.
inline Text Output(std::initializer_list<TextView> lines) {
  Text out;
  for (TextView line : lines) out.append(line).append(kLineBreak);
  return out;
}

// The UTF-8 of a text, as the byte forms take it (lone surrogates as the
// kernel writes them).
inline std::string Utf8Of(TextView text) {
  std::string out(4 * text.size(), '\0');
  auto* at = reinterpret_cast<unsigned char*>(out.data());
  for (std::size_t i = 0; i < text.size();) i = PutUtf8Of(text.data(), i, text.size(), at, Noncharacters::kKeep);
  out.resize(static_cast<std::size_t>(at - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

// An example as the documentation writes it: ¶ is CR LF, · a space, → a TAB.
inline Text T(std::u16string_view s) {
  Text out;
  for (char16_t c : s) {
    if (c == u'¶') {
      out += u"\r\n";
    } else {
      out += c == u'·' ? u' ' : c == u'→' ? u'\t' : c;
    }
  }
  return out;
}

}  // namespace molvek::text_examples

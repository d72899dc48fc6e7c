// Texts written as their lines, for the tables of the sort tests (a namespace
// of their own: molvek::testing would hide GoogleTest's testing there).
#pragma once

#include "workbench/text/text.h"

#include <initializer_list>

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

}  // namespace molvek::text_examples

// The alphabet button's letters.
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// The 52 letters A to Z, each capital followed by its small letter:
// u"AaBbCc...YyZz".
[[nodiscard]] TextView AlphabetLetters();

}  // namespace molvek

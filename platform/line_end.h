// The line end that other programs of this system expect in plain text.
#pragma once

#include <string_view>

namespace molvek {

// LF on Unix-like systems, CR LF on Windows.
[[nodiscard]] std::u16string_view PlatformLineEnd();

}  // namespace molvek

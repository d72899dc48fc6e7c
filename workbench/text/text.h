// The text type every operation shares.
//
// A text is a pane's characters as UTF-16 code units, so that positions and
// lengths count as the panes count them. Line breaks are the pair CR LF; a
// lone CR or a lone LF is an ordinary character. Positions shown to the user
// are 1-based; counts and positions are 64-bit, with no 16-bit limit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace molvek {

using Text = std::u16string;
using TextView = std::u16string_view;

inline constexpr char16_t kCR = u'\r';
inline constexpr char16_t kLF = u'\n';
inline constexpr TextView kLineBreak = u"\r\n";

}  // namespace molvek

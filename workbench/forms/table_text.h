// The words of the operations table (UTF-8) as the windows show them.
#pragma once

#include <QString>

#include <string_view>

namespace molvek {

// The empty text gives the null string, as a window that writes no text has.
inline QString TableText(std::string_view text) {
  if (text.empty()) return QString();
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace molvek

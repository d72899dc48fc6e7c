// Conversions between the program's text (UTF-16 in std::u16string) and Qt's
// strings, which are UTF-16 too: a copy of the units, nothing decoded.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace molvek {

inline std::u16string ToText(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

inline QString ToQString(std::u16string_view t) {
  return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
}

}  // namespace molvek

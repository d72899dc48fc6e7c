// Conversions between the core's text and Qt's strings: both are UTF-16.
#pragma once

#include "workbench/text/text.h"

#include <QString>

namespace molvek {

inline Text ToText(const QString& s) { return Text(reinterpret_cast<const char16_t*>(s.utf16()), s.size()); }

inline QString ToQString(TextView t) {
  return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
}

}  // namespace molvek

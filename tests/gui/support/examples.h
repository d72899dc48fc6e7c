// The window tests' examples are written with ¶ for CR LF and → for a TAB.
#pragma once

#include <QString>

namespace molvek::testing {

inline QString T(const QString& s) {
  QString out = s;
  out.replace(QChar(u'¶'), QStringLiteral("\r\n"));
  out.replace(QChar(u'→'), QStringLiteral("\t"));
  return out;
}

}  // namespace molvek::testing

// Paths in QString without loss. On Linux a file name is bytes, which need
// not be UTF-8, and Qt's own conversion turns each byte that isn't into
// U+FFFD, so two names can become one and a name can become another. Here
// valid UTF-8 is decoded as usual and every other byte 0x80..0xFF becomes
// the lone surrogate U+DC80..U+DCFF (the "surrogate escape"); back to bytes
// the same way, so every byte string comes back as it was:
//
//   PathToQString("caf\xC3\xA9")   == u"café"
//   PathToQString("bad\xFFname")   == u"bad\xDCFFname"
//   PathBytes(u"bad\xDCFFname")    == "bad\xFFname"
//   ShownPath(u"bad\xDCFFname")    == u"bad\xFFFDname"
//
// On Windows a name is UTF-16 already: NativePathOf copies the units, and
// nothing is escaped.
#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace molvek {

// Bytes of a path (any bytes) as a QString, escaping what isn't UTF-8.
[[nodiscard]] QString PathToQString(std::string_view bytes);

// The bytes PathToQString took: escapes back to their bytes, the rest in
// UTF-8. A lone surrogate that is not an escape (U+D800..U+DC7F,
// U+DD00..U+DFFF, which no name read from the system gives) is written as
// U+FFFD.
[[nodiscard]] std::string PathBytes(const QString& path);

// The path to hand to the system.
[[nodiscard]] std::filesystem::path NativePathOf(const QString& path);

// A path to show: each escaped byte as U+FFFD, one unit for one unit, so
// the text has the path's length and its places.
[[nodiscard]] QString ShownPath(const QString& path);

}  // namespace molvek

// The locale whose collation the user has chosen for sorting, as POSIX names
// it: LC_ALL, else LC_COLLATE, else LANG, the first that is set and not
// empty; "" when none is. Read from the environment rather than the C
// library, so that a locale the C library lacks still names its collation
// (ICU brings its own).
#pragma once

#include <string>

namespace molvek {

[[nodiscard]] std::string CollationLocaleName();

}  // namespace molvek

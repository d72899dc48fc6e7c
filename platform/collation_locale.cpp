/*
 * Reads the environment afresh on each call to name the sorting locale.
 */
#include "platform/collation_locale.h"

#include <cstdlib>

namespace molvek {

std::string CollationLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    // Returning copies the text, since a later setenv may invalidate getenv's pointer.
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace molvek

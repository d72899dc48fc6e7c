/*
 * Cuts a POSIX locale name at its first dot or at sign, without ICU; with neither, npos keeps it
 * whole.
 */
#include "workbench/text/collation.h"

namespace molvek {

std::string IcuLocaleId(std::string_view posix_name) {
  const std::size_t end = posix_name.find_first_of(".@");
  const std::string_view language = posix_name.substr(0, end);
  if (language == "C" || language == "POSIX") return {};
  return std::string(language);
}

}  // namespace molvek

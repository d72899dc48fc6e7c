// A build without ICU (the Windows cross build, for which Debian ships no
// ICU): there is no locale order.
#include "workbench/text/collation.h"

#include <stdexcept>

namespace molvek {

bool LocaleOrderAvailable() { return false; }

CollationKeys MakeCollationKeys(const std::vector<TextView>& /*texts*/, const std::string& /*icu_locale*/) {
  throw std::runtime_error("the locale order is not available in this build");
}

}  // namespace molvek

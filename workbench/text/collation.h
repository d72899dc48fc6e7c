// The collation of a locale, by ICU (Debian's libicu-dev): sort keys, bytes
// that compare as ICU's collator compares the texts they were made from, so
// that a sort makes each key once and then compares bytes.
//
// The Windows cross build has no ICU: it compiles collation_none.cpp, where
// LocaleOrderAvailable() is false and making keys throws.
//
//   MakeCollationKeys({u"zebra", u"\u00e4pple"}, "sv").Key(1) > ...Key(0)   (ä after z in Swedish)
//   MakeCollationKeys({u"zebra", u"\u00e4pple"}, "de").Key(1) < ...Key(0)
#pragma once

#include "workbench/text/text.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace molvek {

// Whether this build can collate by locale.
[[nodiscard]] bool LocaleOrderAvailable();

// The ICU locale id of a POSIX locale name: the codeset and modifier go
// ("de_DE.UTF-8" -> "de_DE", "ca_ES@valencia" -> "ca_ES"), and "C", "POSIX"
// and "" give "" (ICU's root collation, the languages' common order).
[[nodiscard]] std::string IcuLocaleId(std::string_view posix_name);

// Sort keys written one after the other: key i is bytes[starts[i], starts[i + 1]).
struct CollationKeys {
  std::string bytes;
  std::vector<std::size_t> starts;  // one more than the keys

  [[nodiscard]] std::size_t Count() const { return starts.size() - 1; }
  [[nodiscard]] std::string_view Key(std::size_t i) const {
    return std::string_view(bytes).substr(starts[i], starts[i + 1] - starts[i]);
  }
};

// The sort keys of `texts` in the collation of `icu_locale` ("" the root), at
// ICU's default strength (accents, then letter case, count only where the
// letters are equal), made on several threads for many texts. Two keys
// compare as unsigned bytes, a prefix being smaller. Throws
// std::runtime_error when this build has no locale order or ICU can't open
// the collator.
[[nodiscard]] CollationKeys MakeCollationKeys(const std::vector<TextView>& texts, const std::string& icu_locale);

}  // namespace molvek

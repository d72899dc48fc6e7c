/*
 * Builds the letters once, on the first call; every call returns a view of that static text.
 */
#include "workbench/text/alphabet.h"

namespace molvek {

TextView AlphabetLetters() {
  static const Text letters = [] {
    Text t;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
      t.push_back(c);
      t.push_back(static_cast<char16_t>(c - u'A' + u'a'));
    }
    return t;
  }();
  return letters;
}

}  // namespace molvek

/*
 * Gives the CR LF pair as a view of static text.
 */
#include "platform/line_end.h"

namespace molvek {

std::u16string_view PlatformLineEnd() { return u"\r\n"; }

}  // namespace molvek

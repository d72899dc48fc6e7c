// A build without Qt Widgets: the message on standard error is all there is.
#include "dirshow/box.h"

namespace dirshow {

void ShowNotFoundBox(const std::string&) {}

}  // namespace dirshow

// The "Not found" message box, shown only when there is a display to show
// it on; without one the message on standard error is all the user gets.
#pragma once

#include <string>

namespace dirshow {

// Shows a box captioned "Not found" with `text` and an OK button, and waits
// for OK. Does nothing without a display.
void ShowNotFoundBox(const std::string& text);

}  // namespace dirshow

// Placing a window in the middle of its screen.
#pragma once

class QWidget;

namespace molvek {

// Moves `form` so that its outer frame is centred on its screen
// (CenteredPlace in twips, applied in pixels).
void CenterOnScreen(QWidget* form);

}  // namespace molvek

/*
 * Centres a window on its screen by measuring both in twips, halving the difference and converting
 * the offset back to pixels.
 */
#include "workbench/CenterOnScreen.h"

#include "workbench/Twips.h"

#include <QScreen>
#include <QWidget>

namespace molvek {

TwipPlace CenteredPlace(double screen_width, double screen_height, double window_width,
                        double window_height) {
  return {(screen_width - window_width) / 2.0, (screen_height - window_height) / 2.0};
}

void CenterOnScreen(QWidget* form) {
  const QScreen* screen = form->screen();
  if (screen == nullptr) return;
  const TwipScale scale = TwipScaleOf(*form);
  const QRect area = screen->geometry();
  // The frame is measured with its title bar and borders, because move() places the frame's
  // corner.
  const QSize outer = form->frameGeometry().size();
  const TwipPlace place =
      CenteredPlace(TwipsFromPixels(area.width(), scale.x), TwipsFromPixels(area.height(), scale.y),
                    TwipsFromPixels(outer.width(), scale.x), TwipsFromPixels(outer.height(), scale.y));
  // Adding the screen's origin keeps the form on its own monitor.
  form->move(area.x() + PixelsFromTwips(place.left, scale.x), area.y() + PixelsFromTwips(place.top, scale.y));
}

}  // namespace molvek

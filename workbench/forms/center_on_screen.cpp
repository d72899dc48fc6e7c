/*
 * Measures screen and frame in pixels, has CenteredPlace work in twips and rounds only the final
 * place back to pixels.
 */
#include "workbench/forms/center_on_screen.h"

#include "workbench/layout/centered_place.h"
#include "workbench/layout/twips.h"

#include <QScreen>
#include <QWidget>

namespace molvek {

void CenterOnScreen(QWidget* form) {
  const QScreen* screen = form->screen();
  if (screen == nullptr) return;
  const TwipScale scale = TwipScaleOf(*form);
  const QRect area = screen->geometry();
  const QSize outer = form->frameGeometry().size();
  const TwipPlace place =
      CenteredPlace(TwipsFromPixels(area.width(), scale.x), TwipsFromPixels(area.height(), scale.y),
                    TwipsFromPixels(outer.width(), scale.x), TwipsFromPixels(outer.height(), scale.y));
  // The place counts from the screen's own corner: 100 pixels in, on a screen starting at x 1920,
  // is 2020.
  form->move(area.x() + PixelsFromTwips(place.left, scale.x), area.y() + PixelsFromTwips(place.top, scale.y));
}

}  // namespace molvek

#pragma once

#include <optional>

#include "net/ScreenRequests.h"
#include "platform/ui/Color.h"
#include "platform/ui/Forward.h"

namespace vorn {

// What every view controller gets, whether or not it derives from a screen base:
// - addRequestManangerWithModel(screen, request) (net/ScreenRequests.h): registers a started
//   request under the screen, so that the screen bases cancel it when the screen goes;
// - the navigation-bar look below.

// Styles the controller's navigation bar (nothing without one).
// isDefaultBackGround true, the coloured bar: a background image of the bar's width and its
// height plus the status bar's 20 points, filled with navigationImageBackColor; no hairline;
// light status bar; white tint and title.
// false, the light bar: the background image drawn from navigationImageBackColor when given,
// otherwise no image and navigationBackColor as the bar's colour; title 74,74,74, tint
// 106,106,106, dark status bar; the hairline is left as it is.
void setStyleWithIsDefaultBackGround(ui::ViewController& controller, bool isDefaultBackGround,
                                     std::optional<ui::Color> navigationImageBackColor,
                                     std::optional<ui::Color> navigationBackColor);

}  // namespace vorn

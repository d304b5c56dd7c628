#include "platform/ui/Screen.h"

#include "platform/core/Reset.h"

namespace ui {

Screen& Screen::mainScreen() {
  static Screen screen;
  return screen;
}

namespace {
// A reset drops its registrations, so every change registers the way back again.
void registerScreenReset() {
  platform::registerReset([] { Screen::mainScreen().reset(); });
}
}  // namespace

void Screen::setSize(Size size, double scale) {
  size_ = size;
  scale_ = scale;
  registerScreenReset();
}

bool Screen::setWidth(double width) {
  if (width == 320) {
    setSize({320, 568}, 2);
  } else if (width == 375) {
    setSize({375, 667}, 2);
  } else if (width == 414) {
    setSize({414, 736}, 3);
  } else {
    return false;
  }
  return true;
}

void Screen::reset() {
  size_ = {320, 568};
  scale_ = 2;
}

}  // namespace ui

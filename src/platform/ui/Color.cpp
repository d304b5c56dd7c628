/*
 * Turns colour components kept as 0-1 fractions into whole 0-255 numbers and text; alpha stays on
 * its own scale.
 */
#include "platform/ui/Color.h"

#include <cmath>

#include "platform/core/Value.h"

namespace ui {

namespace {
// Rounds to nearest without clamping: 0.5 gives 127.5, hence 128.
int to255(double v) { return static_cast<int>(std::lround(v * 255.0)); }
}  // namespace

int Color::red255() const { return to255(red); }
int Color::green255() const { return to255(green); }
int Color::blue255() const { return to255(blue); }

std::string Color::description() const {
  return "rgba(" + std::to_string(red255()) + "," + std::to_string(green255()) + "," + std::to_string(blue255()) + "," +
         platform::numberDescription(alpha) + ")";
}

}  // namespace ui

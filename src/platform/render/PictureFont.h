#pragma once

#include <string>

namespace ui {

// The font file every picture is drawn with.
const char* pictureFontPath();
// Why pictures cannot be drawn as they should (the drawing libraries or the font file are
// missing); empty when they can.
std::string pictureFontProblem();

}  // namespace ui

#pragma once

#include <string>

namespace ui {

// The font file every picture is drawn with.
const char* pictureFontPath();
// The colour emoji font file pictures draw the emoji with, which the picture font lacks.
const char* pictureEmojiFontPath();
// Why pictures cannot be drawn as they should (the drawing libraries or a font file are
// missing); empty when they can.
std::string pictureFontProblem();

}  // namespace ui

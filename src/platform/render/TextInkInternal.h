#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {

class TextField;
class View;

// What the measures of shown text share; nothing else includes it. TextInk.cpp measures the
// contrast of a view's text and of a bar's title, ShownInk.cpp what one painting of the screen
// shows of each text and picture, TextFit.cpp how texts fit their lines.
namespace text_ink {

// A pixel's channels, 0 to 255: red, green, blue.
struct Rgb {
  int c[3];
};

Rgb rgbOf(std::uint32_t pixel);

// The relative luminance (as the accessibility guidelines define it) of a colour.
double relativeLuminance(const Rgb& rgb);
double contrastRatio(const Rgb& a, const Rgb& b);
// The largest difference of one channel between the two colours.
int farthestChannel(const Rgb& a, const Rgb& b);

// What a text field shows: its text (a dot a character when it is secret), or its placeholder.
std::string fieldShows(const TextField& field);

// Whether `drawn` is drawn as part of the view: one of its subviews, or a view a wheel shows as a
// row (its text, drawn in the row's place).
bool partOfItsDrawing(const View& drawn, View& view);

// Whether the view draws a text of its own, as the painter's hook (Paint::textOf) draws it
// otherwise for the measures.
bool drawsTextOfItsOwn(View& view);

// The rectangle on whole device pixels around `r`.
Rect onWholePixels(const Rect& r, double scale);

}  // namespace text_ink

}  // namespace ui

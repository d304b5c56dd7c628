/*
 * Each drawing call becomes one DrawOp appended to ops_, so the list keeps the order of the calls.
 * The initializers are positional (kind, rect, colour, line width, text, font), so reordering the
 * struct's fields would break them.
 */
#include "platform/ui/Drawing.h"

namespace ui {

void GraphicsContext::fillRect(const Rect& r, const Color& c) { record({"fillRect", r, c, 0, {}, {}}); }
void GraphicsContext::strokeRect(const Rect& r, const Color& c, double w) { record({"strokeRect", r, c, w, {}, {}}); }
void GraphicsContext::fillEllipse(const Rect& r, const Color& c) { record({"fillEllipse", r, c, 0, {}, {}}); }
void GraphicsContext::strokeEllipse(const Rect& r, const Color& c, double w) {
  record({"strokeEllipse", r, c, w, {}, {}});
}
void GraphicsContext::drawLine(Point from, Point to, const Color& c, double w) {
  // The size keeps its sign: (10, 20) to (4, 25) gives (-6, 5), so origin plus size is still the
  // end point.
  record({"line", Rect{from, Size{to.x - from.x, to.y - from.y}}, c, w, {}, {}});
}
void GraphicsContext::drawText(const std::string& text, const Rect& r, const Font& font, const Color& c) {
  record({"text", r, c, 0, text, font});
}
void GraphicsContext::strokeArc(Point center, double radius, double startAngle, double endAngle, bool clockwise,
                                const Color& c, double width, bool roundCaps) {
  // Centre (50, 50) with radius 20 gives the rect (30, 30, 40, 40). The arc's own fields are set
  // by name below.
  DrawOp op{"strokeArc", Rect{center.x - radius, center.y - radius, 2 * radius, 2 * radius}, c, width, {}, {}};
  op.startAngle = startAngle;
  op.endAngle = endAngle;
  op.clockwise = clockwise;
  op.roundCaps = roundCaps;
  record(std::move(op));
}

void GraphicsContext::fillArc(Point center, double radius, double startAngle, double endAngle, bool clockwise,
                              const Color& c) {
  DrawOp op{"fillArc", Rect{center.x - radius, center.y - radius, 2 * radius, 2 * radius}, c, 0, {}, {}};
  op.startAngle = startAngle;
  op.endAngle = endAngle;
  op.clockwise = clockwise;
  record(std::move(op));
}

// The colour stays empty here, and the image description travels in the text field.
void GraphicsContext::drawImage(const std::string& image, const Rect& r) { record({"image", r, {}, 0, image, {}}); }

}  // namespace ui

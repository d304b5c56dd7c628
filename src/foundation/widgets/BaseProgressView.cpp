/*
 * Draws a progress indicator whose shape is fixed by a type number and whose fill follows a
 * fraction from 0 to 1. Setting the progress either requests a redraw or, once complete, detaches
 * the view; drawing then dispatches on the type to the ring or the ball. Both shapes finish by
 * drawing the percentage over themselves, so the text ends up on top.
 */
#include "foundation/widgets/BaseProgressView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/ui/TextMetrics.h"

namespace vorn {

namespace {

constexpr double kPi = std::numbers::pi;

double radians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

BaseProgressView::BaseProgressView(const ui::Rect& frame, unsigned long type) : ui::View(frame), type(type) {
  setBackgroundColor(ui::Color::clearColor());
  setCornerRadius(5);
  setClipsToBounds(true);
}

void BaseProgressView::setProgress(double value) {
  progress = value;
  // Completion skips the redraw, so a full ring or ball is not drawn from here.
  if (progress >= 1) {
    removeFromSuperview();
  } else {
    setNeedsDisplay();
  }
}

void BaseProgressView::dismiss() { setProgress(1); }

void BaseProgressView::drawRect(const ui::Rect& rect, ui::GraphicsContext& context) {
  if (type == kRing) {
    loopProgressViewWithRect(rect, context);
  } else if (type == kBall) {
    ballProgressViewWithRect(rect, context);
  }
}

void BaseProgressView::loopProgressViewWithRect(const ui::Rect& rect, ui::GraphicsContext& context) {
  const double side = std::min(rect.width(), rect.height());
  const double lineWidth = side / 100 * 15;
  const ui::Point centre{rect.width() / 2, rect.height() / 2};
  // The inset of 10 means the shorter side must exceed 20 for a positive radius; a side of 100
  // gives radius 40 and line width 15.
  const double radius = side / 2 - 10;
  const double start = radians(-90);
  // Angles start at the top, -90 degrees. The extra 0.05 radians leaves a small visible mark at
  // progress 0; at 0.5 the arc ends just past the bottom.
  const double end = progress * 2 * kPi + start + 0.05;
  context.strokeArc(centre, radius, start, end, true, ui::Color::whiteColor(), lineWidth, true);
  const double frameSide = std::min(frame().width(), frame().height());
  setCenterProgressText(progressText(), ui::Font::boldSystemFontOfSize(frameSide / 100 * 20),
                        ui::Color::lightGrayColor(), context);
}

// The grey segment spreads equally both ways from the bottom: progress 0.25 spans 45 to 135
// degrees, 0.5 spans 0 to 180 and so fills the lower half.
void BaseProgressView::ballProgressViewWithRect(const ui::Rect& rect, ui::GraphicsContext& context) {
  const double side = std::min(rect.width(), rect.height());
  const double radius = side / 2 - 10;
  const ui::Point centre{rect.width() / 2, rect.height() / 2};
  // The white disc is 10 wider than the grey one, leaving a rim of 5 all round: with a side of
  // 100, 90 across against 80.
  const double diameter = 2 * radius + 10;
  context.fillEllipse({centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter}, ui::Color::whiteColor());
  // A segment around the bottom (90 degrees) that widens with the progress: the glass fills up.
  context.fillArc(centre, radius, radians(90 - progress * 180), radians(90 + progress * 180), true,
                  ui::Color::grayColor());
  // The font scales with the view's own frame, not the rect passed in, matching how the text is
  // centred; a shorter side of 100 gives size 18.
  const double frameSide = std::min(frame().width(), frame().height());
  setCenterProgressText(progressText(), ui::Font::systemFontOfSize(frameSide / 100 * 18), ui::Color::lightGrayColor(),
                        context);
}

void BaseProgressView::setCenterProgressText(const std::string& text, const ui::Font& font, const ui::Color& color,
                                             ui::GraphicsContext& context) {
  const ui::Size box = frame().size;
  const ui::Size size = ui::TextMetrics::sizeWithFont(text, font);
  context.drawText(text, {(box.width - size.width) / 2, (box.height - size.height) / 2, size.width, size.height}, font,
                   color);
}

std::string BaseProgressView::progressText() const {
  char buf[64];
  // Rounded to a whole number, so 0.426 reads "43%" and 0.996 already reads "100%" while the view
  // is still showing.
  std::snprintf(buf, sizeof buf, "%.0f%s", progress * 100, "%");
  return buf;
}

void BaseProgressView::describe(ui::ViewDescription& d) const {
  ui::View::describe(d);
  // Types that draw nothing also report no text or shape.
  if (type == kRing || type == kBall) {
    d.text = progressText();
    d.details.push_back(type == kRing ? "ring" : "ball");
  }
}

}  // namespace vorn

// What a view that draws itself recorded is drawn as the platform's drawing takes it: lines in the
// direction they were drawn, shapes whichever way round their rectangle was given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/View.h"
#include "support/AppTest.h"

namespace {

// A white view that draws what it is given.
class Sketch : public ui::View {
 public:
  explicit Sketch(std::function<void(ui::GraphicsContext&)> steps)
      : ui::View(ui::Rect{0, 0, 100, 100}), steps_(std::move(steps)) {
    setBackgroundColor(ui::Color::whiteColor());
    setNeedsDisplay();
  }
  void drawRect(const ui::Rect&, ui::GraphicsContext& context) override { steps_(context); }

 private:
  std::function<void(ui::GraphicsContext&)> steps_;
};

bool dark(const ui::Picture& p, int x, int y) {
  const std::uint32_t v = p.pixel(x, y);
  return ((v >> 16) & 0xFF) + ((v >> 8) & 0xFF) + (v & 0xFF) < 3 * 128;
}

class RecordedDrawingTest : public vorn::test::AppTest {};

TEST_F(RecordedDrawingTest, ALineHasInkAlongItsWholeLengthInEveryDirection) {
  // From the middle out to each side and corner, 40 points each way.
  for (int dx : {-1, 0, 1}) {
    for (int dy : {-1, 0, 1}) {
      if (dx == 0 && dy == 0) continue;
      SCOPED_TRACE("towards (" + std::to_string(dx) + ", " + std::to_string(dy) + ")");
      auto sketch = std::make_shared<Sketch>(
          [&](ui::GraphicsContext& c) { c.drawLine({50, 50}, {50.0 + 40 * dx, 50.0 + 40 * dy}, ui::Color::blackColor(), 3); });
      const ui::Picture p = ui::ScreenPainter::paintView(*sketch);
      for (double along : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        const int x = static_cast<int>(std::floor(50 + 40 * dx * along));
        const int y = static_cast<int>(std::floor(50 + 40 * dy * along));
        EXPECT_TRUE(dark(p, x, y)) << "at " << along << " of its length, (" << x << ", " << y << ")";
      }
      // Nothing the other way.
      EXPECT_FALSE(dark(p, static_cast<int>(50 - 20 * dx), static_cast<int>(50 - 20 * dy)));
    }
  }
}

TEST_F(RecordedDrawingTest, AShapeGivenARectangleOfNegativeSizeFillsItsStandardRectangle) {
  // {70, 70, -40, -40} reaches back to {30, 30, 40, 40}.
  const ui::Rect backwards{70, 70, -40, -40};
  struct Case {
    const char* kind;
    std::function<void(ui::GraphicsContext&)> step;
    int x, y;  // a pixel it inks
  };
  const ui::Color black = ui::Color::blackColor();
  const Case cases[] = {
      {"fillRect", [&](ui::GraphicsContext& c) { c.fillRect(backwards, black); }, 35, 64},
      {"strokeRect", [&](ui::GraphicsContext& c) { c.strokeRect(backwards, black, 2); }, 31, 50},
      {"fillEllipse", [&](ui::GraphicsContext& c) { c.fillEllipse(backwards, black); }, 50, 50},
      {"strokeEllipse", [&](ui::GraphicsContext& c) { c.strokeEllipse(backwards, black, 2); }, 69, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto sketch = std::make_shared<Sketch>(c.step);
    const ui::Picture p = ui::ScreenPainter::paintView(*sketch);
    EXPECT_TRUE(dark(p, c.x, c.y));
    EXPECT_FALSE(dark(p, 20, 20)) << "nothing outside it";
    EXPECT_FALSE(dark(p, 80, 80)) << "nothing outside it";
  }
}

}  // namespace

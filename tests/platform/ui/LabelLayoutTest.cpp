// A label's frame follows its text in the layout pass, as constraints lay out a label with no
// width (or height) of its own: it grows from the edge its alignment keeps, no further than its
// superview and its neighbours, and keeps its frame when its size is fixed.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Label.h"
#include "support/AppTest.h"

namespace {

class LabelLayoutTest : public vorn::test::AppTest {
 protected:
  // A label in a 320 × 100 container, given that frame and text, after the layout pass.
  std::shared_ptr<ui::Label> laidOut(const ui::Rect& frame, const std::string& text,
                                     ui::TextAlignment alignment = ui::TextAlignment::Natural, int lines = 1) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextAlignment(alignment);
    label->setNumberOfLines(lines);
    label->setFont(ui::Font::systemFontOfSize(17));
    label->setText(text);
    container->addSubview(label);
    container->layoutIfNeeded();
    return label;
  }

  std::shared_ptr<ui::View> container = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 100});
};

TEST_F(LabelLayoutTest, ALabelGrowsToItsTextFromTheEdgeItsAlignmentKeepsWithinItsSuperview) {
  // At 17 points a wide character takes 17, any other 8.5.
  struct Case {
    const char* what;
    ui::Rect given;
    const char* text;
    ui::TextAlignment alignment;
    int lines;
    ui::Rect expected;
  };
  const Case cases[] = {
      {"a left-aligned score grows to the right", {28, 0, 80, 30}, "集分：12345", ui::TextAlignment::Natural, 1,
       {28, 0, 93.5, 30}},
      {"a right-aligned date keeps its right edge", {200, 10, 90, 20}, "2026/12/13 10:00:00", ui::TextAlignment::Right,
       1, {128.5, 10, 161.5, 20}},
      {"a centred status grows about its middle", {240, 12, 50, 20}, "未启用", ui::TextAlignment::Center, 1,
       {239.5, 12, 51, 20}},
      {"a text that fits keeps the frame it was given", {15, 14, 100, 20}, "合计：", ui::TextAlignment::Natural, 1,
       {15, 14, 100, 20}},
      {"a label not placed yet waits for its frame", {}, "合计：", ui::TextAlignment::Natural, 1, {}},
      {"no further than the superview's edge", {250, 0, 50, 20}, "一二三四五六七八九", ui::TextAlignment::Natural, 1,
       {250, 0, 70, 20}},
      // Eleven ideographs a line at 200 points: 25 take three lines of 20.4.
      {"a multi-line label wraps at its width and grows downwards", {10, 14, 200, 20},
       "一二三四五六七八九十一二三四五六七八九十一二三四五", ui::TextAlignment::Natural, 0, {10, 14, 200, 3 * 20.4}},
      {"no lower than the superview's foot", {10, 40, 200, 20},
       "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", ui::TextAlignment::Natural, 0,
       {10, 40, 200, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto label = laidOut(c.given, c.text, c.alignment, c.lines);
    EXPECT_NEAR(label->frame().minX(), c.expected.minX(), 1e-9);
    EXPECT_NEAR(label->frame().minY(), c.expected.minY(), 1e-9);
    EXPECT_NEAR(label->frame().width(), c.expected.width(), 1e-9);
    EXPECT_NEAR(label->frame().height(), c.expected.height(), 1e-9);
    label->removeFromSuperview();
  }
}

TEST_F(LabelLayoutTest, ALabelStopsAtAShownNeighbourBesideItButNotAtAHiddenOne) {
  auto dot = std::make_shared<ui::View>(ui::Rect{290, 18, 8, 8});
  container->addSubview(dot);
  auto status = laidOut({240, 12, 50, 20}, "已开启一二");
  EXPECT_EQ(status->frame(), (ui::Rect{240, 12, 50, 20})) << "the dot lies at its right edge";
  dot->setHidden(true);
  status->setText("已开启一二");
  container->layoutIfNeeded();
  EXPECT_EQ(status->frame(), (ui::Rect{240, 12, 80, 20}));

  // A neighbour below stops a multi-line label; one beside it does not.
  auto below = std::make_shared<ui::View>(ui::Rect{0, 60, 320, 40});
  container->addSubview(below);
  auto note = laidOut({10, 10, 100, 20}, "一二三四五六七八九十一二三四五六七八九十一二三四五", ui::TextAlignment::Natural, 0);
  EXPECT_EQ(note->frame(), (ui::Rect{10, 10, 100, 50}));
}

TEST_F(LabelLayoutTest, AFixedLabelOrOneThatShrinksItsFontKeepsItsFrameAndCutsItsText) {
  auto fixed = laidOut({15, 13, 100, 21}, "这是一段很长很长很长的卖家描述");
  fixed->setFixedSize(true);
  container->layoutIfNeeded();
  EXPECT_EQ(fixed->frame(), (ui::Rect{15, 13, 100, 21})) << "set fixed after it grew, it takes its frame back";

  auto shrinking = std::make_shared<ui::Label>(ui::Rect{15, 40, 100, 21});
  shrinking->setAdjustsFontSizeToFitWidth(true);
  shrinking->setText("2026121300107202612130010720261213001");
  container->addSubview(shrinking);
  container->layoutIfNeeded();
  EXPECT_EQ(shrinking->frame(), (ui::Rect{15, 40, 100, 21}));
}

TEST_F(LabelLayoutTest, AShorterTextGivesBackTheGivenFrameAndAFrameSetSinceIsTheGivenOne) {
  // A reused row's label: grown for a long text, back to its own frame for a short one.
  auto label = laidOut({15, 14, 50, 20}, "一二三四五");
  EXPECT_EQ(label->frame().width(), 85);
  label->setText("一二");
  container->layoutIfNeeded();
  EXPECT_EQ(label->frame(), (ui::Rect{15, 14, 50, 20}));

  label->setFrame({30, 14, 40, 20});
  label->setText("一二三");
  container->layoutIfNeeded();
  EXPECT_EQ(label->frame(), (ui::Rect{30, 14, 51, 20}));
  label->setText("一");
  container->layoutIfNeeded();
  EXPECT_EQ(label->frame(), (ui::Rect{30, 14, 40, 20}));
}

}  // namespace

/*
 * Checks a six-digit code field whose content is hidden by a cover view with one dot per digit.
 * The fixture puts the field in a host view inside a key window, and each test calls setType
 * first, because the dots are looked up through the cover. The tests then drive length, frame and
 * taps, and read the result back from the cover and the field.
 */
#include <memory>
#include <vector>

#include "foundation/widgets/TradePassWordTextFeild.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

class CodeFieldTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    host = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
    window->addSubview(host);
    field = std::make_shared<TradePassWordTextFeild>(ui::Rect{20, 100, 240, 40});
    // The field needs its superview before setType, since the cover is expected beside it in the
    // host, not inside it.
    host->addSubview(field);
  }

  // Which of the six dots show, left to right.
  std::vector<bool> shownDots() const {
    std::vector<bool> shown;
    // Tags 201 to 206 run left to right; the lookup is not null-checked, so a cover with all six
    // dots must exist.
    for (long tag = 201; tag <= 206; ++tag) shown.push_back(!field->converView->viewWithTag(tag)->isHidden());
    return shown;
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::View> host;
  std::shared_ptr<TradePassWordTextFeild> field;
};

TEST_F(CodeFieldTest, TheCoverLiesOverTheFieldWithSixDotsInTheMiddleOfEachSixth) {
  field->setType(0);
  auto cover = field->converView;
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->tag(), 199);
  EXPECT_EQ(cover->image()->name(), "TradeTextFeildCoverImage1");
  // Two points wider than the field on every side: 20 - 2 = 18 and 240 + 2 * 2 = 244.
  EXPECT_EQ(cover->frame(), (ui::Rect{18, 98, 244, 44}));
  EXPECT_TRUE(field->clipsToBounds());
  // Above the field, in the field's superview.
  ASSERT_EQ(host->subviews().size(), 2u);
  EXPECT_EQ(host->subviews()[1], cover);
  for (int i = 0; i < 6; ++i) {
    auto dot = cover->viewWithTag(201 + i);
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->isHidden());
    EXPECT_EQ(dot->frame().size, (ui::Size{10, 10}));
    // A sixth is 244 / 6, about 40.67, so the first centre is at about 20.33 and the second at 61.
    EXPECT_DOUBLE_EQ(dot->center().x, 244.0 / 12 + i * 244.0 / 6);
    EXPECT_DOUBLE_EQ(dot->center().y, 24);
    EXPECT_EQ(dot->cornerRadius(), 5);
    EXPECT_EQ(dot->backgroundColor(), ui::Color::blackColor());
  }

  field->setType(1);
  EXPECT_EQ(field->converView->image()->name(), "TradeTextFeildCoverImage2");
  EXPECT_EQ(host->subviews().size(), 2u) << "a second cover replaces the first";
  field->setType(7);
  // An unlisted type still leaves a cover, only without an image.
  EXPECT_FALSE(field->converView->image());
}

TEST_F(CodeFieldTest, TheLengthShowsThatManyDotsAndNeverMoreThanSix) {
  field->setType(0);
  struct Case {
    long long length;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {0, {false, false, false, false, false, false}}, {3, {true, true, true, false, false, false}},
      {1, {true, false, false, false, false, false}},  {6, {true, true, true, true, true, true}},
      {9, {true, true, true, true, true, true}},       {-2, {false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    field->setTextLength(c.length);
    // The length is kept as given, even 9 or -2; only the number of dots is limited.
    EXPECT_EQ(field->textLength(), c.length);
    EXPECT_EQ(shownDots(), c.shown);
  }
}

TEST_F(CodeFieldTest, DotsKeepTheirPlacesWhenTheFieldIsResizedAndTappingTheCoverOpensTheKeyboard) {
  field->setType(0);
  // Tag 204 is the fourth dot, centred at 244 / 12 + 3 * 244 / 6, about 142.33.
  const ui::Point before = field->converView->viewWithTag(204)->center();
  field->setFrame(ui::Rect{0, 100, 320, 60});
  field->setTextLength(4);
  EXPECT_EQ(field->converView->viewWithTag(204)->center(), before);

  EXPECT_FALSE(field->isFirstResponder());
  std::string error;
  ASSERT_TRUE(field->converView->tapAt(ui::Point{5, 5}, &error)) << error;
  EXPECT_TRUE(field->isFirstResponder());
  // The typed digits stay in the field under the cover.
  EXPECT_TRUE(field->typeText("12"));
  EXPECT_EQ(field->text(), "12");
}

}  // namespace
}  // namespace vorn::test

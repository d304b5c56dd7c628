/*
 * Covers small widgets and helpers: star ratings, seller grades, a tappable image, a circle, the
 * popover window, appended label text, image scaling, the user dictionary and the buy bar. Widgets
 * are put into the screen, driven by taps or setters and read back through their fields, recorded
 * drawing operations or the text dump; the helpers are called directly and their results compared.
 * The star and grade tests build on the state left by earlier calls in the same test, so their
 * steps cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WidgetsTest.h"
#include "foundation/widgets/BuyBar.h"
#include "foundation/widgets/CustomCircleView.h"
#include "foundation/widgets/CustomImageView.h"
#include "foundation/widgets/ImageUtility.h"
#include "foundation/widgets/LabelAttributedLable.h"
#include "foundation/widgets/PopoverWindow.h"
#include "foundation/widgets/StarRatingBarView.h"
#include "foundation/widgets/StartGradeView.h"
#include "foundation/widgets/UserUtilityMethod.h"
#include "foundation/widgets/WPPopoverShowView.h"
#include "foundation/widgets/WPPopoverView.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace vorn {
namespace {

class SmallWidgetsTest : public test::WidgetsTest {};

// ---- StarRatingBarView

class Rater : public StarRatingBarViewDelegate {
 public:
  std::vector<double> told;
  // The value is kept as received, not as the bar stores it, which lets a test see the two differ.
  void scroePercentDidChange(StarRatingBarView&, double value) override { told.push_back(value); }
};

TEST_F(SmallWidgetsTest, TappingTheThirdOfFiveStarsGivesWholeStarsOrTheExactFraction) {
  auto stars = std::make_shared<StarRatingBarView>(ui::Rect{20, 100, 100, 20});
  stars->setName("creditStars");
  auto rater = std::make_shared<Rater>();
  stars->delegate = rater;
  view()->addSubview(stars);
  EXPECT_EQ(stars->numberOfStars, 5);
  EXPECT_EQ(stars->scorePercent, 1.0);
  ASSERT_EQ(stars->backgroundStarView->subviews().size(), 5u);
  auto third = std::dynamic_pointer_cast<ui::ImageView>(stars->backgroundStarView->subviews()[2]);
  // Five stars share 100, so the third starts at 2 * 20 = 40.
  EXPECT_EQ(third->frame(), (ui::Rect{40, 0, 20, 20}));
  EXPECT_EQ(third->image()->name(), "b27_icon_star_gray");
  EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(stars->foregroundStarView->subviews()[2])->image()->name(),
            "b27_icon_star_yellow");
  EXPECT_EQ(stars->subviews().back(), stars->foregroundStarView) << "filled stars over the empty ones";

  ASSERT_TRUE(stars->tapAt({45, 10}));
  // x = 45 of 100 is 2.25 stars; whole stars round up to 3, and 3 / 5 = 0.6.
  EXPECT_DOUBLE_EQ(stars->scorePercent, 0.6);
  runPending();
  // The score shows as the width of the upper row of stars, 0.6 * 100 = 60, read after
  // runPending() has done the waiting work.
  EXPECT_DOUBLE_EQ(stars->foregroundStarView->frame().width(), 60);
  EXPECT_NE(shown().find("    StarRatingBarView creditStars score 0.6 stars 5\n"), std::string::npos) << shown();

  stars->allowIncompleteStar = true;
  ASSERT_TRUE(stars->tapAt({45, 10}));
  // With incomplete stars allowed the place of the tap counts as it is: 45 / 100.
  EXPECT_DOUBLE_EQ(stars->scorePercent, 0.45);
  ASSERT_EQ(rater->told.size(), 2u);
  EXPECT_DOUBLE_EQ(rater->told[1], 0.45);

  // The same value again tells nobody.
  ASSERT_TRUE(stars->tapAt({45, 10}));
  EXPECT_EQ(rater->told.size(), 2u);
}

TEST_F(SmallWidgetsTest, TheScoreIsClampedTheDelegateHearsTheValueGivenAndTheFillCanBeAnimated) {
  auto stars = std::make_shared<StarRatingBarView>(ui::Rect{0, 0, 150, 30}, 3);
  auto rater = std::make_shared<Rater>();
  stars->delegate = rater;
  view()->addSubview(stars);
  stars->setScorePercent(0.5);
  stars->setScorePercent(1.5);
  EXPECT_EQ(stars->scorePercent, 1.0);
  stars->setScorePercent(-2);
  EXPECT_EQ(stars->scorePercent, 0.0);
  // The delegate gets the raw argument while scorePercent holds it clamped to 0 to 1, so a
  // listener has to expect values such as 1.5 and -2.
  EXPECT_EQ(rater->told, (std::vector<double>{0.5, 1.5, -2}));

  stars->hasAnimation = true;
  ui::Animations::clearLog();
  stars->setScorePercent(2.0 / 3);
  runPending();
  ASSERT_FALSE(ui::Animations::log().empty());
  EXPECT_EQ(ui::Animations::log().back().duration, 0.2);
  // Two thirds of the width of 150 is 100, or two of the three stars.
  EXPECT_DOUBLE_EQ(stars->foregroundStarView->frame().width(), 100);

  auto plain = std::make_shared<StarRatingBarView>();
  EXPECT_FALSE(plain->foregroundStarView) << "plain init builds nothing";
  // Without a frame the views are first built here, with the default of five stars.
  plain->awakeFromNib();
  EXPECT_EQ(plain->numberOfStars, 5);
  ASSERT_TRUE(plain->foregroundStarView);
}

// ---- StartGradeView

TEST_F(SmallWidgetsTest, AGradeFillsItsIconsFromTheRightAndAnUnknownGradeChangesNothing) {
  auto grade = std::make_shared<StartGradeView>(ui::Rect{100, 200, 118, 22});
  grade->setName("sellerGrade");
  view()->addSubview(grade);
  for (long i = 0; i < 5; ++i) {
    auto place = std::dynamic_pointer_cast<ui::ImageView>(grade->viewWithTag(101 + i));
    ASSERT_TRUE(place);
    // Places are 22 wide with a gap of 2, so the fifth ends at 4 * 24 + 22 = 118, the width of the
    // view.
    EXPECT_EQ(place->frame(), (ui::Rect{24.0 * static_cast<double>(i), 0, 22, 22}));
    EXPECT_FALSE(place->image());
  }

  struct Case {
    long long level;
    long long status;
    long long count;
    const char* shown;
  };
  // The rows depend on their order. 13 gives status 2 and count 3, 21 gives status 3 and count 1:
  // the tens choose the icon and the rest is the count. 7 and 0 are no known grades, so their rows
  // expect what 13 and 21 left behind.
  const Case cases[] = {
      {13, 2, 3, "[- - zuan zuan zuan]"}, {7, 2, 3, "[- - zuan zuan zuan]"}, {5, 1, 5, "[xing xing xing xing xing]"},
      {21, 3, 1, "[- - - - guan]"},       {0, 3, 1, "[- - - - guan]"},       {25, 3, 5, "[guan guan guan guan guan]"},
      {11, 2, 1, "[- - - - zuan]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    grade->setStarGradeLevel(c.level);
    // The given level is stored even when it is unknown; status, count and icons then keep their
    // old values.
    EXPECT_EQ(grade->starGradeLevel, c.level);
    EXPECT_EQ(grade->startStatus, c.status);
    EXPECT_EQ(grade->startLevel, c.count);
    EXPECT_NE(shown().find(std::string("    StartGradeView sellerGrade ") + c.shown + "\n"), std::string::npos)
        << shown();
  }
}

// ---- CustomImageView and CustomCircleView

class RowOwner : public ui::View {
 public:
  int taps = 0;
  CustomImageView* sender = nullptr;
  void imageTapped(CustomImageView& view) {
    ++taps;
    sender = &view;
  }
};

TEST_F(SmallWidgetsTest, ATappableImageCallsItsTargetOnlyOnceOneIsSetAndWhileItIsThere) {
  auto image = std::make_shared<CustomImageView>(ui::Rect{10, 300, 60, 60});
  image->setName("goodsImage");
  image->setImage(ui::Image::imageNamed("goods"));
  view()->addSubview(image);
  auto owner = std::make_shared<RowOwner>();

  // Target and action put in place without addTarget: touches stay off, the tap goes past it.
  image->target = owner.get();
  image->action = [&](CustomImageView& v) { owner->imageTapped(v); };
  ASSERT_TRUE(ui::Driver::tap("goodsImage"));
  EXPECT_EQ(owner->taps, 0);
  EXPECT_FALSE(image->canReceiveTouches());
  image->addTarget(nullptr, nullptr);
  ASSERT_TRUE(ui::Driver::tap("goodsImage")) << "a target that does not answer: the tap is ignored";
  image->addTarget(owner.get(), &RowOwner::imageTapped);
  ASSERT_TRUE(ui::Driver::tap("goodsImage"));
  EXPECT_EQ(owner->taps, 1);
  EXPECT_EQ(owner->sender, image.get());

  image->awakeFromNib();
  // A second recogniser would make one tap call the target twice; the count below goes from 1 to
  // 2.
  EXPECT_EQ(image->gestureRecognizers().size(), 1u);
  ASSERT_TRUE(ui::Driver::tap("goodsImage"));
  EXPECT_EQ(owner->taps, 2);

  owner.reset();
  // addTarget() was given a bare pointer, so the image must notice by itself that the owner is
  // destroyed; calling through it would use freed memory.
  EXPECT_TRUE(ui::Driver::tap("goodsImage")) << "a target that is gone is not called";
  EXPECT_NE(shown().find("    ImageView goodsImage image \"goods\"\n"), std::string::npos) << shown();
}

TEST_F(SmallWidgetsTest, TheCircleIsAThinRedRingAsWideAsTheView) {
  auto circle = std::make_shared<CustomCircleView>(ui::Rect{0, 0, 40, 40});
  view()->addSubview(circle);
  circle->displayIfNeeded();
  EXPECT_EQ(circle->backgroundColor(), ui::Color::clearColor());
  ASSERT_EQ(circle->drawing().ops().size(), 1u);
  const auto& op = circle->drawing().ops()[0];
  EXPECT_EQ(op.kind, "strokeEllipse");
  // Inset by 1 on all sides: 40 - 2 = 38, which keeps the 1 wide line inside the view.
  EXPECT_EQ(op.rect, (ui::Rect{1, 1, 38, 38}));
  EXPECT_EQ(op.lineWidth, 1);
  EXPECT_EQ(op.color, ui::Color::redColor());
}

// ---- Popover

TEST_F(SmallWidgetsTest, APopoverPointsAtItsAnchorInItsOwnWindowAndATapAnywhereClosesIt) {
  auto bar = std::make_shared<ui::View>(ui::Rect{0, 64, 320, 44});
  view()->addSubview(bar);
  auto anchor = std::make_shared<ui::Button>(ui::Rect{200, 0, 100, 44});
  anchor->setName("moreButton");
  anchor->setTitle("更多");
  bar->addSubview(anchor);
  auto content = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 30});
  content->setName("popoverText");
  content->setText("分享给好友");

  ui::Animations::clearLog();
  WPPopoverView::presentPopoverInView(anchor, content, true);
  // Presenting makes the popover the key window, which is how the test gets hold of it; the shared
  // pointer keeps it for the checks after closing.
  auto popover = std::dynamic_pointer_cast<PopoverWindow>(ui::Window::keyWindow());
  ASSERT_TRUE(popover);
  EXPECT_EQ(popover->windowLevel(), ui::kWindowLevelAlert);
  EXPECT_EQ(popover->superview(), window);
  auto bubble = std::dynamic_pointer_cast<WPPopoverShowView>(popover->subviews().front());
  ASSERT_TRUE(bubble);
  // The anchor's frame is relative to the bar, so the top is 64 + 44 / 2 = 86 on the window. The
  // size is the content's 100 by 30 plus 10 and 40.
  EXPECT_EQ(bubble->frame(), (ui::Rect{200, 86, 110, 70})) << "under the anchor's middle, where it is on the window";
  // With the anchor point in the middle of the top edge, scaling leaves that edge in place and the
  // bubble grows downwards.
  EXPECT_EQ(bubble->layer().anchorPoint(), (ui::Point{0.5, 0}));
  EXPECT_EQ(content->superview(), bubble);
  EXPECT_EQ(content->center(), (ui::Point{55, 35}));
  EXPECT_TRUE(bubble->transform().isIdentity()) << "grown to full size";
  ASSERT_FALSE(ui::Animations::log().empty());
  EXPECT_EQ(ui::Animations::log().back().duration, 0.3);
  EXPECT_EQ(ui::Animations::log().back().options, ui::AnimationOption::CurveEaseOut);

  bubble->displayIfNeeded();
  const auto& ops = bubble->drawing().ops();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, "fillRoundedRect");
  // The body starts at 14, leaving the strip above it to the arrow: 70 - 14 = 56.
  EXPECT_EQ(ops[0].rect, (ui::Rect{0, 14, 110, 56}));
  EXPECT_EQ(ops[0].color, ui::Color::rgba(0, 0, 0, 0.8));
  // The arrow's three points: its base lies on the body's top edge at y = 14 and its tip at y = 4.
  EXPECT_EQ(ops[1].text, "20,14 30,4 40,14");

  const auto text = shown();
  EXPECT_NE(text.find("screen: ViewController\n"), std::string::npos) << "the screen under it still shows";
  EXPECT_NE(text.find("over: PopoverWindow\n"
                      "  WPPopoverShowView\n"
                      "    Label popoverText \"分享给好友\"\n"),
            std::string::npos)
      << text;

  // A tap on the popover's text goes through to its window, which closes.
  ASSERT_TRUE(ui::Driver::tap("popoverText"));
  EXPECT_TRUE(popover->isHidden());
  EXPECT_EQ(popover->superview(), nullptr);
  EXPECT_TRUE(popover->subviews().empty());
  // Closing has to hand the key window back, or the screen below would stay without it.
  EXPECT_EQ(ui::Window::keyWindow(), window);
  EXPECT_EQ(shown().find("PopoverWindow"), std::string::npos);
}

TEST_F(SmallWidgetsTest, DismissClosesTheShownPopoverAndOtherwiseDoesNothing) {
  WPPopoverView::dismiss();
  EXPECT_EQ(ui::Window::keyWindow(), window);

  auto anchor = std::make_shared<ui::View>(ui::Rect{10, 10, 40, 40});
  view()->addSubview(anchor);
  WPPopoverView::presentPopoverInView(anchor, std::make_shared<ui::View>(ui::Rect{0, 0, 50, 50}), false);
  auto popover = ui::Window::keyWindow();
  // Makes sure a popover was really shown, so that the checks after dismiss() mean something.
  ASSERT_NE(popover, window);
  WPPopoverView::dismiss();
  EXPECT_EQ(ui::Window::keyWindow(), window);
  EXPECT_TRUE(popover->isHidden());
  EXPECT_EQ(popover->superview(), nullptr);

  // Another key window (a lock screen, say) is left alone.
  auto lock = std::make_shared<ui::Window>();
  lock->setWindowLevel(ui::kWindowLevelStatusBar);
  lock->makeKeyAndVisible();
  WPPopoverView::dismiss();
  EXPECT_FALSE(lock->isHidden());
  EXPECT_EQ(ui::Window::keyWindow(), lock);
}

// ---- Categories

TEST_F(SmallWidgetsTest, AppendedTextKeepsWhatTheLabelHadAndTakesItsOwnColour) {
  auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 300, 20});
  label->setName("unlockTip");
  label->setText("剩余");
  LabelAttributedLable::appendText(*label, "3", ui::Color::rgb255(255, 102, 0));
  LabelAttributedLable::appendText(*label, "次", ui::Color::blackColor());
  EXPECT_EQ(label->text(), "剩余3次");
  // The label's first text is piece 0, so the two appended ones are pieces 1 and 2.
  const auto& pieces = label->attributedText().pieces();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].text, "3");
  EXPECT_EQ(pieces[1].font, ui::Font::systemFontOfSize(14));
  EXPECT_EQ(pieces[1].color, ui::Color::rgb255(255, 102, 0));
  view()->addSubview(label);
  EXPECT_NE(shown().find("Label unlockTip \"剩余3次\""), std::string::npos);
}

TEST_F(SmallWidgetsTest, AScaledImageIsANewImageOfTheScaledSizeAtScaleOne) {
  auto image = ui::Image::imageNamed("avatar")->withSize({40, 30}, 2);
  auto scaled = ImageUtility::scaleImage(image, 1.5);
  ASSERT_TRUE(scaled);
  EXPECT_NE(scaled, image);
  EXPECT_EQ(scaled->size(), (ui::Size{60, 45}));
  // The factor applies to the size, 40 * 1.5 = 60 and 30 * 1.5 = 45, while the source's scale of 2
  // is not carried over.
  EXPECT_EQ(scaled->scale(), 1);
  EXPECT_EQ(image->size(), (ui::Size{40, 30}));
  EXPECT_FALSE(ImageUtility::scaleImage(nullptr, 2));
}

TEST_F(SmallWidgetsTest, TheUserDictionaryHasTheFourKeysAndTheImageOnlyWhenGiven) {
  auto dict = UserUtilityMethod::transformWithUserId("10086", "小明", "tok", "2015-06-01 12:00:00", platform::Value());
  EXPECT_EQ(
      dict.json(),
      (nlohmann::json{
          {"userId", "10086"}, {"userName", "小明"}, {"userToken", "tok"}, {"loginDate", "2015-06-01 12:00:00"}}));
  auto withImage = UserUtilityMethod::transformWithUserId(10086, "小明", "tok", 1433131200, "avatar.png");
  EXPECT_EQ(withImage["userImage"], platform::Value("avatar.png"));
  EXPECT_EQ(withImage["userId"], platform::Value(10086)) << "kept as given";
  auto missing = UserUtilityMethod::transformWithUserId(platform::Value(), "小明", platform::Value::null(),
                                                        platform::Value(), platform::Value::null());
  // For the four keys an unset Value() leaves the key out and Value::null() is kept as JSON null.
  // The image differs: null leaves it out too.
  EXPECT_EQ(missing.json(), (nlohmann::json{{"userName", "小明"}, {"userToken", nullptr}}));
}

// ---- BuyBar

TEST_F(SmallWidgetsTest, TheBuyBarShowsTheTotalBesideAButtonAtTheRightEdge) {
  auto bar = BuyBar::make(400, 320, 48);
  bar.total->setText("¥12.50");
  int taps = 0;
  bar.buy->addTarget([&taps](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
  view()->addSubview(bar.view);
  EXPECT_EQ(bar.view->frame(), ui::Rect(0, 400, 320, 48));
  // Frame within the bar: 320 - 120 = 200 puts the button at the right edge, at the bar's full
  // height.
  EXPECT_EQ(bar.buy->frame(), ui::Rect(200, 0, 120, 48));
  const std::string screen = shown();
  EXPECT_NE(screen.find("合计："), std::string::npos) << screen;
  EXPECT_NE(screen.find("¥12.50"), std::string::npos) << screen;
  EXPECT_NE(screen.find("立即购买"), std::string::npos) << screen;
  // make() gives the button this name; the test sets none.
  ASSERT_TRUE(ui::Driver::tap("buyButton"));
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace vorn

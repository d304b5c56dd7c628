/*
 * Checks four shared widgets through the screen tree, the text dump and simulated touches: a cover
 * for failed loads, an action button, a bar of titles and a loading indicator. Delegates here
 * count or collect what they are told, so a test can show both that a call came and that none did.
 * Animations set their end values at once and are noted in a log, while removal after a fade waits
 * for the test clock; tests that read the log clear it first.
 */
#include <gtest/gtest.h>

#include "WidgetsTest.h"
#include "foundation/widgets/BaseButton.h"
#include "foundation/widgets/LoadFailedView.h"
#include "foundation/widgets/ScrollTitleView.h"
#include "foundation/widgets/XWAnimationIndicator.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

namespace vorn {
namespace {

class SharedWidgetsTest : public test::WidgetsTest {};

// ---- LoadFailedView

class Reloader : public LoadFailedViewDelegate {
 public:
  int loads = 0;
  void touchViewLoadDataAgain() override { ++loads; }
};

TEST_F(SharedWidgetsTest, TheFailureCoverHidesItsContentUntilALoadFailsAndATouchLoadsAgain) {
  // The cover is the last top-level object of the nib; the cast gives null if that is another kind
  // of view, which the assertion catches before use.
  auto cover = std::dynamic_pointer_cast<LoadFailedView>(ui::Nib::loadNibNamed("LoadFailedView", screen).back());
  ASSERT_TRUE(cover);
  auto reloader = std::make_shared<Reloader>();
  cover->delegate = reloader;
  cover->setName("loadFailView");
  cover->setFrame(view()->bounds());
  // Hides the children and leaves the cover itself in place, so isHidden() stays false while the
  // dump has no statusTitle.
  cover->setSubViewHidden(true);
  view()->addSubview(cover);
  EXPECT_NE(shown().find("    LoadFailedView loadFailView\n"), std::string::npos);
  EXPECT_EQ(shown().find("statusTitle"), std::string::npos) << "content hidden while loading";
  EXPECT_FALSE(cover->isHidden());

  // The load failed: the screen shows the content with its text.
  cover->setSubViewHidden(false);
  // statusTitle is a weak reference; the cover's own view tree keeps the label alive, so lock()
  // succeeds here.
  cover->statusTitle.lock()->setText("网络不给力，请点击屏幕重试");
  EXPECT_TRUE(cover->subViewHidden == false);
  EXPECT_NE(shown().find("    LoadFailedView loadFailView\n"
                         "      ImageView failedImage image \"load_failed\"\n"
                         "      Label statusTitle \"网络不给力，请点击屏幕重试\"\n"),
            std::string::npos)
      << shown();

  // A touch anywhere on it, on the label too, asks for the load again, and goes no further.
  int screenTouches = 0;
  struct Catcher : ui::View {
    int* count;
    explicit Catcher(int* c) : count(c) {}
    void touchesBegan(const std::vector<ui::Touch>&) override { ++*count; }
  };
  auto below = std::make_shared<Catcher>(&screenTouches);
  below->setFrame(view()->bounds());
  // The catcher has to be the cover's parent: a touch that the cover passed on would climb to it
  // and be counted.
  below->addSubview(cover);
  view()->addSubview(below);
  ASSERT_TRUE(ui::Driver::tap("loadFailView"));
  ASSERT_TRUE(cover->tapAt(cover->statusTitle.lock()->center()));
  // One load for the touch on the cover and one for the touch on the label inside it.
  EXPECT_EQ(reloader->loads, 2);
  EXPECT_EQ(screenTouches, 0);

  reloader.reset();
  EXPECT_TRUE(cover->tap()) << "no delegate: nothing to tell";
}

// ---- BaseButton

TEST_F(SharedWidgetsTest, TheActionButtonIsOrangeGreyWhenDisabledAndADisabledOneTakesNoTouch) {
  auto button = std::make_shared<BaseButton>(ui::Rect{20, 300, 280, 44});
  button->setName("loginButton");
  button->setTitle("登录");
  int taps = 0;
  button->addTarget([&](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
  view()->addSubview(button);
  EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(255, 102, 0));
  EXPECT_EQ(button->currentTitleColor(), ui::Color::whiteColor());
  EXPECT_EQ(button->cornerRadius(), 4);
  EXPECT_TRUE(button->clipsToBounds());

  button->setButtonEnable(false);
  EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(154, 154, 154));
  EXPECT_NE(shown().find("    Button loginButton \"登录\" disabled\n"), std::string::npos) << shown();
  // tap() reports false because the disabled button does not take the touch, and the count stays
  // at 0.
  EXPECT_FALSE(ui::Driver::tap("loginButton"));
  EXPECT_EQ(taps, 0);

  button->setButtonEnable(true);
  EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(255, 102, 0));
  // The driver finds the button by its title here, and by its name above.
  ASSERT_TRUE(ui::Driver::tap("登录"));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(255, 102, 0)) << "pressing keeps it orange";
  ASSERT_TRUE(button->touchUpOutside());
  EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(255, 102, 0));

  // The four-colour setter changes nothing; waking from a nib configures again without doubling.
  button->setBackgroundColor(ui::Color::blueColor(), ui::Color::redColor(), ui::Color::greenColor(),
                             ui::Color::blackColor());
  EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(255, 102, 0));
  button->awakeFromNib();
  // allControlEvents() is a bit mask; the AND leaves the press event alone, whichever others are
  // registered.
  EXPECT_EQ(button->allControlEvents() & ui::ControlEvent::TouchDown, ui::ControlEvent::TouchDown);
  ASSERT_TRUE(button->tap());
  // The count is exact: the release outside added nothing, and the second awakeFromNib() did not
  // make one tap count twice.
  EXPECT_EQ(taps, 2);
}

// ---- ScrollTitleView

class TitleOwner : public ScrollTitleViewDelegate {
 public:
  std::vector<long long> pressed;
  void scrollTitleViewDidSeletedIndex(long long index) override { pressed.push_back(index); }
};

TEST_F(SharedWidgetsTest, FourTitlesShareTheScreenAndAPressSlidesTheUnderlineAndTellsTheOwner) {
  auto bar = std::make_shared<ScrollTitleView>(ui::Rect{0, 64, 320, 40});
  bar->setName("titleView");
  auto owner = std::make_shared<TitleOwner>();
  bar->delegate = owner;
  view()->addSubview(bar);
  bar->configUIWithModuleArray({"全部", "待付款", "待发货", "已完成"});

  for (long i = 0; i < 4; ++i) {
    auto button = std::dynamic_pointer_cast<ui::Button>(bar->viewWithTag(101 + i));
    ASSERT_TRUE(button);
    // Four titles share 320, so each is 80 wide; the height is 40 less the 2 of the underline.
    EXPECT_EQ(button->frame(), (ui::Rect{80.0 * static_cast<double>(i), 0, 80, 38}));
    EXPECT_FALSE(button->isSelected()) << "nothing chosen before setType or a press";
  }
  EXPECT_EQ(bar->lineLabel->frame(), (ui::Rect{0, 38, 80, 2}));
  EXPECT_EQ(bar->lineLabel->backgroundColor(), ui::Color::rgb255(255, 102, 0));

  // setType chooses at once and tells nobody.
  bar->setType(1);
  EXPECT_EQ(bar->seletedBtn.lock()->tag(), 102);
  // The middle of place 1: 80 + 80 / 2 = 120. setType() takes the zero-based index, while the
  // button's tag is 101 + 1.
  EXPECT_EQ(bar->lineLabel->center().x, 120);
  EXPECT_TRUE(owner->pressed.empty());

  ui::Animations::clearLog();
  ASSERT_TRUE(ui::Driver::tap("待发货"));
  EXPECT_EQ(owner->pressed, (std::vector<long long>{2}));
  // Place 2 has its middle at 2 * 80 + 40 = 200. The new position is readable at once, although
  // the slide lasts 0.2.
  EXPECT_EQ(bar->lineLabel->center().x, 200);
  ASSERT_FALSE(ui::Animations::log().empty());
  EXPECT_EQ(ui::Animations::log().back().duration, 0.2);
  EXPECT_EQ(bar->seletedBtn.lock()->tag(), 103);
  // One title is chosen at a time, so the press has to clear the choice made by setType().
  EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(bar->viewWithTag(102))->isSelected());
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(bar->viewWithTag(103))->currentTitleColor(),
            ui::Color::rgb255(255, 102, 0));
  EXPECT_NE(shown().find("    ScrollTitleView titleView\n"
                         "      Button \"全部\" tag=101\n"
                         "      Button \"待付款\" tag=102\n"
                         "      Button \"待发货\" tag=103 selected\n"
                         "      Button \"已完成\" tag=104\n"),
            std::string::npos)
      << shown();

  // Without a delegate a press still chooses.
  owner.reset();
  ASSERT_TRUE(ui::Driver::tap("全部"));
  EXPECT_EQ(bar->seletedBtn.lock()->tag(), 101);
}

TEST_F(SharedWidgetsTest, ATitleBarWithoutTitlesHasNoPlaces) {
  auto bar = std::make_shared<ScrollTitleView>(ui::Rect{0, 0, 320, 40});
  // With no titles there is no width to share out: the underline gets width 0, and setType(0)
  // finds no button and leaves the choice empty.
  bar->configUIWithModuleArray({});
  EXPECT_EQ(bar->lineLabel->frame().width(), 0);
  bar->setType(0);
  EXPECT_TRUE(bar->seletedBtn.expired());
}

// ---- XWAnimationIndicator

TEST_F(SharedWidgetsTest, TheLoadingIndicatorPlaysItsFortyFramesOnceAViewAndStopsOnRequest) {
  auto holder = std::make_shared<ui::View>(ui::Rect{0, 64, 320, 400});
  holder->setName("listArea");
  view()->addSubview(holder);
  XWAnimationIndicator::showAnimationIndicatorToView(holder);
  XWAnimationIndicator::showAnimationIndicatorToView(holder);
  ASSERT_EQ(holder->subviews().size(), 1u) << "one indicator a view";
  auto indicator = std::dynamic_pointer_cast<XWAnimationIndicator>(holder->subviews().front());
  ASSERT_TRUE(indicator);
  EXPECT_EQ(indicator->frame(), holder->bounds());
  EXPECT_EQ(indicator->imageView->animationImages().size(), 40u) << "every frame is in the bundle";
  EXPECT_EQ(indicator->imageView->animationImages()[39]->size(), (ui::Size{75, 100}));
  EXPECT_EQ(indicator->imageView->animationDuration(), 1.1);
  EXPECT_EQ(indicator->imageView->animationRepeatCount(), 0) << "endless";
  EXPECT_TRUE(indicator->repeate);
  // The middle of the 320 by 400 holder is (160, 200): the label sits there and the pictures 65
  // above it, at 135.
  EXPECT_EQ(indicator->imageView->center(), (ui::Point{160, 135}));
  EXPECT_EQ(indicator->infoLabel->center(), (ui::Point{160, 200}));
  EXPECT_EQ(indicator->infoLabel->font(), ui::Font::fontWithName("ChalkboardSE-Bold", 14));
  EXPECT_NE(shown().find("    View listArea\n"
                         "      XWAnimationIndicator\n"
                         "        ImageView animating\n"
                         "        Label \"加载中...\"\n"),
            std::string::npos)
      << shown();

  // A run of one cycle stops by itself on the clock.
  indicator->setLoadText(std::nullopt);
  // No text given keeps the one already set.
  EXPECT_EQ(indicator->loadText, "加载中...");
  indicator->repeate = false;
  indicator->setLoadText(std::string("刷新中"));
  // repeate is cleared before doAnimation(), which starts the run: a cycle lasts 1.1, so it still
  // plays at 1.0 and has ended at 1.2.
  indicator->doAnimation();
  EXPECT_EQ(indicator->infoLabel->text(), "刷新中");
  clock().advance(1.0);
  runPending();
  EXPECT_TRUE(indicator->imageView->isAnimating());
  clock().advance(0.2);
  runPending();
  EXPECT_FALSE(indicator->imageView->isAnimating());

  XWAnimationIndicator::removeAnimationFrom(holder);
  EXPECT_TRUE(holder->subviews().empty());
}

TEST_F(SharedWidgetsTest, StoppingWithATextFadesTheIndicatorOutOrLeavesItWithTheText) {
  auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
  view()->addSubview(holder);
  XWAnimationIndicator::showAnimationIndicatorToView(holder);
  auto indicator = std::dynamic_pointer_cast<XWAnimationIndicator>(holder->subviews().front());

  indicator->stopAnimationWithLoadText("加载失败", false);
  EXPECT_EQ(indicator->infoLabel->text(), "加载失败");
  // Letting queued work run shows that no removal was waiting.
  runPending();
  EXPECT_EQ(indicator->superview(), holder) << "stays with the text";
  EXPECT_NE(shown().find("Label \"加载失败\""), std::string::npos);

  ui::Animations::clearLog();
  indicator->stopAnimationWithLoadText("加载完成", true);
  // The end value is set at once, but the view leaves its holder on the clock: still there at 0.5,
  // gone at 1.0.
  EXPECT_EQ(indicator->alpha(), 0);
  EXPECT_EQ(ui::Animations::log().back().duration, 1.0);
  EXPECT_EQ(indicator->superview(), holder) << "leaves when the fade ends";
  clock().advance(0.5);
  EXPECT_EQ(indicator->superview(), holder);
  EXPECT_NE(shown().find("Label \"加载完成\""), std::string::npos) << "half faded";
  clock().advance(0.5);
  EXPECT_EQ(indicator->superview(), nullptr);
}

}  // namespace
}  // namespace vorn

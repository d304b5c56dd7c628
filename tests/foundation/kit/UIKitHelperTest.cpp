/*
 * Checks the shared interface helpers by calling them and reading back what they leave on views,
 * navigation items and platform-wide registries. A typical test sets up a small view, item or key
 * window, makes one call, then inspects the object it returned or looks up the one it installed,
 * such as the current toast or the overlay on a view. Timed effects run on the fixture's clock: a
 * test advances it and then runs pending work. The alert stack, current toast, bundle path and
 * scene registry are reached through static calls, which is why some tests put them back before
 * they end.
 */
#include <filesystem>
#include <fstream>

#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Bundle.h"
#include "platform/core/SystemSound.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

// Adds nothing to AppTest; the clock, the home folder and runPending come from there, and the name
// groups the tests.
class UIKitHelperTest : public AppTest {};

TEST_F(UIKitHelperTest, ColourFromHexText) {
  struct Case {
    const char* text;
    ui::Color color;
  };
  // The six digits are three pairs: ff is 255, 66 is 6 * 16 + 6 = 102, and 00 is 0.
  const ui::Color orange = ui::Color::rgb255(255, 102, 0);
  // Whitespace around the text and one prefix, # or 0x in either case, come off first; then
  // exactly six characters must be left. 12345 leaves five and #FF66001 leaves seven, so both give
  // the clear colour instead of an error. The length decides, not the digits: GG6600 passes, and
  // its first pair reads as 0.
  const Case cases[] = {
      {"#ff6600", orange},
      {" 0XFF6600\n", orange},
      {"FF6600", orange},
      {"0xff6600", orange},
      {"0X0000FF", ui::Color::rgb255(0, 0, 255)},
      {"#0XFF6600", ui::Color::clearColor()},  // no leading 0X; eight characters after the #
      {"#FFF", ui::Color::clearColor()},
      {"12345", ui::Color::clearColor()},
      {"", ui::Color::clearColor()},
      {"#FF66001", ui::Color::clearColor()},
      {"GG6600", ui::Color::rgb255(0, 102, 0)},  // a pair read as far as it is hex
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UIKitHelper::colorWithHexString(c.text), c.color);
  }
}

// Start swaps the item's title for a title view with a spinner and a label. End undoes that and
// sets the new title, but just when the item's title view is the one that start made.
TEST_F(UIKitHelperTest, TitleSpinnerStartsAndEnds) {
  auto item = std::make_shared<ui::NavigationItem>("订单");
  // Never started: the title stays.
  UIKitHelper::navigationItemTitleActivityEndActionWith(item, "完成");
  EXPECT_EQ(item->title(), "订单");

  UIKitHelper::NavigationItemTitleActivityStartActionWith(item, "加载中");
  EXPECT_EQ(item->title(), "");
  auto titleView = item->titleView();
  ASSERT_TRUE(titleView);
  // The two parts fill the 120 points of width: the spinner takes 0 to 30, a gap of 5 follows, and
  // the label runs from 35 for 85, which ends at 120.
  EXPECT_EQ(titleView->frame(), (ui::Rect{0, 0, 120, 44}));
  // The tag 1001 is how the spinner is found inside the title view, so it must match the tag the
  // helper gives it. The cast gives null for a missing view and for one of another type, and the
  // next line catches both.
  auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(titleView->viewWithTag(1001));
  ASSERT_TRUE(spinner);
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_EQ(spinner->style(), ui::ActivityIndicatorStyle::Gray);
  EXPECT_EQ(spinner->frame(), (ui::Rect{0, 5, 30, 30}));
  // A fatal check, because the index 1 below would read past the end of a shorter list.
  ASSERT_EQ(titleView->subviews().size(), 2u);
  auto label = std::dynamic_pointer_cast<ui::Label>(titleView->subviews()[1]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "加载中");
  EXPECT_EQ(label->frame(), (ui::Rect{35, 5, 85, 30}));
  EXPECT_EQ(label->font(), ui::Font::boldSystemFontOfSize(18));
  EXPECT_EQ(label->textColor(), ui::Color::blackColor());

  UIKitHelper::navigationItemTitleActivityEndActionWith(item, "订单详情");
  // The test's own pointer keeps the spinner alive after the title view is dropped, so its stopped
  // state can still be read.
  EXPECT_FALSE(spinner->isAnimating());
  EXPECT_FALSE(item->titleView());
  EXPECT_EQ(item->title(), "订单详情");

  // A title view of someone else's is left alone.
  auto own = std::make_shared<ui::View>();
  item->setTitleView(own);
  UIKitHelper::navigationItemTitleActivityEndActionWith(item, "x");
  EXPECT_EQ(item->titleView(), own);
  // The refused call must not set the title either, so x does not appear.
  EXPECT_EQ(item->title(), "订单详情");
}

TEST_F(UIKitHelperTest, StoryboardGettersNameTheRegistries) {
  struct Case {
    // A plain function pointer is enough, because the getters are static and take no arguments.
    std::shared_ptr<ui::Storyboard> (*getter)();
    const char* name;
  };
  const Case cases[] = {{&UIKitHelper::getMainStoryBoard, "Main"},
                        {&UIKitHelper::getMessageStoryBoard, "Messages"},
                        {&UIKitHelper::getOrderStoryBoard, "Order"},
                        {&UIKitHelper::getMyVornStoryBoard, "MyVorn"},
                        {&UIKitHelper::getLoginAndSignStoryBoard, "LoginAndSign"},
                        {&UIKitHelper::getSearchStoryBoard, "Search"},
                        {&UIKitHelper::getNewsStoryBoard, "News"}};
  for (const auto& c : cases) EXPECT_EQ(c.getter()->name(), c.name);

  // A scene added to the registry under Order must be reachable through the getter's storyboard,
  // which ties the getter to the registry by more than its name.
  ui::Storyboard::registerPlaceholderScene("Order", "helperTestScene", "OrderDetailViewController");
  auto scene = UIKitHelper::getOrderStoryBoard()->instantiateViewControllerWithIdentifier("helperTestScene");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->className(), "OrderDetailViewController");
  EXPECT_EQ(scene->storyboardName(), "Order");
  // The registry is static and outlasts the test, so the scene is taken out again.
  ui::Storyboard::unregisterScene("Order", "helperTestScene");
}

TEST_F(UIKitHelperTest, AlertsWithTheOneButton) {
  auto window = ui::Window::makeKeyWindowWithRoot(std::make_shared<ui::ViewController>());
  UIKitHelper::showAlertView("请先登录");
  auto shown = ui::AlertStack::shown();
  ASSERT_EQ(shown.size(), 1u);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(shown[0]);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "");
  EXPECT_EQ(alert->message(), "请先登录");
  EXPECT_FALSE(alert->delegate());
  ASSERT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  // Answers with the button of that title. The pending work runs before the next alert, or the
  // first could still be counted when the stack is expected to hold one.
  EXPECT_TRUE(ui::AlertStack::answer("确定"));
  runPending();

  UIKitHelper::showAlertViewWithTitle("提示", "已保存");
  shown = ui::AlertStack::shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->title(), "提示");
}

TEST_F(UIKitHelperTest, ToastOverTheNavigationBarForOneSecond) {
  auto window = ui::Window::makeKeyWindowWithRoot(std::make_shared<ui::ViewController>());
  // Counted rather than flagged, so a callback that ran twice would fail the checks for 1.
  int appeared = 0, completed = 0;
  UIKitHelper::showTopToastWithTitle("订单已提交", "", [&] { ++appeared; }, [&] { ++completed; });
  auto toast = ui::Toast::current();
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text, "订单已提交");
  EXPECT_EQ(toast->subtitleText, "");  // the title only
  EXPECT_EQ(toast->kind, ui::ToastKind::NavigationBar);
  EXPECT_EQ(toast->presentation, ui::ToastPresentation::Cover);
  EXPECT_FALSE(toast->underStatusBar);
  EXPECT_EQ(toast->textAlignment, ui::TextAlignment::Left);
  EXPECT_EQ(toast->timeInterval, 1.0);
  EXPECT_EQ(toast->animationIn, ui::ToastAnimation::Spring);
  EXPECT_EQ(toast->animationOut, ui::ToastAnimation::Spring);
  EXPECT_EQ(toast->inDirection, ui::ToastDirection::Top);
  EXPECT_EQ(toast->outDirection, ui::ToastDirection::Bottom);
  EXPECT_EQ(toast->font, ui::Font::fontWithName("HelveticaNeue-Light", 20));
  EXPECT_EQ(toast->backgroundColor, ui::Color::orangeColor());
  // The kind is looked for in the shared default options too, not just on this toast.
  EXPECT_EQ(ui::Toast::defaultOptions().kind, ui::ToastKind::NavigationBar);
  runPending();
  EXPECT_EQ(appeared, 1);

  // A second toast sends the first away.
  UIKitHelper::showTopToastWithTitle("新消息", "来自客服", nullptr, nullptr);
  // Both callbacks of the second toast are null, and running its pending work must cope with that.
  runPending();
  toast = ui::Toast::current();
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text, "新消息");
  EXPECT_EQ(toast->subtitleText, "来自客服");
  EXPECT_EQ(toast->subtitleTextAlignment, ui::TextAlignment::Left);
  // The clock has not moved since the first toast appeared, so its completion comes from being
  // replaced and not from its one second running out.
  EXPECT_EQ(completed, 1);
  // Just past the interval of 1.0 second, so the second toast ends by its own timer.
  clock().advance(1.1);
  runPending();
  EXPECT_FALSE(ui::Toast::current());
}

TEST_F(UIKitHelperTest, VeilMessageCoversTheViewForItsDelay) {
  auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
  UIKitHelper::showVeilHubMessage("已复制", view, 2);
  auto overlay = ui::ProgressOverlay::overlayForView(view);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->mode(), ui::ProgressOverlayMode::Text);
  EXPECT_EQ(overlay->labelText(), "已复制");
  EXPECT_EQ(overlay->margin(), 10);
  // Hiding must also take the overlay off the view; the last check, that the view has no subviews,
  // rests on this.
  EXPECT_TRUE(overlay->removeFromSuperViewOnHide());
  // The delay of 2 seconds is tried from both sides: at 1.9 the overlay is still there, at 1.9 +
  // 0.2 = 2.1 it is gone.
  clock().advance(1.9);
  runPending();
  EXPECT_TRUE(ui::ProgressOverlay::overlayForView(view));
  clock().advance(0.2);
  runPending();
  EXPECT_FALSE(ui::ProgressOverlay::overlayForView(view));
  EXPECT_TRUE(view->subviews().empty());
}

TEST_F(UIKitHelperTest, SmallMakers) {
  auto back = UIKitHelper::backButtonItem();
  EXPECT_EQ(back->title(), "");
  EXPECT_EQ(back->tintColor(), ui::Color::rgb255(106, 106, 106));
  EXPECT_NE(back, UIKitHelper::backButtonItem());  // a new one each time

  // The last argument is the corner radius. With a height of 16 a radius of 8 is half of it, so
  // the badge has fully round ends.
  auto badge = UIKitHelper::getPebbleBadgeViewFrame({10, 10, 20, 16}, "3", 8);
  EXPECT_EQ(badge->frame(), (ui::Rect{10, 10, 20, 16}));
  EXPECT_EQ(badge->text(), "3");
  EXPECT_EQ(badge->textColor(), ui::Color::whiteColor());
  EXPECT_EQ(badge->badgeColor(), ui::Color::redColor());
  EXPECT_EQ(badge->cornerRadius(), 8);

  // The flag chooses where the image comes from: true looks it up by name, false reads a file of
  // that name from the bundle.
  auto named = UIKitHelper::creatImageViewWithFrame({0, 0, 40, 40}, "PromptIcon", true);
  EXPECT_EQ(named->frame(), (ui::Rect{0, 0, 40, 40}));
  ASSERT_TRUE(named->image());
  EXPECT_EQ(named->image()->name(), "PromptIcon");
  // A file that is not there still gives a view, with no image in it.
  auto missing = UIKitHelper::creatImageViewWithFrame({0, 0, 40, 40}, "no-such-file", false);
  EXPECT_FALSE(missing->image());

  auto parent = std::make_shared<ui::View>();
  // Three children instead of one, so a removal that skips a sibling as the list shrinks would
  // leave something behind.
  for (int i = 0; i < 3; ++i) parent->addSubview(std::make_shared<ui::View>());
  UIKitHelper::removeAllSubViewsWithView(parent);
  EXPECT_TRUE(parent->subviews().empty());
  // A second call finds no subviews and must do nothing.
  UIKitHelper::removeAllSubViewsWithView(parent);
}

TEST_F(UIKitHelperTest, ImageFromABundleFileIsReadUncached) {
  // A one-pixel PNG in a bundle of the test's own.
  const auto folder = home() / "bundle";
  std::filesystem::create_directories(folder);
  const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 'I', 'H', 'D', 'R',
                               0, 0, 0, 3, 0, 0, 0, 2, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the helper reads it. Binary mode keeps line-feed bytes from being translated on
  // platforms that do so.
  std::ofstream(folder / "banner", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  platform::Bundle::setResourcesPath(folder);
  auto view = UIKitHelper::creatImageViewWithFrame({0, 0, 3, 2}, "banner", false);
  // The path is put back before the checks, because a failing ASSERT returns at once and would
  // leave later tests reading from this folder.
  platform::Bundle::setResourcesPath({});
  ASSERT_TRUE(view->image());
  EXPECT_EQ(view->image()->size(), (ui::Size{3, 2}));
}

TEST_F(UIKitHelperTest, UprightImages) {
  auto up = ui::Image::imageNamed("photo")->withSize({40, 30});
  EXPECT_EQ(UIKitHelper::fixOrientation(up), up);  // the same object
  // One of each sort: a half turn, a quarter turn, a mirrored quarter turn and a plain mirror
  // image.
  for (auto orientation : {ui::ImageOrientation::Down, ui::ImageOrientation::Left, ui::ImageOrientation::RightMirrored,
                           ui::ImageOrientation::UpMirrored}) {
    // The size is already the upright one, 40 by 30, even for the quarter turns, so it must come
    // back unswapped. The scale of 2 is there to show that the redrawn image has scale 1.
    auto turned = ui::Image::imageNamed("photo")->withSize({40, 30}, 2)->withOrientation(orientation);
    auto fixed = UIKitHelper::fixOrientation(turned);
    EXPECT_NE(fixed, turned);
    EXPECT_EQ(fixed->orientation(), ui::ImageOrientation::Up);
    EXPECT_EQ(fixed->size(), (ui::Size{40, 30}));
    EXPECT_EQ(fixed->scale(), 1.0);
  }
  EXPECT_FALSE(UIKitHelper::fixOrientation(nullptr));
}

TEST_F(UIKitHelperTest, PushTransitionsAndSounds) {
  auto screen = std::make_shared<ui::ViewController>();
  // The screen must sit in a navigation controller, since the two-argument call animates that
  // container's view.
  auto navigation = ui::NavigationController::withRoot(screen);
  // Without a type the push transition goes on the screen's own layer.
  UIKitHelper::pushTransitionAnimation(screen);
  auto added = screen->view()->layer().addedAnimations();
  ASSERT_EQ(added.size(), 1u);
  auto transition = std::dynamic_pointer_cast<ui::TransitionAnimation>(added[0]);
  ASSERT_TRUE(transition);
  EXPECT_EQ(transition->type, "push");
  EXPECT_EQ(transition->subtype, "fromTop");
  EXPECT_EQ(transition->timingFunction, "linear");
  EXPECT_EQ(transition->duration, 0.3);

  UIKitHelper::pushTransitionAnimation(screen, "fade");
  auto onContainer = navigation->view()->layer().addedAnimations();
  // A count of 1 also shows that the first call put nothing on the container.
  ASSERT_EQ(onContainer.size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<ui::TransitionAnimation>(onContainer[0])->type, "fade");

  UIKitHelper::SystemShake();
  // The whole list is compared, so any other sound played before this point in the test would fail
  // here.
  EXPECT_EQ(platform::SystemSound::played(), std::vector<std::string>{"vibrate"});
  UIKitHelper::SystemAudioPaly();  // the system's message sound is not part of this platform
  EXPECT_EQ(platform::SystemSound::played().size(), 1u);
}

}  // namespace
}  // namespace vorn::test

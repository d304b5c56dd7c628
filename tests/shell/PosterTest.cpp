/*
 * Follows the start-up advertisement from one launch to the next. Three user defaults (a flag, a
 * picture address and a page address) decide whether a poster covers the window, and the reply to
 * the advertisement request is written to the same three keys, so what one launch fetches is what
 * a later one shows. Tests either store those values or let the request fill them, start a poster
 * on a fresh key window, and then move the test clock or touch the views. Once shown, the poster
 * ends by time, by the skip button or by a tap on the picture, and the tap alone asks for the
 * page.
 */
#include <gtest/gtest.h>

#include "ShellTest.h"
#include "shell/NetPosterGetModel.h"
#include "shell/PosterContrller.h"
#include "shell/ShellScenes.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Window.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AppMethods.h"

namespace vorn::test {
namespace {

constexpr const char* kPicture = "http://img.vorn.test/ad/summer.png";
constexpr const char* kPage = "http://m.vorn.test/activity/summer";

class PosterTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    registerAllScenes();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    ui::RemoteImages::setResponse(kPicture, ui::RemoteImages::pngBytes(750, 1334));
    marketplace->withState([](sim::MarketplaceState& state) { sim::app::setStartupAd(state, kPicture, kPage); });
    // The callback captures this fixture and is registered under its address, so TearDown removes
    // it before anything else is taken down. Counting the notifications, rather than setting a
    // flag, lets a test notice a page asked for twice.
    platform::NotificationCenter::defaultCenter().addObserver(this, PosterContrller::kPushViewNotification,
                                                              [this](const platform::Notification&) { ++pageAsked; });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The poster and its window go while the platform they were built on still stands;
    // ShellTest::TearDown resets it afterwards.
    poster.reset();
    window.reset();
    ShellTest::TearDown();
  }
  // What an earlier launch stored.
  void storeAdvertisement(bool show, const std::string& picture, const std::string& page) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(show, "isShowPosterView");
    defaults->setString(picture, "PosterImageURL");
    defaults->setString(page, "PosterWebURL");
  }
  void start() {
    poster = std::make_shared<PosterContrller>();
    poster->setPosterWithWindow(window);
  }
  bool shown() { return window->viewWithTag(PosterContrller::kTouchViewTag) != nullptr; }
  // The clock moves in one jump and what came due runs after it, so work due inside a step starts
  // at the end of that step, not at its exact moment.
  void passTime(double seconds) {
    clock().advance(seconds);
    runPending();
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<PosterContrller> poster;
  int pageAsked = 0;
};

TEST_F(PosterTest, WithoutAStoredAdvertisementNothingShowsAndTheNextIsFetched) {
  start();
  EXPECT_FALSE(shown());
  // The defaults are written when the reply arrives, so the request has to finish before they are
  // read.
  ASSERT_TRUE(settle());
  ASSERT_EQ(received("zamet.mobileservice.ad.getstartupadlist").size(), 1u);
  auto defaults = platform::UserDefaults::standard();
  EXPECT_TRUE(defaults->boolForKey("isShowPosterView"));
  EXPECT_EQ(defaults->stringForKey("PosterImageURL"), kPicture);
  EXPECT_EQ(defaults->stringForKey("PosterWebURL"), kPage);
  EXPECT_TRUE(ui::RemoteImages::diskImageExists(kPicture)) << "in the image cache for the next launch";
}

TEST_F(PosterTest, TheStoredAdvertisementCoversTheWindowThenFadesBetweenThreeAndThreeAndAHalfSeconds) {
  storeAdvertisement(true, kPicture, kPage);
  start();
  ASSERT_TRUE(shown());
  // The tag is written out as a number instead of taken from kTouchViewTag, so changing the
  // constant fails here.
  EXPECT_EQ(ui::Window::keyWindow()->viewWithTag(1111), poster->touchView) << "other screens find it by its tag";
  EXPECT_EQ(window->subviews().back(), poster->touchView);
  EXPECT_EQ(poster->view->superview(), window);
  EXPECT_EQ(poster->launchView->image()->name(), "LauchImages") << "until the picture arrives";
  EXPECT_EQ(poster->buttonLable->text(), "跳过");
  EXPECT_EQ(poster->buttonLable->frame(), (ui::Rect{240, 40, 50, 30}));
  EXPECT_EQ(poster->tgButton->frame(), poster->buttonLable->frame());
  ASSERT_TRUE(settle());
  ASSERT_TRUE(poster->launchView->image());
  EXPECT_EQ(poster->launchView->image()->source(), kPicture);

  // Times add up from the start: 2.9 seconds is just before the end of the three-second stay.
  passTime(2.9);
  EXPECT_EQ(poster->view->alpha(), 1);
  // At 3.1 seconds the fade has begun. The views already report their final alpha and scale, as
  // animated properties do, while the poster stays in the window until the animation completes.
  passTime(0.2);
  EXPECT_EQ(poster->view->alpha(), 0);
  EXPECT_EQ(poster->buttonLable->alpha(), 0);
  EXPECT_EQ(poster->view->transform(), ui::AffineTransform::makeScale(1.5, 1.5));
  EXPECT_TRUE(shown()) << "fading";
  // The half second of fading counts from 3.1, the step in which it began, so at 3.55 the poster
  // is still there and at 3.6 it is gone.
  passTime(0.45);
  EXPECT_TRUE(shown());
  passTime(0.05);
  EXPECT_FALSE(shown()) << "gone 3.6 seconds after launch";
  EXPECT_EQ(poster->view->superview(), nullptr);
  EXPECT_EQ(pageAsked, 0);
}

TEST_F(PosterTest, TheSkipButtonEndsItOnTouchDown) {
  storeAdvertisement(true, kPicture, kPage);
  start();
  ASSERT_TRUE(shown());
  // The middle of the 50 by 30 button, (25, 15), converted to window coordinates as a touch
  // reports them.
  const ui::Touch touch{poster->tgButton, poster->tgButton->convertPoint({25, 15}, nullptr)};
  poster->tgButton->touchesBegan({touch});
  EXPECT_FALSE(shown()) << "before the finger lifts";
  EXPECT_EQ(poster->view->superview(), nullptr);
  poster->tgButton->touchesEnded({touch});
  // Four seconds pass the moment at which the poster would have ended by itself; having been
  // skipped, it must still not ask for the page.
  passTime(4);
  EXPECT_EQ(pageAsked, 0);
}

TEST_F(PosterTest, ATapOnThePictureEndsItAndAsksForTheAdvertisedPage) {
  storeAdvertisement(true, kPicture, kPage);
  start();
  std::string error;
  ASSERT_TRUE(poster->touchView->tap(&error)) << error;
  EXPECT_FALSE(shown());
  EXPECT_EQ(pageAsked, 1);
  // The time at which it would have ended by itself passes as well, and must not ask for the page
  // again.
  passTime(4);
  EXPECT_EQ(pageAsked, 1);
}

TEST_F(PosterTest, NothingShowsWhenTheFlagIsOffOrTheAddressMissing) {
  storeAdvertisement(false, kPicture, kPage);
  start();
  EXPECT_FALSE(shown());
  // A reply still under way would write its own flag and addresses over the ones stored next, so
  // it is let in first.
  ASSERT_TRUE(settle());
  storeAdvertisement(true, "", kPage);
  start();
  EXPECT_FALSE(shown());
}

TEST_F(PosterTest, RepliesDecideWhatTheNextLaunchShows) {
  struct Case {
    const char* name;
    platform::Json bizResult;  // null: the request fails
    bool show;
    std::optional<std::string> picture;
    std::optional<std::string> page;
  };
  const std::string other = "http://img.vorn.test/ad/other.png";
  // Code -14 turns the flag off and clears both addresses. Any other code but 0, a code that is no
  // number, and a failed request leave the stored values as they were. Code 0 keeps the flag on
  // and takes each address from the response, clearing those that are not texts: {1, 2} is a JSON
  // array, so it yields neither. The new advertisement keeps the same page, so the picture is what
  // shows the replacement.
  const Case cases[] = {
      {"no advertisement",
       {{"code", -14}, {"message", "暂无启动广告"}, {"Response", nullptr}},
       false,
       std::nullopt,
       std::nullopt},
      {"another code", {{"code", 7}, {"message", "x"}}, true, kPicture, kPage},
      {"a failed request", nullptr, true, kPicture, kPage},
      {"a new advertisement", {{"code", 0}, {"Response", {{"PicUrl", other}, {"LinkUrl", kPage}}}}, true, other, kPage},
      {"a response of the wrong shape", {{"code", 0}, {"Response", {1, 2}}}, true, std::nullopt, std::nullopt},
      {"addresses that are no texts",
       {{"code", 0}, {"Response", {{"PicUrl", 5}, {"LinkUrl", nullptr}}}},
       true,
       std::nullopt,
       std::nullopt},
      {"a code that is no number", {{"code", nullptr}}, true, kPicture, kPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored afresh for each case, because the case before may have cleared or replaced the
    // values.
    storeAdvertisement(true, kPicture, kPage);
    if (c.bizResult.is_null()) {
      sim::Fault fault;
      fault.status = 3;
      marketplace->setFault("zamet.mobileservice.ad.getstartupadlist", fault);
    } else {
      answer("zamet.mobileservice.ad.getstartupadlist", c.bizResult);
    }
    // No window is given: the request is made directly, so only what it stores is under test.
    poster = std::make_shared<PosterContrller>();
    poster->getPosterInfo();
    ASSERT_TRUE(settle());
    auto defaults = platform::UserDefaults::standard();
    EXPECT_EQ(defaults->boolForKey("isShowPosterView"), c.show);
    EXPECT_EQ(defaults->stringForKey("PosterImageURL"), c.picture);
    EXPECT_EQ(defaults->stringForKey("PosterWebURL"), c.page);
  }
}

}  // namespace
}  // namespace vorn::test

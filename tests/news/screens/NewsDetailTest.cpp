/*
 * Tests the article screen: when sharing becomes possible, what is sent to WeChat, how the share
 * sheet leaves, and how a failed page is retried. SetUp registers simulated pages and puts the
 * screen into the window, and the tests then move the clock and call runPending() to let loads and
 * animations proceed. Registering a page again under the same address changes what its next load
 * returns.
 */
#include <memory>
#include <string>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "news/screens/NewsDetailViewController.h"
#include "news/screens/UMShareView.h"
#include "platform/outside/WeChat.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "support/ScreenTest.h"

namespace vorn::test {
namespace {

const char* const kArticle = "http://news.example.net/article/1";
const char* const kFollowed = "http://news.example.net/article/2";

class NewsDetailTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The delay of 1 keeps this page loading when SetUp ends, so a test can see the state before
    // the load finishes. The title is given twice: for the page and as the answer to the
    // document.title script.
    ui::WebPages::registerPage(kArticle, {.title = "文章一", .delay = 1, .scripts = {{"document.title", "文章一"}}});
    ui::WebPages::registerPage(kFollowed, {.title = "文章二", .scripts = {{"document.title", "文章二"}}});
    platform::outside::WeChatApi::shared()->registerApp("wxtest");
    screen = std::make_shared<NewsDetailViewController>();
    // The address is set before view() is first called, so it is there once the view is built.
    screen->setReq(ui::URLRequest::requestWithURL(kArticle));
    window->setRootViewController(BaseNavigationController::withRoot(screen));
    screen->view();
    runPending();
  }
  void TearDown() override {
    // The window gets its home screen back before the fixture lets go of this one and the base
    // class cleans up.
    window->setRootViewController(home);
    screen.reset();
    ScreenTest::TearDown();
  }
  // Sheets are looked for directly under the window, not inside the screen's own view.
  std::vector<std::shared_ptr<UMShareView>> sheets() const {
    std::vector<std::shared_ptr<UMShareView>> found;
    for (const auto& view : window->subviews())
      if (auto sheet = std::dynamic_pointer_cast<UMShareView>(view)) found.push_back(sheet);
    return found;
  }
  // Gives null when no button has the tag; another kind of view with the same tag is passed over.
  static std::shared_ptr<ui::Button> shareButton(UMShareView& sheet, long tag) {
    for (const auto& button : sheet.UMShareOptionView.lock()->subviews())
      if (button->tag() == tag && std::dynamic_pointer_cast<ui::Button>(button))
        return std::static_pointer_cast<ui::Button>(button);
    return nullptr;
  }
  std::shared_ptr<NewsDetailViewController> screen;
};

TEST_F(NewsDetailTest, SharingWaitsForThePageAndSendsTheArticleAsOpened) {
  EXPECT_FALSE(screen->shareItem->isEnabled());
  clock().advance(1);
  runPending();
  EXPECT_TRUE(screen->shareItem->isEnabled());
  EXPECT_EQ(screen->navigationItem()->title(), "文章一");

  // Following a link separates the two sources of the message: the address stays that of the
  // article first opened, while title and description come from the page now shown.
  screen->webView.lock()->clickLink(kFollowed);
  runPending();
  screen->shareNewsClick();
  screen->shareNewsClick();
  runPending();
  ASSERT_EQ(sheets().size(), 1u);  // two shares leave one sheet
  auto sheet = sheets().front();
  EXPECT_EQ(sheet->alpha(), 1);

  shareButton(*sheet, 1)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  auto wechat = platform::outside::LocalWeChatApi::installed();
  ASSERT_EQ(wechat->sentLinkMessages().size(), 1u);
  const auto& sent = wechat->sentLinkMessages().front();
  EXPECT_EQ(sent.webpageUrl, kArticle);
  EXPECT_EQ(sent.title, "文章二");
  EXPECT_EQ(sent.description, "文章二");
  EXPECT_EQ(sent.scene, 1);
  EXPECT_EQ(sheet->alpha(), 1);
  // A moment later its panel slides down, then it fades, each over 0.25 s.
  clock().advance(0.25);
  runPending();
  EXPECT_EQ(sheet->alpha(), 1);
  clock().advance(0.25);
  runPending();
  // The alpha property takes its final value as the fade starts, while presentation() gives what
  // is on screen. The fade therefore begins 0.5 s after the tap and ends at 0.75 s.
  EXPECT_EQ(sheet->alpha(), 0);
  EXPECT_EQ(sheet->presentation().alpha, 1);
  clock().advance(0.25);
  EXPECT_EQ(sheet->presentation().alpha, 0);
}

TEST_F(NewsDetailTest, OnlyASuccessfulShareShowsItsBanner) {
  // The unsuccessful code goes first, so a banner from the success cannot be mistaken for one it
  // raised.
  for (int code : {-2, 0}) {
    platform::outside::WeChatMessageResponse response;
    response.errCode = code;
    GlobalCoordinator::sharedInstance()->onResp(response);
    runPending();
    EXPECT_EQ(warning(), code == 0 ? "分享成功" : "") << code;
  }
}

TEST_F(NewsDetailTest, AFailedPageHidesAndRetryLoadsTheArticleAgain) {
  // Lets the first, delayed load finish, so that the failure below belongs to the retry alone.
  clock().advance(1);
  runPending();
  ui::WebPages::registerPage(kArticle, {.failure = ui::WebError{ui::WebError::kURLErrorDomain, -1009, "offline"}});
  screen->RetryClick();
  runPending();
  EXPECT_TRUE(screen->webView.lock()->isHidden());
  // No delay is given this time, so runPending() is enough to finish the load without moving the
  // clock.
  ui::WebPages::registerPage(kArticle, {.title = "文章一", .scripts = {{"document.title", "文章一"}}});
  screen->RetryClick();
  runPending();
  EXPECT_FALSE(screen->webView.lock()->isHidden());
  EXPECT_EQ(screen->navigationItem()->title(), "文章一");
}

}  // namespace
}  // namespace vorn::test

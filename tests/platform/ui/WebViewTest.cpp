/*
 * Checks how the web view loads pages, using pages registered in the test instead of a network.
 * The delegate turns each callback into a line of text, and the tests compare those lines, so both
 * the order and the number of callbacks are pinned down. A load asks the delegate as soon as it is
 * requested; the rest follows when the loop runs or, for a slow page, when the clock moves. take()
 * empties the log, so each comparison covers only what happened since the one before.
 */
#include <gtest/gtest.h>

#include "platform/drive/Renderer.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

class LoadRecorder : public ui::WebViewDelegate {
 public:
  std::vector<std::string> log;
  // Lets everything through until a test puts in its own rule. It is consulted after the request
  // is logged, so refused requests show up in the log as well.
  std::function<bool(ui::WebView&, const ui::URLRequest&)> allow = [](ui::WebView&, const ui::URLRequest&) {
    return true;
  };
  bool shouldStartLoadWithRequest(ui::WebView& web, const ui::URLRequest& request,
                                  ui::WebViewNavigationType type) override {
    log.push_back("should " + request.url + " " + std::to_string(static_cast<int>(type)));
    return allow(web, request);
  }
  void webViewDidStartLoad(ui::WebView&) override { log.push_back("didStart"); }
  void webViewDidFinishLoad(ui::WebView& web) override {
    // Reading the title by script from inside the callback also checks that the document is ready
    // by the time the load is reported finished.
    log.push_back("didFinish " + web.stringByEvaluatingJavaScriptFromString("document.title"));
  }
  void didFailLoadWithError(ui::WebView&, const ui::WebError& error) override {
    log.push_back("didFail " + error.domain + " " + std::to_string(error.code));
  }
};

class WebViewTest : public vorn::test::AppTest {
 protected:
  // Overriding SetUp() replaces the base version, so it has to be called explicitly, and it comes
  // first because the web view and the pages build on it.
  void SetUp() override {
    AppTest::SetUp();
    web = std::make_shared<ui::WebView>(ui::Rect{0, 64, 320, 504});
    web->setName("webView");
    recorder = std::make_shared<LoadRecorder>();
    web->setDelegate(recorder);
    // One page that redirects and the page it leads to. Most tests below start from this pair.
    ui::WebPages::registerPage("http://m.vorn.test/go", {.redirect = "http://m.vorn.test/activity"});
    ui::WebPages::registerPage("http://m.vorn.test/activity", {.title = "签到活动"});
  }
  std::vector<std::string> take() {
    // A moved-from vector is valid but its content is unspecified, so the clear() that follows is
    // what guarantees an empty log.
    auto out = std::move(recorder->log);
    recorder->log.clear();
    return out;
  }
  std::shared_ptr<ui::WebView> web;
  std::shared_ptr<LoadRecorder> recorder;
};

// The navigation type is logged as a number. This names the 5 that ends the request lines, and the
// redirect test checks that the two agree.
constexpr int kOther = static_cast<int>(ui::WebViewNavigationType::Other);

TEST_F(WebViewTest, APagesTitleReadsAsTheDocumentsTitleDoesWithItsWhiteSpaceRunsMadeOneSpace) {
  struct Case {
    const char* html;
    const char* title;
  };
  // The second case covers most of the rule: the tag's letter case does not matter, white space at
  // both ends goes, and the tab, return and newline in the middle become one space. White space
  // alone leaves an empty title.
  const Case cases[] = {
      {"<html><title>签到活动</title></html>", "签到活动"},
      {"<TITLE>\n  幸运\t\r\n抽奖 \f</TITLE>", "幸运 抽奖"},
      {"<title> \n </title>", ""},
      {"<title>a  b</title>", "a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    web->loadHTMLString(c.html, "http://m.vorn.test/page");
    runPending();
    EXPECT_EQ(web->pageTitle(), c.title);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), c.title);
  }
}

TEST_F(WebViewTest, APageWithARedirectAsksBeforeEachRequestThenFinishesWithItsTitle) {
  web->loadRequest(ui::URLRequest("http://m.vorn.test/go"));
  // The question to the delegate comes before loadRequest() returns, with no turn of the loop, and
  // the view already counts as loading.
  EXPECT_EQ(take(), std::vector<std::string>{"should http://m.vorn.test/go 5"});
  EXPECT_TRUE(web->isLoading());
  runPending();
  // The redirect's target is put to the delegate as a request of its own, but both requests belong
  // to one load: there is one start and one finish.
  EXPECT_EQ(take(),
            (std::vector<std::string>{"didStart", "should http://m.vorn.test/activity 5", "didFinish 签到活动"}));
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->request().url, "http://m.vorn.test/activity");
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "签到活动");
  EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.location.href"), "http://m.vorn.test/activity");
  EXPECT_EQ(ui::Renderer::viewLine(*web), "WebView webView \"签到活动\" url \"http://m.vorn.test/activity\"");
  EXPECT_EQ(kOther, 5);
}

TEST_F(WebViewTest, ARefusedRedirectFailsTheLoadUnlessTheDelegateStoppedItItself) {
  ui::WebPages::registerPage("http://m.vorn.test/qr", {.redirect = "bVorn://LoKitQR?OrderId=7&ServiceType=2"});
  // rfind() with position 0 can match only at the very beginning, so this is a test for a prefix.
  // The first request passes and the redirect to the app's own scheme is refused.
  recorder->allow = [](ui::WebView&, const ui::URLRequest& r) { return r.url.rfind("bVorn://", 0) != 0; };
  web->loadRequest(ui::URLRequest("http://m.vorn.test/qr"));
  runPending();
  EXPECT_EQ(take(), (std::vector<std::string>{"should http://m.vorn.test/qr 5", "didStart",
                                              "should bVorn://LoKitQR?OrderId=7&ServiceType=2 5",
                                              "didFail WebErrorDomain 102"}));

  recorder->allow = [](ui::WebView& w, const ui::URLRequest& r) {
    if (r.url.rfind("bVorn://", 0) != 0) return true;
    // Stopping from inside the question ends the load with a cancellation. The false returned
    // afterwards must not add a second failure, the 102 seen above, which is why the failures are
    // counted as well.
    w.stopLoading();
    return false;
  };
  web->loadRequest(ui::URLRequest("http://m.vorn.test/qr"));
  runPending();
  auto log = take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "didFail URLErrorDomain -999") << "only the stop's cancellation";
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.rfind("didFail", 0) == 0; }), 1);
}

TEST_F(WebViewTest, SlowPagesWaitForTheClockAndStoppingCancels) {
  ui::WebPages::registerPage("http://m.vorn.test/slow", {.title = "慢", .delay = 5});
  ui::WebPages::registerPage("http://m.vorn.test/never", {.hangs = true});
  web->loadRequest(ui::URLRequest("http://m.vorn.test/slow"));
  runPending();
  // The page takes 5 seconds: at 4.9 only its start has been reported, and at 5.1 it has finished.
  clock().advance(4.9);
  EXPECT_EQ(take(), (std::vector<std::string>{"should http://m.vorn.test/slow 5", "didStart"}));
  clock().advance(0.2);
  EXPECT_EQ(take(), std::vector<std::string>{"didFinish 慢"});

  web->loadRequest(ui::URLRequest("http://m.vorn.test/never"));
  clock().advance(60);
  EXPECT_TRUE(web->isLoading());
  // A hanging page is still loading after a minute, so only this call ends it. The page never
  // arrived, so the title of the earlier one remains.
  web->stopLoading();
  runPending();
  EXPECT_EQ(take().back(), "didFail URLErrorDomain -999");
  EXPECT_EQ(web->pageTitle(), "慢") << "the page shown stays";
}

TEST_F(WebViewTest, UnknownAddressesFailedPagesLinksAndHistory) {
  ui::WebPages::registerPage("http://m.vorn.test/down",
                             {.failure = ui::WebError{ui::WebError::kURLErrorDomain, -1009, "offline"}});
  // A page without a title (an address no page is registered for is fetched from its server).
  ui::WebPages::registerPage("https://elsewhere.test/page", {});
  struct Case {
    const char* url;
    const char* last;
  };
  // Only the last line of each load is compared. The second page finishes with an empty title,
  // which leaves the trailing space in the expected text.
  const Case cases[] = {
      {"http://m.vorn.test/activity?token=42", "didFinish 签到活动"},  // matched without its query
      {"https://elsewhere.test/page", "didFinish "},
      {"ftp://files.test/x", "didFail URLErrorDomain -1002"},
      {"http://m.vorn.test/down", "didFail URLErrorDomain -1009"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    web->loadRequest(ui::URLRequest(c.url));
    runPending();
    EXPECT_EQ(take().back(), c.last);
  }

  web->loadRequest(ui::URLRequest("http://m.vorn.test/activity"));
  runPending();
  // The link redirects to the activity page, which is the one already shown. Going back must
  // therefore lead to the untitled page before it, not to the activity page again, and must pass
  // over the two loads that failed in between.
  web->clickLink("http://m.vorn.test/go");
  runPending();
  EXPECT_TRUE(web->canGoBack());
  // Drops the lines logged so far, so that front() below is the first request made by going back.
  // The 2 at its end is the number of the back navigation type.
  take();
  web->goBack();
  runPending();
  EXPECT_EQ(take().front(), "should https://elsewhere.test/page 2") << "back to the page before, as a back navigation";
  EXPECT_TRUE(web->canGoForward());
}

class Progress : public ui::WebViewProgressDelegate {
 public:
  std::vector<double> values;
  void updateProgress(ui::WebViewProgress&, double progress) override { values.push_back(progress); }
};

TEST_F(WebViewTest, TheProgressRelayPassesEveryCallOnAndReportsProgress) {
  auto relay = std::make_shared<ui::WebViewProgress>();
  auto progress = std::make_shared<Progress>();
  relay->setWebViewProxyDelegate(recorder);
  relay->setProgressDelegate(progress);
  // The relay takes the place of the recorder that SetUp() installed, so whatever the recorder
  // logs from here on has come through the relay.
  web->setDelegate(relay);
  web->loadRequest(ui::URLRequest("http://m.vorn.test/go"));
  runPending();
  EXPECT_EQ(take(), (std::vector<std::string>{"should http://m.vorn.test/go 5", "didStart",
                                              "should http://m.vorn.test/activity 5", "didFinish 签到活动"}));
  // The redirect must not restart the count: two requests still give one rising series that ends
  // at 1.
  EXPECT_EQ(progress->values, (std::vector<double>{0.1, 0.5, 1.0}));

  ui::WebViewProgressView bar(ui::Rect{0, 64, 320, 2});
  bar.setProgress(0.5, true);
  // Half of the bar's 320 is 160. The change is animated, yet the new width can be read without
  // moving the clock.
  EXPECT_EQ(bar.progressBarView()->frame().width(), 160);
  bar.setProgress(1.0, true);
  EXPECT_EQ(bar.progressBarView()->alpha(), 0) << "a finished bar fades out";
}

}  // namespace

/*
 * Checks what a request shows on the screen while it runs and after it fails, using rendered text
 * lines and the state of the overlay, the alerts and the window. A request is given a view,
 * started, and run until its outcome is done; runPending() then lets the screen catch up before it
 * is looked at. Much of the code is about feedback held back: for a request without a view, a
 * quiet start, or an answer whose user is no longer logged in. The last test checks which methods
 * may leave over plain http. Bars live on the clock, so cases that may raise one advance it before
 * the next case begins.
 */
#include <algorithm>
#include <optional>

#include "NetTest.h"
#include "foundation/kit/TopAlertView.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/kit/UIKitRequestDisplay.h"
#include "net/NetError.h"
#include "net/ReplyStatusObserver.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/UserDefaults.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/LocalMarketplace.h"
#include "support/Settle.h"

namespace vorn::test {
namespace {

// What the user sees of a request: the overlay on its view while it runs, the warning bar
// over the window when it fails.
class FeedbackTest : public NetTest {
 protected:
  // The base fixture comes first. The screen carries the overlays and its window the warning bars,
  // so both must exist before a request starts.
  void SetUp() override {
    NetTest::SetUp();
    UIKitRequestDisplay::install();  // as the coordinator does at start-up
    screen = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(screen);
    runPending();
  }
  // Collects the drawn bars as lines of the form warning: "text". Calling rfind with position 0
  // matches at the start of a line only, so a line with that word further in is not taken.
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const auto& line : ui::Renderer::renderLines())
      if (line.rfind("warning:", 0) == 0) out.push_back(line);
    return out;
  }
  // Counts the bar objects attached to the window, whether drawn or not, and so finds a bar that
  // has vanished from the rendered lines but was never removed.
  std::size_t barsOnWindow() const {
    return std::count_if(window->subviews().begin(), window->subviews().end(),
                         [](auto& v) { return std::dynamic_pointer_cast<TopAlertView>(v) != nullptr; });
  }
  // Looks through all rendered lines, so it also finds an overlay that hangs on some other view
  // than the screen's.
  bool rendersOverlay() const {
    for (const auto& line : ui::Renderer::renderLines())
      if (line.find("Overlay") != std::string::npos) return true;
    return false;
  }

  std::shared_ptr<ui::ViewController> screen;
  std::shared_ptr<ui::Window> window;
};

// Each failure must end the overlay, run the failure callback once and show its own text, or none
// for Status 50. The bar stays 2 s and then slides out for 0.4 s.
TEST_F(FeedbackTest, FailureTextsInTheWarningBarForTwoSeconds) {
  sim::Fault body;
  body.body = R"({"BizResult":null})";
  sim::Fault jsonText;  // a reply mangled into one JSON text
  // The body is valid JSON, but a single string whose content merely looks like an array, so there
  // is no object to read a Status from.
  jsonText.body = R"("[\"\"]")";
  sim::Fault notJson;
  notJson.body = "<html>busy</html>";
  struct Case {
    const char* what;
    std::string key;
    sim::Fault fault;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {
      {"Status 3", "zamet.test.echo", status(3), "抱歉服务器异常"},
      {"Status 4", "zamet.test.echo", status(4), "操作过于频繁，请稍后再试"},
      {"Status 7", "zamet.test.echo", status(7), "啊哦，出错了，请稍后再试"},
      {"Status 21", "zamet.test.echo", status(21), "啊哦，出错了，请稍后再试"},
      {"Status 50", "zamet.test.echo", status(50), nullptr},
      {"HTTP 500", "zamet.test.echo", http(500), "网络超时!"},
      {"HTTP 404", "zamet.test.echo", http(404), "网络无响应"},
      {"HTTP 406", "zamet.test.echo", http(406), "无法访问"},
      {"no Status", "zamet.test.echo", body, "啊哦，出错了，请稍后再试"},
      {"a JSON text", "zamet.test.echo", jsonText, "啊哦，出错了，请稍后再试"},
      {"a 200 reply that is not JSON", "zamet.test.echo", notJson, "啊哦，出错了，请稍后再试"},
      {"token exchange refused", "access.do", status(4), "操作过于频繁，请稍后再试"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Makes every case start with an exchange. The last one needs it: with a fresh pair at hand no
    // access.do would be posted, and its fault would never be met.
    AccessPairStore::forget();
    fault(c.fault, c.key);
    auto request = NetRestDoBaseModel::create<NetEchoModel>();
    request->view = screen->view();
    auto outcome = start(request);
    // Checked before the loop runs: the overlay is put up by the start itself, not when the reply
    // comes.
    EXPECT_TRUE(ui::ProgressOverlay::overlayForView(screen->view()));
    EXPECT_TRUE(rendersOverlay());
    ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
    runPending();
    EXPECT_EQ(outcome->failures, 1);
    EXPECT_FALSE(ui::ProgressOverlay::overlayForView(screen->view()));
    if (!c.warning) {
      EXPECT_TRUE(warnings().empty());
    } else {
      EXPECT_EQ(warnings(), std::vector<std::string>{std::string("warning: \"") + c.warning + "\""});
      // At 1.9 s the bar is still within its two seconds.
      clock().advance(1.9);
      runPending();
      EXPECT_EQ(warnings().size(), 1u);
      // 1.9 + 0.2 = 2.1 s: the stay is over, but the slide has only begun.
      clock().advance(0.2);
      runPending();
      EXPECT_EQ(warnings().size(), 1u) << "sliding out, over 0.4 s";
      // 2.1 + 0.3 = 2.4 s, the 2 s stay and the 0.4 s slide together, so the bar must be gone.
      clock().advance(0.3);
      runPending();
      EXPECT_TRUE(warnings().empty());
    }
    EXPECT_EQ(barsOnWindow(), 0u);
    marketplace->clearFaults();
  }
}

// Without a view the failure is left to the caller: the callback runs, but nothing is drawn,
// whether the cause is a Status or an HTTP code.
TEST_F(FeedbackTest, RequestWithoutViewShowsNoOverlayAndNoWarningBar) {
  for (auto failing : {status(3, 1), http(404, 1), http(500, 1)}) {
    fault(failing);
    auto request = NetRestDoBaseModel::create<NetEchoModel>();
    auto outcome = start(request);
    EXPECT_FALSE(rendersOverlay());
    ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
    runPending();
    EXPECT_EQ(outcome->failures, 1);
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(barsOnWindow(), 0u);
    EXPECT_FALSE(rendersOverlay());
  }
  // No clearFaults() comes before this, so the success also shows that each fault was used up by
  // its own request.
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
}

// changesState alters two things: the request is not retried, whatever its ReTryCount, and a
// failed transfer raises the warning bar even without a view. Sending a change twice could carry
// it out twice.
TEST_F(FeedbackTest, AChangeIsSentOnceAndItsFailureShownEvenWithoutAView) {
  struct Case {
    const char* what;
    bool changesState;
    sim::Fault fault;
    std::size_t attempts;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {
      {"a read is retried", false, http(502), 4, nullptr},
      {"a change on 502", true, http(502), 1, "网络超时!"},
      {"a change on 500", true, http(500), 1, "网络超时!"},
      {"a change, connection dropped", true, [] {
         sim::Fault drop;
         drop.dropConnection = true;
         return drop;
       }(), 1, "无网络连接"},
      // A refusal the server answered is the caller's to tell, as for every request.
      {"a change refused by Status", true, status(3), 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    marketplace->clearRequestLog();
    fault(c.fault);
    auto request = NetRestDoBaseModel::create<NetEchoModel>();
    request->changesState = c.changesState;
    // The same for every case, so changesState alone makes the difference: a read is sent 1 + 3 =
    // 4 times, a change once.
    request->ReTryCount = 3;
    auto outcome = start(request);
    ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
    runPending();
    EXPECT_EQ(outcome->failures, 1);
    // Counts only the posts of the echo method, which leaves out those of the token exchange.
    EXPECT_EQ(received("rest.do", "zamet.test.echo").size(), c.attempts);
    if (c.warning) {
      EXPECT_EQ(warnings(), std::vector<std::string>{std::string("warning: \"") + c.warning + "\""});
    } else {
      EXPECT_TRUE(warnings().empty());
    }
    // Longer than the bar's 2 + 0.4 s, so no bar of this case is counted in the next.
    clock().advance(3);
    runPending();
    marketplace->clearFaults();
  }
}

// The view is set on purpose, so that only the quiet start can be the reason nothing shows. The
// failure callback runs all the same.
TEST_F(FeedbackTest, QuietStartShowsNeitherOverlayNorWarning) {
  fault(status(3, 1));
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  request->view = screen->view();
  auto outcome = start(request, platform::Value(), true);
  EXPECT_FALSE(ui::ProgressOverlay::overlayForView(screen->view()));
  ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
  runPending();
  EXPECT_EQ(outcome->failures, 1);
  EXPECT_TRUE(warnings().empty());
}

// An answer is the asking user's. A start made with the logged-in user's token hands its answer
// over only while a user of that id is logged in (the same user's new login counts); otherwise
// the answer is dropped unread and told to nobody, and only the failure callback runs, so that
// what waited for it comes back. A start without that token (a login's) belongs to nobody. The
// server's refusal of the login still reaches the observer while nobody is logged in (it tells a
// refusal a quiet request met first), never while another user is, whom it would log out.
TEST_F(FeedbackTest, AnAnswerGoesOnlyToTheUserWhoAsked) {
  using User = LoggedInUserHook::User;
  std::optional<User> loggedIn;
  // The hook reads the variable at each call, so assigning to loggedIn below is all it takes to
  // log a user in or out.
  LoggedInUserHook::install([&] { return loggedIn; });
  int loggedOut = 0;
  LoginOutHook::install([&] { ++loggedOut; });
  const User buyer{"10001", "token-b"};
  // Same id with another token: the answer must still be handed over, so the comparison at the
  // answer goes by id.
  const User buyerAgain{"10001", "token-b2"};
  const User seller{"10002", "token-s"};
  // HandedOver means the success callback runs, Dropped that only the failure callback does and
  // the observer hears nothing, RefusalHeard that the observer also gets the reply.
  enum class Then { HandedOver, Dropped, RefusalHeard };
  struct Case {
    const char* what;
    std::string token;
    std::optional<User> atAnswer;
    std::optional<sim::Fault> fault;
    bool quiet;
    Then then;
  };
  const Case cases[] = {
      {"the user who asked", buyer.token, buyer, std::nullopt, false, Then::HandedOver},
      {"the same user logged in again", buyer.token, buyerAgain, std::nullopt, false, Then::HandedOver},
      {"nobody logged in", buyer.token, std::nullopt, std::nullopt, false, Then::Dropped},
      {"another user", buyer.token, seller, std::nullopt, false, Then::Dropped},
      {"another user, the login refused", buyer.token, seller, status(50, 1), false, Then::Dropped},
      {"another user, the login refused to a quiet start", buyer.token, seller, status(50, 1), true, Then::Dropped},
      {"another user, a change whose transfer failed", buyer.token, seller, http(500, 1), false, Then::Dropped},
      {"nobody logged in, the login refused", buyer.token, std::nullopt, status(50, 1), false, Then::RefusalHeard},
      {"a start without a token", "", seller, std::nullopt, false, Then::HandedOver},
      {"a token the logged-in user does not hold", "token-old", seller, std::nullopt, false, Then::HandedOver},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The buyer is logged in at every start. A request token equal to his ties the answer to him;
    // "token-old" does not match, so that answer is tied to nobody.
    loggedIn = buyer;
    if (c.fault) fault(*c.fault);
    // The observer keeps its replies over all the cases, so each case compares with the count from
    // before its own start.
    const std::size_t heard = observer->replies.size();
    auto request = NetRestDoBaseModel::create<NetEchoModel>();
    request->pamaToken = c.token;
    request->view = screen->view();
    // A change is sent once, so the case with http(500) ends on that very reply, which would
    // otherwise raise a warning bar.
    request->changesState = true;
    auto outcome = start(request, platform::Value(), c.quiet);
    // Changed after the start and before the loop runs, so the request goes out as the buyer's and
    // its answer meets the other user.
    loggedIn = c.atAnswer;
    ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
    runPending();
    EXPECT_FALSE(ui::ProgressOverlay::overlayForView(screen->view()));
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(loggedOut, 0);
    switch (c.then) {
      case Then::HandedOver:
        EXPECT_EQ(outcome->successes, 1);
        break;
      case Then::Dropped:
        EXPECT_EQ(outcome->failures, 1);
        ASSERT_TRUE(request->error);
        // Tells a dropped answer from an ordinary failure, as both reach the caller through the
        // same callback.
        EXPECT_TRUE(request->error->answerDropped());
        EXPECT_TRUE(request->rawReply.isNil()) << "nothing of it is read";
        EXPECT_EQ(observer->replies.size(), heard) << "the observer would log the user now logged in out";
        break;
      case Then::RefusalHeard:
        EXPECT_EQ(outcome->failures, 1);
        ASSERT_EQ(observer->replies.size(), heard + 1);
        EXPECT_EQ(observer->replies.back()["Status"].intValue(), 50);
        break;
    }
    clock().advance(3);
    runPending();
    marketplace->clearFaults();
  }
}

// A screen's failure callback may tell its own text: a warning bar, an alert, the overlay's error.
// For an answer dropped because its user logged out it still runs, so that what waited for the
// answer comes back, but what it raises to tell is taken down: whoever holds the phone now reads
// nothing of it. For the user who asked it tells as ever.
TEST_F(FeedbackTest, TheFailureOfADroppedAnswerTellsNothing) {
  using User = LoggedInUserHook::User;
  std::optional<User> loggedIn;
  LoggedInUserHook::install([&] { return loggedIn; });
  LoginOutHook::install([] {});
  const User buyer{"10001", "token-b"};
  const User seller{"10002", "token-s"};
  struct Case {
    const char* what;
    std::optional<User> atAnswer;
    bool quiet;
    bool told;
  };
  const Case cases[] = {
      {"another user logged in", seller, false, false},
      {"nobody logged in, a quiet start", std::nullopt, true, false},
      {"the user who asked", buyer, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loggedIn = buyer;
    fault(status(3));
    // An overlay already up, as a screen has while it submits. The failure callback turns it into
    // an error text, and for a dropped answer it must be gone as well.
    ui::ProgressOverlay::showWithStatus("正在提交");
    auto request = NetRestDoBaseModel::create<NetEchoModel>();
    request->pamaToken = buyer.token;
    int failures = 0;
    // Raises a bar, an alert and an overlay error in one go, so each case checks all three ways of
    // telling. It captures only the counter, which outlives the wait.
    auto failed = [&failures] {
      ++failures;
      UIKitHelper::showWarningTopAlertNavViewOfMessage("提交失败", 2.0);
      UIKitHelper::showAlertView("提交失败");
      ui::ProgressOverlay::dismissWithError("亲，网络不佳 请检查网络", 1.5);
    };
    // The overload that takes the method is the quiet start. The case that is told uses it and has
    // no view, so the bar seen there can only be the callback's own.
    if (c.quiet) request->modelLoadInfoWithPamaInfo(platform::Value(), request->method, [] {}, failed);
    else request->modelLoadInfoWithPamaInfo(platform::Value(), [] {}, failed);
    loggedIn = c.atAnswer;
    ASSERT_TRUE(runUntil([&] { return failures > 0; }));
    runPending();
    EXPECT_EQ(failures, 1) << "what waited for the answer comes back";
    EXPECT_EQ(warnings().empty(), !c.told);
    EXPECT_EQ(ui::AlertStack::top() != nullptr, c.told);
    EXPECT_EQ(ui::ProgressOverlay::isVisible(), c.told);
    // An unanswered alert would still be on top in the next case, where none may be found.
    if (ui::AlertStack::top()) ui::AlertStack::answer("确定");
    ui::ProgressOverlay::dismiss();
    clock().advance(3);
    runPending();
    marketplace->clearFaults();
  }
}

// Two requests share one view. The end of the first must leave the overlay up for the other, and
// only the end of the second clears it.
TEST_F(FeedbackTest, EachRequestHidesOnlyItsOwnOverlay) {
  // Fetches the access pair beforehand, so neither of the two requests below has to wait for an
  // exchange.
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  // Keeps back the answer to the next zamet.test.status until release(), which fixes the order:
  // the echo ends first although it was started second.
  auto hold = marketplace->holdNext("zamet.test.status");
  marketplace->registerMethod("zamet.test.status", "1.0", [](sim::Call&) { return sim::Reply::ok(nullptr); });
  auto fast = NetRestDoBaseModel::create<NetEchoModel>();
  auto slowRequest = NetRestDoBaseModel::create<NetEchoModel>();
  slowRequest->method = "zamet.test.status";
  fast->view = screen->view();
  slowRequest->view = screen->view();
  auto slowOutcome = start(slowRequest);
  auto fastOutcome = start(fast);
  ASSERT_TRUE(runUntil([&] { return fastOutcome->done(); }));
  runPending();
  EXPECT_TRUE(ui::ProgressOverlay::overlayForView(screen->view()));  // the slow one's
  hold.release();
  ASSERT_TRUE(runUntil([&] { return slowOutcome->done(); }));
  runPending();
  EXPECT_FALSE(ui::ProgressOverlay::overlayForView(screen->view()));
}

// Certain methods must fail before a single byte is sent when the address is plain http, unless
// the deployment allows it. Other methods, here the echo, go out either way.
TEST_F(FeedbackTest, PasswordAndPaymentMethodsAreNeverSentOverPlainHttp) {
  std::unique_ptr<sim::Marketplace> plain;
  std::string plainBase;
  ASSERT_TRUE(startPlainMarketplace(plain, home(), plainBase));
  plain->registerMethod("zamet.test.echo", "1.0", [](sim::Call&) { return sim::Reply::ok(nullptr); });
  struct Case {
    const char* method;
    bool sentInTheClear;
  };
  // One name begins with a capital Z and must be refused like the others, so the check cannot
  // depend on the case of that letter.
  const Case cases[] = {
      {"zamet.passport.facility.register", false},
      {"zamet.passport.validate", false},
      {"Zamet.lokit.pay.direct.post", false},
      {"zamet.lokit.hardpay.post", false},
      {"zamet.security.setpasswordforapp.post", false},
      {"zamet.test.echo", true},
  };
  auto requestOf = [](const std::string& method) {
    auto request = NetRestDoBaseModel::create<NetEchoModel>();
    request->method = method;
    return request;
  };
  // The order matters: plainHttpAllowed is set in the second round and removed only after the
  // loop, so the round without it has to come first.
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "the deployment allows plain http" : "by default");
    platform::DeploySettings::shared()->setOverride("server.baseAddress", plainBase);
    if (allowed) platform::DeploySettings::shared()->setOverride("server.plainHttpAllowed", true);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.method);
      const bool sent = allowed || c.sentInTheClear;
      for (const bool quiet : {false, true}) {
        plain->clearRequestLog();
        // Without a stored pair a request that may go makes three posts. For a refused one the
        // empty log then shows that the exchange was held back too, not merely unneeded.
        AccessPairStore::forget();
        auto request = requestOf(c.method);
        request->view = screen->view();
        auto outcome = start(request, platform::Value(), quiet);
        if (sent) {
          // (Whether a callback follows is the reply's affair: a quiet start's Status 50 has none.)
          EXPECT_TRUE(runUntil([&] { return plain->requestCount() == 3; })) << "request.do, access.do, rest.do";
          // This branch does not wait for the callback, so whatever is still under way must finish
          // before the next round clears the log.
          EXPECT_TRUE(settleRunLoop());
          continue;
        }
        ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
        runPending();
        // Refused as a connection is: not even the access pair was asked for.
        EXPECT_TRUE(plain->requestLog().empty());
        // A quiet start is refused with a callback too; only the warning bar is left out.
        EXPECT_EQ(outcome->failures, 1);
        EXPECT_EQ(outcome->successes, 0);
        EXPECT_EQ(warnings(), quiet ? std::vector<std::string>{} : std::vector<std::string>{"warning: \"无网络连接\""});
        clock().advance(2.4);  // its stay of 2 s and its slide out
        runPending();
      }
    }
  }
  // Over TLS to the local marketplace they go as always.
  platform::DeploySettings::shared()->removeOverride("server.plainHttpAllowed");
  // Until here server.baseAddress has pointed to the plain marketplace; from now on requests go to
  // the fixture's own again.
  useMarketplace(*marketplace);
  marketplace->clearRequestLog();
  // This failure comes from the server's answer, unlike the refusals above, and the count on the
  // next line proves that the request was really sent.
  EXPECT_EQ(run(requestOf("zamet.passport.validate"))->failures, 1) << "Status 50: no one is logged in";
  EXPECT_EQ(received("rest.do", "zamet.passport.validate").size(), 1u);
}

}  // namespace
}  // namespace vorn::test

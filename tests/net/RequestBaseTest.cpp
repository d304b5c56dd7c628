/*
 * Exercises the request base end to end: how a reply fills the object and picks a callback, what
 * particular Status values do, and who keeps or cancels a running request. Tests that need a
 * stored access pair call warmUp first, which itself leaves one echo call in the server's log.
 * They then start requests loud or quiet, run the loop until a condition holds, and compare the
 * callbacks with that log. Requests of a screen are registered under its owner key after they
 * start, and the screen's destructor cancels them.
 */
#include "NetTest.h"
#include "net/NetRequestManage.h"
#include "net/ScreenRequests.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/NetworkInterfaces.h"
#include "platform/core/Reset.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {
namespace {

// A request of "zamet.test.status": answers the Status it is asked for, with a BizResult
// dictionary that has keys of the request's properties.
class NetStatusModel : public NetEchoModel {
 public:
  // Only the name and version change. The property table is inherited from NetEchoModel, so
  // FeedBackResult and ResultNo are mapped from this method's replies too.
  void configMutablePamas() override {
    method = "zamet.test.status";
    vers = "1.0";
  }
};

// A screen that cancels its requests when it goes, as the base screens do.
class RequestingScreen : public ui::ViewController {
 public:
  // Dropping the last shared pointer to the screen is therefore what cancels its requests in the
  // tests below.
  ~RequestingScreen() override { cancelRequestsOfScreen(*this); }
};

class RequestBaseTest : public NetTest {
 protected:
  void SetUp() override {
    // The base goes first, because it creates the marketplace that the next statement registers
    // with.
    NetTest::SetUp();
    marketplace->registerMethod("zamet.test.status", "1.0", [](sim::Call& call) {
      sim::Reply reply;
      // The caller picks the envelope's Status through paraInfo: asking(7) gets a refusal,
      // asking(0) a success, and a call without the key gets 0.
      reply.status = call.paraInfo.value("Status", 0);
      // The same dictionary goes out with every Status, refusals included. Its Status of 9 can be
      // told apart from the envelope's, and its "method" key shows whether a reply could rename
      // the request.
      reply.bizResult = {{"FeedBackResult", "余额不足"}, {"ResultNo", 2}, {"Status", 9}, {"method", "zamet.evil"}};
      return reply;
    });
  }
  // A stored pair, so that the requests of a test go straight to rest.do.
  void warmUp() { ASSERT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1); }
  static platform::Value asking(int status) { return platform::Json{{"Status", status}}; }
};

TEST_F(RequestBaseTest, ReplyKeysFillTheObjectBeforeTheFailureCallback) {
  auto request = NetRestDoBaseModel::create<NetStatusModel>();
  std::string feedBackSeen;
  // Weak, so that the callback does not own the request that holds it.
  std::weak_ptr<NetStatusModel> weak = request;
  bool failed = false;
  request->modelLoadInfoWithPamaInfo(
      asking(7), [] { ADD_FAILURE() << "success"; },
      [&, weak] {
        failed = true;
        feedBackSeen = weak.lock()->FeedBackResult.stringValue();
      });
  ASSERT_TRUE(runUntil([&] { return failed; }));
  EXPECT_EQ(feedBackSeen, "余额不足");
  EXPECT_EQ(request->ResultNo.intValue(), 2);
  EXPECT_EQ(request->Status.intValue(), 9);        // BizResult's own "Status"
  EXPECT_EQ(request->OpenAPIStatus.intValue(), 7);  // the envelope's
  EXPECT_EQ(request->method, "zamet.test.status");  // not a reply key
  ASSERT_TRUE(request->error);
  // A readable refusal has -1 here and the envelope's Status in operationStatus. A reply whose
  // Status cannot be read has the HTTP code 200 here instead.
  EXPECT_EQ(request->error->netStatusCode, -1);
  EXPECT_EQ(request->error->operationStatus, 7);
  ASSERT_EQ(observer->replies.size(), 1u);  // the exchange's replies are not server methods' replies
  EXPECT_EQ(observer->replies[0]["BizResult"]["FeedBackResult"].stringValue(), "余额不足");
}

TEST_F(RequestBaseTest, ArrayBizResultMapsNothing) {
  // Takes the place of the echo that SetUp registered, for this test alone. The envelope's Status
  // is still 0, so the run succeeds although a list has no keys to match against properties.
  marketplace->registerMethod("zamet.test.echo", "1.0", [](sim::Call&) {
    return sim::Reply::ok(platform::Json::array({{{"FeedBackResult", "in a list"}}}));
  });
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  EXPECT_EQ(run(request)->successes, 1);
  EXPECT_TRUE(request->FeedBackResult.isNil());
  EXPECT_EQ(request->rawReply["BizResult"][0]["FeedBackResult"].stringValue(), "in a list");
}

TEST_F(RequestBaseTest, NullValuesForTypedPropertiesDoNotFail) {
  marketplace->registerMethod("zamet.test.echo", "1.0", [](sim::Call&) {
    return sim::Reply::ok({{"ResultNo", nullptr}, {"FeedBackResult", nullptr}, {"Status", nullptr}});
  });
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  EXPECT_EQ(run(request)->successes, 1);
  // A null in the reply is stored as a null, which differs from the nil of a property that no key
  // reached, as in the array test above.
  EXPECT_TRUE(request->ResultNo.isNull());
}

TEST_F(RequestBaseTest, ReplyWithoutAReadableStatusIsAFailure) {
  warmUp();
  struct Case {
    const char* body;
    bool success;
  };
  // A zero may come as a number or as numeric text, so "0" and 0.0 succeed. A missing key, null,
  // "abc", true, and a body whose top level is not an object must all fail rather than pass for a
  // Status of 0.
  const Case cases[] = {
      {R"({"BizResult":{"FeedBackResult":"x"}})", false},
      {R"({"Status":null,"BizResult":null})", false},
      {R"({"Status":"abc","BizResult":null})", false},
      {R"({"Status":true})", false},
      {R"([{"Status":0}])", false},
      {R"("Status")", false},
      {R"({"Status":"0","BizResult":{"FeedBackResult":"ok"}})", true},
      {R"({"Status":0.0,"BizResult":null})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    sim::Fault body;
    body.body = c.body;
    fault(body);
    for (bool quiet : {false, true}) {
      auto request = NetRestDoBaseModel::create<NetEchoModel>();
      // Even with retries allowed, the caller must hear of the failure exactly once.
      request->ReTryCount = 2;
      auto outcome = run(request, platform::Value(), quiet);
      EXPECT_EQ(outcome->successes, c.success ? 1 : 0);
      EXPECT_EQ(outcome->failures, c.success ? 0 : 1);
      // Only the loud start is checked for an error record; QuietStart shows that a quiet refusal
      // leaves none.
      if (!c.success && !quiet) {
        ASSERT_TRUE(request->error);
        EXPECT_EQ(request->error->netStatusCode, 200);
        // The server answered: its failure text, not a network's.
        EXPECT_EQ(request->error->failReason(), "啊哦，出错了，请稍后再试");
        // This covers the first body too, whose BizResult carries "x": without a readable Status
        // nothing is mapped.
        EXPECT_TRUE(request->FeedBackResult.isNil());
      }
    }
  }
}

TEST_F(RequestBaseTest, AReplyNestedTooDeepFailsAsAnUnreadableReplyDoes) {
  // About 40 KB of arrays nested ten thousand deep, from rest.do or from the token exchange.
  std::string deep;
  // The text is well-formed JSON of 30,000 + 1 + 10,000 characters, so its depth is the only thing
  // that can make it unreadable.
  for (int i = 0; i < 10000; ++i) deep += "[1,";
  deep += "0" + std::string(10000, ']');
  for (const char* endpoint : {"zamet.test.echo", "access.do"}) {
    std::string seen[2];  // what each failure left: its error's text, status and message
    for (const std::string& body : {std::string("not json"), deep}) {
      SCOPED_TRACE(std::string(endpoint) + (body == deep ? ", nested" : ", not JSON"));
      // Without a stored pair each request has to go through the exchange. Otherwise the pair left
      // by an earlier pass would let it skip access.do, and the fault set there would not be met.
      AccessPairStore::forget();
      marketplace->clearFaults();
      sim::Fault reply;
      reply.body = body;
      fault(reply, endpoint);
      auto request = NetRestDoBaseModel::create<NetEchoModel>();
      const auto outcome = run(request);
      EXPECT_EQ(outcome->successes, 0);
      EXPECT_EQ(outcome->failures, 1);
      const auto& error = request->error;
      // For a failed exchange the test does not demand an error record. It only requires below
      // that both bodies leave the same result, which may be "no error" twice.
      if (std::string(endpoint) != "access.do") {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->NetError, "reply is not JSON");
      }
      // The comparison serves as the index: false puts the plain text's result in seen[0], true
      // puts the nested one's in seen[1].
      seen[body == deep] = error ? error->NetError.value_or("") + "|" + std::to_string(error->netStatusCode) + "|" +
                                       error->failReason().value_or("")
                                 : "no error";
    }
    EXPECT_EQ(seen[0], seen[1]) << "the same failure as any reply that does not read";
  }
  // With the faults gone an ordinary request must succeed, so neither body may leave the client or
  // the exchange stuck.
  marketplace->clearFaults();
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
}

TEST_F(RequestBaseTest, Status21StoresTheDeviceAddressBeforeTheFailureCallback) {
  warmUp();
  // A stale address is planted first, so the check can tell a fresh write from a value that was
  // there already. Of the two interfaces below, loopback must be passed over and eth0 chosen.
  platform::UserDefaults::standard()->setString("10.9.9.9", "LocalHost_iP");
  platform::NetworkInterfaces::setListForTesting(std::vector<platform::InterfaceAddress>{
      {"lo", 4, "127.0.0.1", true, true}, {"eth0", 4, "192.168.31.77", true, false}});
  fault(status(21, 1));
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  std::optional<std::string> storedAtCallback;
  bool failed = false;
  // The stored value is read inside the callback. Read after the loop, it would look right even if
  // the address had been written too late for the callback to use.
  request->modelLoadInfoWithPamaInfo(platform::Value(), nullptr, [&] {
    failed = true;
    storedAtCallback = platform::UserDefaults::standard()->stringForKey("LocalHost_iP");
  });
  ASSERT_TRUE(runUntil([&] { return failed; }));
  EXPECT_EQ(storedAtCallback, "192.168.31.77");
  EXPECT_EQ(request->error->operationStatus, 21);
  EXPECT_EQ(request->error->failReason(), "啊哦，出错了，请稍后再试");

  // The next request signs and sends the new address.
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  auto last = received("rest.do").back();
  EXPECT_EQ(last.parameters.at("clientip"), "192.168.31.77");
  EXPECT_TRUE(last.signatureOk);

  // No outward interface: the stale address is not kept.
  platform::NetworkInterfaces::setListForTesting(std::vector<platform::InterfaceAddress>{{"lo", 4, "127.0.0.1", true, true}});
  fault(status(21, 1));
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->failures, 1);
  EXPECT_FALSE(platform::UserDefaults::standard()->stringForKey("LocalHost_iP"));
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  // The parameter is still sent, with an empty value, once no address is stored.
  EXPECT_EQ(received("rest.do").back().parameters.at("clientip"), "");
}

TEST_F(RequestBaseTest, Status50IsLeftToTheObserver) {
  warmUp();
  sim::Fault loggedOut = status(50, 1);
  // These fields sit beside Status at the top of the reply, not inside BizResult, and the observer
  // reads FeedBackResult from there.
  loggedOut.topLevel = R"({"FeedBackResult": -2})";
  fault(loggedOut);
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  auto outcome = run(request);
  // A loud start still runs its failure callback on Status 50, whereas the quiet start in the next
  // test runs neither.
  EXPECT_EQ(outcome->failures, 1);
  EXPECT_FALSE(request->error);  // no error record, no warning
  ASSERT_FALSE(observer->replies.empty());
  EXPECT_EQ(observer->replies.back()["Status"].intValue(), 50);
  EXPECT_EQ(observer->replies.back()["FeedBackResult"].intValue(), -2);
}

TEST_F(RequestBaseTest, QuietStart) {
  warmUp();
  int loggedOut = 0;
  LoginOutHook::install([&] { ++loggedOut; });
  // The loud warm-up has already reached the observer, so the quiet runs are checked against this
  // count and not against zero.
  const std::size_t heard = observer->replies.size();

  // Status 0 and an ordinary refusal: the callbacks, nothing else.
  auto request = NetRestDoBaseModel::create<NetStatusModel>();
  EXPECT_EQ(run(request, asking(0), true)->successes, 1);
  EXPECT_EQ(run(request, asking(7), true)->failures, 1);
  EXPECT_FALSE(request->error);
  EXPECT_EQ(request->FeedBackResult.stringValue(), "余额不足");

  // Status 50 logs the user out and calls neither callback.
  auto outcome = start(request, asking(50), true);
  ASSERT_TRUE(runUntil([&] { return loggedOut == 1; }));
  // Gives a callback that was wrongly queued after the logout a chance to run before the check
  // that there was none.
  runPending();
  EXPECT_FALSE(outcome->done());
  EXPECT_EQ(observer->replies.size(), heard);

  // The method name comes from the argument only when the object has none.
  auto bare = NetRestDoBaseModel::create<>();
  bool ok = false;
  // This object has no name of its own, so it takes the one passed here. The version is not
  // passed, yet it ends up as "1.0".
  bare->modelLoadInfoWithPamaInfo(platform::Value(), "zamet.test.echo", [&] { ok = true; }, nullptr);
  ASSERT_TRUE(runUntil([&] { return ok; }));
  EXPECT_EQ(bare->method, "zamet.test.echo");
  EXPECT_EQ(bare->vers, "1.0");
}

TEST_F(RequestBaseTest, QuietStartWhoseTokenFailsCanStartAgain) {
  auto screen = std::make_shared<RequestingScreen>();
  // One 404 in the token exchange ends the first run before anything goes to rest.do. The fault is
  // then used up, so the second start can succeed.
  fault(http(404, 1), "request.do");
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  auto first = start(request, platform::Value(), true);
  addRequestManangerWithModel(*screen, request);
  ASSERT_TRUE(runUntil([&] { return first->done(); }));
  EXPECT_EQ(first->failures, 1);
  EXPECT_FALSE(NetRequestManage::defaultNetRequestManage()->isRegistered(*request, requestOwnerKey(*screen)));
  // Not left behind in the registry: the next start goes out.
  auto second = start(request, platform::Value(), true);
  addRequestManangerWithModel(*screen, request);
  ASSERT_TRUE(runUntil([&] { return second->done(); }));
  EXPECT_EQ(second->successes, 1);
}

TEST_F(RequestBaseTest, SameObjectStartedTwiceSendsOnce) {
  warmUp();
  auto screen = std::make_shared<RequestingScreen>();
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  auto first = start(request, platform::Json{{"n", 1}});
  addRequestManangerWithModel(*screen, request);
  EXPECT_EQ(request->identifier, screen->description());
  // Ignored while the first run is open: its parameters are not sent, and its callbacks neither
  // run nor replace the first ones. That is why the last call logged carries n = 1 and not 2.
  auto second = start(request, platform::Json{{"n", 2}});
  ASSERT_TRUE(runUntil([&] { return first->done(); }));
  runPending();
  EXPECT_EQ(first->successes, 1);
  EXPECT_FALSE(second->done());
  auto sent = received("rest.do", "zamet.test.echo");
  EXPECT_EQ(sent.size(), 2u);  // the warm-up and the first start
  EXPECT_EQ(sent.back().parameters.at("paraInfo"), R"({"n":1})");

  // Once its reply is in, the object may run again.
  EXPECT_FALSE(NetRequestManage::defaultNetRequestManage()->isRegistered(*request, request->identifier));
  // Works because the finished run took the object out of the registry. An entry left there would
  // make this start look like another duplicate.
  auto third = start(request, platform::Json{{"n", 3}});
  addRequestManangerWithModel(*screen, request);
  ASSERT_TRUE(runUntil([&] { return third->done(); }));
  EXPECT_EQ(third->successes, 1);
}

TEST_F(RequestBaseTest, ScreenThatGoesCancelsItsRequests) {
  warmUp();
  auto hold = marketplace->holdNext("zamet.test.echo", sim::Marketplace::kEveryRequest);
  auto screen = std::make_shared<RequestingScreen>();
  std::vector<std::shared_ptr<Outcome>> outcomes;
  std::vector<std::weak_ptr<NetEchoModel>> requests;
  for (int i = 0; i < 3; ++i) {
    auto request = NetRestDoBaseModel::create<NetEchoModel>();
    request->view = screen->view();
    outcomes.push_back(start(request, platform::Json{{"i", i}}));
    addRequestManangerWithModel(*screen, request);
    // Only weak pointers are kept, and the loop's own pointer ends with each pass. From here on
    // the requests live through the registry and their runs, which lets the test see when those
    // let go.
    requests.push_back(request);
  }
  // Taken now because the key is derived from the screen, which is gone by the time the registry
  // is checked again.
  const std::string key = requestOwnerKey(*screen);
  EXPECT_EQ(NetRequestManage::defaultNetRequestManage()->netRequestDic[key].size(), 3u);
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 3; }));

  std::weak_ptr<RequestingScreen> gone = screen;
  screen.reset();
  EXPECT_TRUE(gone.expired());
  // count() looks without inserting; indexing with the key would create the very entry that must
  // be absent.
  EXPECT_EQ(NetRequestManage::defaultNetRequestManage()->netRequestDic.count(key), 0u);
  for (auto& request : requests) EXPECT_TRUE(request.expired());  // nothing holds them now

  // The server answers all three; nobody is called.
  hold.release();
  ASSERT_TRUE(runUntil([&] { return hold.answered() == 3; }));
  // A full round trip after the held answers went out gives the loop time to deliver them. A
  // callback that had survived the cancel would have counted by the check below.
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  for (auto& outcome : outcomes) EXPECT_FALSE(outcome->done());
}

TEST_F(RequestBaseTest, ScreenThatGoesWhileTheTokenIsOnItsWay) {
  // There is no warm-up here, so the request must first fetch a pair, and the hold stops it in
  // that exchange before rest.do.
  auto hold = marketplace->holdNext("request.do");
  auto screen = std::make_shared<RequestingScreen>();
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  auto cancelled = start(request, platform::Json{{"who", "cancelled"}});
  addRequestManangerWithModel(*screen, request);
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  // The test's own pointer goes first, so that it does not keep the request alive past its screen.
  request.reset();
  screen.reset();
  // Another request waits for the same exchange and goes out; the cancelled one never does.
  auto other = start(NetRestDoBaseModel::create<NetEchoModel>(), platform::Json{{"who", "other"}});
  hold.release();
  ASSERT_TRUE(runUntil([&] { return other->done(); }));
  EXPECT_EQ(other->successes, 1);
  runPending();
  EXPECT_FALSE(cancelled->done());
  auto sent = received("rest.do");
  // Exactly one call in total, as no warm-up preceded it. Had the cancelled request resumed when
  // the exchange finished, there would be two.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].parameters.at("paraInfo"), R"({"who":"other"})");
}

// Callbacks that hold their own request (as screens' callbacks do) keep it alive while it runs;
// once its token wait or its transfer is dropped unanswered (the client goes), it is let go.
TEST_F(RequestBaseTest, ARequestItsCallbacksHoldIsLetGoWhenItsRunIsAbandoned) {
  for (const bool paired : {false, true}) {
    SCOPED_TRACE(paired ? "waiting for the reply" : "waiting for the access pair");
    useMarketplace(*marketplace);  // again after the reset below
    if (paired) warmUp();
    // The hold decides which wait is cut off: the reply of rest.do when a pair is stored, or the
    // first step of the exchange when none is.
    auto hold = marketplace->holdNext(paired ? "zamet.test.echo" : "request.do");
    auto request = NetRestDoBaseModel::create<NetEchoModel>();
    int calls = 0;
    // Each callback owns the request, and the request owns its callbacks while the run is open.
    // The cycle keeps it alive after the test's pointer is reset, and only the end of the run can
    // break it.
    request->modelLoadInfoWithPamaInfo(platform::Value(), [request, &calls] { ++calls; },
                                       [request, &calls] { ++calls; });
    std::weak_ptr<NetEchoModel> held = request;
    request.reset();
    ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
    EXPECT_FALSE(held.expired());
    // Drops the client along with whatever could still answer. The run then releases its callbacks
    // without calling them, so the request expires and calls stays at 0.
    platform::resetAll();
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(calls, 0);
  }
}

// The shared start: registered under the screen after the start (so a second start while the
// first runs is ignored, not doubled), callbacks handed the screen and the request, and nothing
// called once the screen has gone.
TEST_F(RequestBaseTest, ScreenRequestStartsThenRegisters) {
  warmUp();
  auto screen = std::make_shared<RequestingScreen>();
  auto request = NetRestDoBaseModel::create<NetStatusModel>();
  std::vector<std::string> calls;
  auto success = [&calls](RequestingScreen& self, const std::shared_ptr<NetStatusModel>& done) {
    calls.push_back("success " + done->FeedBackResult.stringValue() + " " + std::to_string(self.isViewLoaded()));
  };
  auto failure = [&calls](RequestingScreen&) { calls.push_back("failure"); };
  startScreenRequest(*screen, request, asking(0), success, failure);
  EXPECT_EQ(request->identifier, requestOwnerKey(*screen));
  EXPECT_TRUE(NetRequestManage::defaultNetRequestManage()->isRegistered(*request, requestOwnerKey(*screen)));
  // Asks for a refusal on purpose: if this start went out, it would add a "failure" entry and a
  // second call to the server's log.
  startScreenRequest(*screen, request, asking(7), success, failure);  // still running: ignored
  ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
  runPending();
  // The trailing 0 is isViewLoaded(), so running the request and its callback did not load the
  // screen's view.
  EXPECT_EQ(calls, (std::vector<std::string>{"success 余额不足 0"}));
  EXPECT_EQ(received("rest.do", "zamet.test.status").size(), 1u);

  // The same object may start again because its earlier run has ended, and the quiet form also
  // hands the screen to the failure callback.
  startQuietScreenRequest(*screen, request, asking(7), success, failure);
  ASSERT_TRUE(runUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls.back(), "failure");

  // Gone before the reply: the request is cancelled and neither callback runs.
  auto hold = marketplace->holdNext("zamet.test.status");
  startScreenRequest(*screen, request, asking(0), success);
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  std::weak_ptr<NetStatusModel> running = request;
  // With the test's pointer gone too, the request can expire only if the registry and the run both
  // let go of it when the screen is destroyed.
  request.reset();
  screen.reset();
  EXPECT_TRUE(running.expired());
  hold.release();
  ASSERT_TRUE(runUntil([&] { return hold.answered() == 1; }));
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  EXPECT_EQ(calls.size(), 2u);
}

// The guarded start of a view's request: the callbacks need the view alive, and nothing is
// registered, so the request runs on when the view goes.
TEST_F(RequestBaseTest, GuardedRequestOfAViewIsNotRegistered) {
  warmUp();
  auto panel = std::make_shared<ui::View>();
  auto request = NetRestDoBaseModel::create<NetStatusModel>();
  int successes = 0;
  startGuardedRequest(*panel, request, asking(0), [&](ui::View&) { ++successes; });
  EXPECT_TRUE(request->identifier.empty());
  EXPECT_TRUE(NetRequestManage::defaultNetRequestManage()->netRequestDic.empty());
  ASSERT_TRUE(runUntil([&] { return successes == 1; }));

  startGuardedRequest(*panel, request, asking(0), [&](ui::View&) { ++successes; });
  panel.reset();
  // No callback will report the second run, so the wait watches the server's log instead. Each
  // record answered with HTTP 200 adds 1, and two are expected, one for each start.
  ASSERT_TRUE(runUntil([&] {
    int answered = 0;
    for (auto& record : received("rest.do", "zamet.test.status")) answered += record.httpStatus == 200;
    return answered == 2;
  }));
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  // Still 1: the second request was answered, but the view its callback needs was gone.
  EXPECT_EQ(successes, 1);
}

TEST_F(RequestBaseTest, RegistryBookkeeping) {
  // Nothing is sent in this test. The registry is driven directly, with objects that were never
  // started.
  auto registry = NetRequestManage::defaultNetRequestManage();
  EXPECT_EQ(registry, NetRequestManage::defaultNetRequestManage());
  auto a = NetRestDoBaseModel::create<NetEchoModel>();
  auto b = NetRestDoBaseModel::create<NetEchoModel>();
  registry->setRequesticWithModel(a, "owner");
  registry->setRequesticWithModel(a, "owner");
  registry->setRequesticWithModel(b, "owner");
  // Three calls leave two entries, because a is already listed when it is added the second time.
  EXPECT_EQ(registry->netRequestDic["owner"].size(), 2u);
  EXPECT_TRUE(registry->isRegistered(*a, "owner"));
  EXPECT_FALSE(registry->isRegistered(*a, "other"));

  registry->deleteModelValueForKey(*a, "owner");
  EXPECT_EQ(registry->netRequestDic["owner"].size(), 1u);
  // Removing a again changes nothing; b is still there and is removed by the next call.
  registry->deleteModelValueForKey(*a, "owner");
  registry->deleteModelValueForKey(*b, "owner");
  EXPECT_EQ(registry->netRequestDic.count("owner"), 1u);  // the empty entry stays

  // Cancelling under an unknown key must be harmless, since a screen may go without ever having
  // registered a request.
  registry->canelRequestWithIdentifier("never registered");
  registry->setRequesticWithModel(a, "owner");
  // Set by hand so that the cancel leaves a visible trace: it clears the identifier of the request
  // it reaches.
  b->identifier = "owner";
  registry->setRequesticWithModel(b, "owner");
  registry->canelRequestWithIdentifier("owner");
  // Cancelling removes the whole entry, unlike deleting its requests one by one, which left an
  // empty one above.
  EXPECT_EQ(registry->netRequestDic.count("owner"), 0u);
  EXPECT_TRUE(b->identifier.empty());  // cancelled

  registry->setRequesticWithModel(a, "x");
  registry->deleteDicValueForKey("x");
  EXPECT_TRUE(registry->netRequestDic.empty());
  registry->setRequesticWithModel(a, "y");
  registry->deleteAllValues();
  EXPECT_TRUE(registry->netRequestDic.empty());
}

TEST_F(RequestBaseTest, ReplyCacheServesFreshSuccessesOnly) {
  auto cached = [&] {
    // Every call makes a new object with the same cacheIdentifier, so a hit can only come from the
    // shared cache and not from values left on the request.
    auto request = NetRestDoBaseModel::create<NetStatusModel>();
    request->cache = true;
    request->cacheIdentifier = "status-cache";
    return request;
  };
  EXPECT_EQ(run(cached(), asking(7))->failures, 1);   // a refusal is not kept
  EXPECT_EQ(run(cached(), asking(0))->successes, 1);
  // Both runs reached the server. A cached refusal would have kept the second one from being sent.
  EXPECT_EQ(received("rest.do").size(), 2u);

  clock().advance(1800);
  auto fromCache = cached();
  // Asks for Status 7 yet succeeds with the stored reply, so a hit goes by cacheIdentifier and not
  // by the parameters. An age of exactly 1800 still counts as fresh.
  auto outcome = start(fromCache, asking(7));
  EXPECT_FALSE(outcome->done());  // later, like any reply
  ASSERT_TRUE(runUntil([&] { return outcome->done(); }));
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_EQ(fromCache->FeedBackResult.stringValue(), "余额不足");
  EXPECT_EQ(received("rest.do").size(), 2u);

  // The reply is now 1801 old and no longer served, so the log grows from 2 calls to 3. The hit at
  // 1800 did not renew its age.
  clock().advance(1);
  EXPECT_EQ(run(cached(), asking(0))->successes, 1);
  EXPECT_EQ(received("rest.do").size(), 3u);
}

}  // namespace
}  // namespace vorn::test

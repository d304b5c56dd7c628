#include "NetTest.h"
#include "net/NetRequestManage.h"
#include "platform/core/Application.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/UserDefaults.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {
namespace {

class TransportTest : public NetTest {
 protected:
  struct Seen {
    bool failed = false;
    bool succeeded = false;
    std::optional<NetError> error;  // a copy, taken inside the failure callback
  };

  // Runs an echo request with that retry count and records what its callbacks saw.
  std::shared_ptr<Seen> runEcho(const std::shared_ptr<NetEchoModel>& request) {
    auto seen = std::make_shared<Seen>();
    std::weak_ptr<NetEchoModel> weak = request;
    request->modelLoadInfoWithPamaInfo(
        platform::Value(), [seen] { seen->succeeded = true; },
        [seen, weak] {
          seen->failed = true;
          if (auto r = weak.lock(); r && r->error) seen->error = *r->error;
        });
    EXPECT_TRUE(runUntil([&] { return seen->failed || seen->succeeded; }));
    return seen;
  }
  std::size_t attempts() const { return received("rest.do", "zamet.test.echo").size(); }
};

TEST_F(TransportTest, RetryCountsAndTextsByHttpStatus) {
  sim::Fault json;
  json.contentType = "application/json";
  sim::Fault notJson;
  notJson.body = "<html>busy</html>";
  notJson.contentType = "text/html";
  sim::Fault drop;
  drop.dropConnection = true;
  // Another origin the app would trust as its own server: a redirect there must not carry the
  // signed fields (tokens, digests) to it.
  std::unique_ptr<sim::Marketplace> elsewhere;
  std::string elsewhereBase;
  ASSERT_TRUE(startMarketplace(elsewhere, elsewhereBase));
  const auto redirect = [&](int code) {
    sim::Fault fault = http(code);
    fault.location = elsewhere->restAddress();
    return fault;
  };
  struct Case {
    const char* what;
    sim::Fault fault;
    unsigned long retries;
    std::size_t attempts;
    long long code;
    std::optional<std::string> reason;
    bool cleared;  // error and identifier forgotten once the callbacks returned
    bool changesState = false;
  };
  const Case cases[] = {
      {"500, no retries", http(500), 0, 1, 500, std::nullopt, false},
      {"500, three retries", http(500), 3, 4, 500, std::nullopt, false},
      {"403, one retry", http(403), 1, 2, 403, std::nullopt, false},
      {"404", http(404), 3, 1, 404, "网络无响应", true},
      {"400", http(400), 3, 1, 400, "网络异常", true},
      {"405", http(405), 3, 1, 405, "网络未允许", true},
      {"406", http(406), 3, 1, 406, "无法访问", true},
      {"connection dropped", drop, 3, 1, 0, "无网络连接", true},
      // The server answered and acted: the same fields are not sent again.
      {"200 as application/json", json, 3, 1, 200, std::nullopt, false},
      // ...and its reply is no reply at all: the server's failure text, not a network's.
      {"200 that is not JSON", notJson, 3, 1, 200, "啊哦，出错了，请稍后再试", false},
      // A redirect is not followed: the attempt fails with its status, as one the texts do not
      // name, and only the server asked is asked again.
      {"307 elsewhere", redirect(307), 0, 1, 307, std::nullopt, false},
      {"308 elsewhere, three retries", redirect(308), 3, 4, 308, std::nullopt, false},
      {"302 elsewhere", redirect(302), 0, 1, 302, std::nullopt, false},
      {"307 elsewhere of a post that changes something", redirect(307), 3, 1, 307, std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    marketplace->clearRequestLog();
    fault(c.fault);
    auto request = NetRestDoBaseModel::create<NetEchoModel>();
    request->ReTryCount = c.retries;
    request->changesState = c.changesState;
    request->identifier = "<Owner: 0x1>";
    auto seen = runEcho(request);
    EXPECT_TRUE(seen->failed);
    EXPECT_FALSE(seen->succeeded);
    EXPECT_EQ(attempts(), c.attempts);
    EXPECT_EQ(request->requestCount, c.attempts);
    ASSERT_TRUE(seen->error);
    EXPECT_EQ(seen->error->netStatusCode, c.code);
    EXPECT_EQ(seen->error->failReason(), c.reason);
    EXPECT_EQ(request->error == nullptr, c.cleared);
    EXPECT_EQ(request->identifier.empty(), c.cleared);
    EXPECT_FALSE(request->isExecuting);
    EXPECT_TRUE(elsewhere->requestLog().empty());
    marketplace->clearFaults();
  }
  EXPECT_FALSE(platform::Application::shared()->isNetworkActivityIndicatorVisible());
}

TEST_F(TransportTest, RetriesUntilAnAttemptSucceeds) {
  fault(http(500, 2));
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  request->ReTryCount = 3;
  auto seen = runEcho(request);
  EXPECT_TRUE(seen->succeeded);
  EXPECT_EQ(attempts(), 3u);
  // Every attempt carried the same fields, signature and time included.
  auto log = received("rest.do", "zamet.test.echo");
  EXPECT_EQ(log[0].parameters, log[2].parameters);
  EXPECT_EQ(log[2].status, 0);
}

TEST_F(TransportTest, RefusedConnectionIsNotRepeated) {
  // A stored pair, so that only rest.do goes out; then a port where nothing listens.
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  sim::Marketplace closed;
  auto address = closed.start(0);
  ASSERT_TRUE(address);
  closed.stop();
  platform::DeploySettings::shared()->setOverride("server.baseAddress", *address);

  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  request->ReTryCount = 3;
  auto seen = runEcho(request);
  EXPECT_TRUE(seen->failed);
  ASSERT_TRUE(seen->error);
  EXPECT_EQ(seen->error->netStatusCode, 0);
  EXPECT_EQ(seen->error->failReason(), "无网络连接");
  EXPECT_TRUE(seen->error->NetError.has_value());
  EXPECT_EQ(request->requestCount, 1u);
}

TEST_F(TransportTest, TimeOutIsNotRepeated) {
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  // Never answered while the app waits: its own time-out, on the app's clock, ends the attempt.
  auto hold = marketplace->holdNext("zamet.test.echo", sim::Marketplace::kEveryRequest);
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  request->ReTryCount = 3;
  request->TimeOutInterval = 1;
  auto seen = std::make_shared<Seen>();
  request->modelLoadInfoWithPamaInfo(platform::Value(), [seen] { seen->succeeded = true; }, [seen, request] {
    seen->failed = true;
    if (request->error) seen->error = *request->error;
  });
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  clock().advance(1);
  ASSERT_TRUE(runUntil([&] { return seen->failed || seen->succeeded; }));
  ASSERT_TRUE(seen->error);
  EXPECT_EQ(seen->error->netStatusCode, 0);
  EXPECT_EQ(seen->error->failReason(), "无网络连接");
  EXPECT_EQ(request->requestCount, 1u);
}

TEST_F(TransportTest, DefaultTimeOutIsTwentySeconds) {
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  EXPECT_EQ(request->TimeOutInterval, 0u);
  EXPECT_EQ(run(request)->successes, 1);
  EXPECT_EQ(request->TimeOutInterval, 20u);
}

TEST_F(TransportTest, ErrorRecordTexts) {
  struct Case {
    long long code;
    std::optional<long long> status;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {0, std::nullopt, "无网络连接"},   {400, std::nullopt, "网络异常"}, {404, std::nullopt, "网络无响应"},
      {405, std::nullopt, "网络未允许"}, {406, std::nullopt, "无法访问"}, {500, std::nullopt, std::nullopt},
      {401, std::nullopt, std::nullopt}, {-1, 3, "抱歉服务器异常"},      {-1, 4, "操作过于频繁，请稍后再试"},
      {-1, 21, "啊哦，出错了，请稍后再试"}, {-1, 63, "啊哦，出错了，请稍后再试"}, {404, 4, "网络无响应"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    NetError error;
    error.netStatusCode = c.code;
    if (c.status) error.setOperationStatus(*c.status);
    EXPECT_EQ(error.failReason(), c.text);
    if (c.status) {
      EXPECT_EQ(error.operationStatus, *c.status);
    }
  }
}

TEST_F(TransportTest, CancelStopsTheAttemptAndForgetsEverything) {
  EXPECT_EQ(run(NetRestDoBaseModel::create<NetEchoModel>())->successes, 1);
  auto hold = marketplace->holdNext("zamet.test.echo");
  auto request = NetRestDoBaseModel::create<NetEchoModel>();
  request->identifier = "<Owner: 0x2>";
  auto outcome = start(request);
  ASSERT_TRUE(request->isExecuting);
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));  // on the server, answer pending
  EXPECT_EQ(attempts(), 2);
  EXPECT_TRUE(request->returnBlock() && request->errorBlock() && request->failureBlock());
  request->cancleOperation();
  EXPECT_FALSE(request->isExecuting);
  EXPECT_TRUE(request->identifier.empty());
  EXPECT_TRUE(request->parameter.empty());
  EXPECT_FALSE(request->callbacksOwed());
  EXPECT_FALSE(request->BaseNetRequestModel::callbacksOwed());  // the transport's own
  EXPECT_FALSE(request->returnBlock() || request->errorBlock() || request->failureBlock());
  // The answer still comes; nobody hears it.
  hold.release();
  ASSERT_TRUE(runUntil([&] { return hold.answered() == 1; }));
  auto sentinel = run(NetRestDoBaseModel::create<NetEchoModel>());
  EXPECT_EQ(sentinel->successes, 1);
  EXPECT_FALSE(outcome->done());
}

}  // namespace
}  // namespace vorn::test

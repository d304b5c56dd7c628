/*
 * Drives the shared HTTP client end to end against a loopback server owned by the fixture. A
 * request is started on the test thread, its transfer goes on elsewhere, and the result is queued
 * for the main run loop, so a callback waits until the test turns that loop or advances the manual
 * clock. Tests that need a transfer in flight post to /hold, wait for heldArrived(), act, and then
 * release the server. Callbacks capture locals by reference, so a test must see its callback run,
 * or cancel or reset the transfer, before those locals go away.
 */
#include <chrono>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "LoopbackServer.h"
#include "platform/core/Date.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/http/HttpClient.h"
#include "platform/http/JsonReply.h"
#include "support/AppTest.h"

namespace {

using platform::RunLoop;
using platform::http::FormFields;
using platform::http::HttpClient;
using platform::http::HttpResponse;

class HttpClientTest : public vorn::test::AppTest {
 protected:
  // A test may end with a request still held. The server thread is joined before the base class
  // tears down, so no handler outlives the test's environment.
  void TearDown() override {
    server.release();
    server.stop();
    AppTest::TearDown();
  }

  // Posts and turns the run loop until the callback has run.
  HttpResponse post(const std::string& path, const FormFields& fields = {}, double timeout = 5) {
    // Empty means that no callback has come yet, which a response with statusCode 0 could not
    // express.
    std::optional<HttpResponse> result;
    HttpClient::shared()->postForm(server.url(path), fields, timeout, [&](const HttpResponse& r) { result = r; });
    EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
    // After a failed wait the caller gets a default response instead of reading an empty optional.
    // The check above is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    return result.value_or(HttpResponse{});
  }

  // Waits, without turning the run loop, until the client has handed every result to it.
  static bool waitForWorker(double seconds = 10) {
    // Measured on the steady clock, since the app's manual clock does not move by itself and the
    // deadline would never come.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (HttpClient::shared()->runningCount() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }

  // The test framework builds a new fixture for each test, so the port, the gate of /hold and its
  // counters start afresh.
  vorn::test::LoopbackServer server;
};

TEST_F(HttpClientTest, FormFieldsArriveIntactWhateverTheyHold) {
  // Each text holds something a form decoder could misread: "&" and "=" separate fields, "+" can
  // mean a space, "%" starts an escape, and an empty value must not make its key vanish.
  const char* texts[] = {"a&b", "x=y", "with space", "中文 名字", "1+1", "100%", "", "line\nbreak", "~._-", "a=b&c=d"};
  FormFields fields;
  for (std::size_t i = 0; i < std::size(texts); ++i) fields["k" + std::to_string(i)] = texts[i];
  fields["name & = 名"] = "v";

  auto response = post("/echo", fields);
  ASSERT_EQ(response.statusCode, 200);
  auto echo = nlohmann::json::parse(response.body);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(echo["params"]["k" + std::to_string(i)], texts[i]);
  }
  EXPECT_EQ(echo["params"]["name & = 名"], "v");
  // Ten texts and the one awkward key make 11 fields. Were "a=b&c=d" sent unescaped, it would
  // split and a stray "c" would raise the count.
  EXPECT_EQ(echo["params"].size(), fields.size());
  EXPECT_EQ(echo["contentType"], "application/x-www-form-urlencoded; charset=utf-8");
  // Spaces as %20 and "+" escaped, so a decoder of either school reads the same text.
  const std::string body = echo["body"];
  // The raw body is searched because the decoded params look the same whether a space travelled as
  // "+" or as "%20".
  EXPECT_NE(body.find("k2=with%20space"), std::string::npos) << body;
  EXPECT_NE(body.find("k4=1%2B1"), std::string::npos) << body;
  EXPECT_NE(body.find("k3=%E4%B8%AD%E6%96%87%20"), std::string::npos) << body;
}

TEST_F(HttpClientTest, FormEncodingEscapesAllButUnreservedCharacters) {
  // "a b" comes out before "b" although it was given second: fields are written in key order. 中 is
  // the three UTF-8 bytes E4 B8 AD, each escaped on its own in upper-case hex.
  EXPECT_EQ(platform::http::formEncode({{"b", "中"}, {"a b", "&=+%/?"}}), "a%20b=%26%3D%2B%25%2F%3F&b=%E4%B8%AD");
  EXPECT_EQ(platform::http::formEncode({{"k", ""}}), "k=");
  EXPECT_EQ(platform::http::formEncode({}), "");
  EXPECT_EQ(platform::http::percentEncode("AZaz09-._~"), "AZaz09-._~");
}

TEST_F(HttpClientTest, ResultArrivesOnTheRunLoopOnly) {
  const auto mainThread = std::this_thread::get_id();
  std::optional<std::thread::id> calledOn;
  HttpClient::shared()->postForm(server.url("/echo"), {{"a", "1"}}, 5,
                                 [&](const HttpResponse&) { calledOn = std::this_thread::get_id(); });
  // The transfer is over at this point but the loop has not turned, so the result must be sitting
  // in the queue with the callback not yet run.
  ASSERT_TRUE(waitForWorker());
  EXPECT_FALSE(calledOn) << "the callback ran before the run loop turned";
  // At least one rather than exactly one, so that other work queued on the main loop does not
  // break the test.
  EXPECT_GE(RunLoop::main().pendingTaskCount(), 1u);
  runPending();
  ASSERT_TRUE(calledOn);
  EXPECT_EQ(*calledOn, mainThread);
}

// On the app's manual clock a transfer times out as that clock passes its time-out, whatever real
// time the server takes: short of it the reply is still awaited, at it the transfer ends without
// a response and stops; the reply let go afterwards reaches nobody.
TEST_F(HttpClientTest, OnAManualClockTheTimeOutFallsDueOnTheAppsClock) {
  int calls = 0;
  std::optional<HttpResponse> result;
  HttpClient::shared()->postForm(server.url("/hold"), {}, 20, [&](const HttpResponse& r) {
    ++calls;
    result = r;
  });
  // The clock may move only once the server holds the request; otherwise the time-out could fall
  // before sending and neverSent could differ.
  ASSERT_TRUE(runUntil([&] { return server.heldArrived() == 1; }));
  clock().advance(19.9);
  runPending();
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(HttpClient::shared()->runningCount(), 1u);
  // 19.9 + 0.1 reaches the 20 seconds given to postForm. Advancing the clock runs what has fallen
  // due, so the result is checked with no turn of the loop in between.
  clock().advance(0.1);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->statusCode, 0);
  EXPECT_FALSE(result->errorText.empty());
  EXPECT_FALSE(result->neverSent) << "the server had the request";
  // The callback can come before the transfer has wound down, so its end is awaited separately,
  // and before the server is released.
  ASSERT_TRUE(runUntil([] { return HttpClient::shared()->runningCount() == 0; }));
  server.release();
  ASSERT_TRUE(runUntil([&] { return server.heldAnswered() == 1; }));
  // Gives a second callback its chance to run, so that the count below would reveal it.
  runPending();
  EXPECT_EQ(calls, 1);
}

// On the real clock the transfer's own time-out ends it.
TEST_F(HttpClientTest, OnTheRealClockTimeOutReportsNoResponse) {
  platform::setClock(std::make_shared<platform::RealClock>());
  auto started = std::chrono::steady_clock::now();
  // Nothing releases /hold while this waits, so only the time-out of 0.3 seconds can end the
  // transfer.
  auto response = post("/hold", {}, 0.3);
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(response.statusCode, 0);
  EXPECT_FALSE(response.received());
  EXPECT_FALSE(response.errorText.empty());
  EXPECT_FALSE(response.neverSent);
  // The lower bound leaves a little slack for timer rounding; the upper one is wide so that a busy
  // machine does not fail the test.
  EXPECT_GE(elapsed, 0.25);
  EXPECT_LT(elapsed, 5.0);
}

// Nothing was sent: the caller may tell a post that changes something as undone.
TEST_F(HttpClientTest, RefusedConnectionReportsNoResponseAndNothingSent) {
  std::string url = server.url("/echo");
  // Stopping the server leaves nothing listening on its port, so the connection is refused before
  // a byte of the request goes out.
  server.stop();
  std::optional<HttpResponse> result;
  HttpClient::shared()->postForm(url, {}, 5, [&](const HttpResponse& r) { result = r; });
  ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->statusCode, 0);
  EXPECT_FALSE(result->errorText.empty());
  EXPECT_TRUE(result->neverSent);
}

TEST_F(HttpClientTest, HttpErrorCodesReachTheCallerWithTheirBody) {
  struct Case {
    const char* path;
    int code;
  };
  // An error status is still a reply: received() stays true and errors differ from 200 only in
  // isSuccessStatus(). No handler matches /no/such/path, so the server library itself answers 404.
  const Case cases[] = {{"/status/404", 404}, {"/status/500", 500}, {"/status/400", 400},
                        {"/status/406", 406}, {"/no/such/path", 404}, {"/status/200", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto response = post(c.path);
    EXPECT_EQ(response.statusCode, c.code);
    EXPECT_TRUE(response.received());
    EXPECT_EQ(response.isSuccessStatus(), c.code == 200);
    EXPECT_FALSE(response.neverSent);
  }
  EXPECT_EQ(post("/status/500").body, "{}");
}

TEST_F(HttpClientTest, ContentTypeDecidesWhetherTheReplyIsAccepted) {
  const std::vector<std::string> accepted = {"text/json", "text/html", "text/Appilication"};
  struct Case {
    const char* type;
    bool ok;
  };
  const Case cases[] = {{"text/json", true},          {"text/json; charset=utf-8", true}, {"text/html", true},
                        {"text/Appilication", true},  {"application/json", false},        {"text/plain", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Escaped so that the ";" and "=" of "text/json; charset=utf-8" survive the query; the server
    // then sends the text back as its Content-Type.
    auto response = post("/typed?type=" + platform::http::percentEncode(c.type));
    EXPECT_EQ(response.statusCode, 200);
    auto reply = platform::http::decodeJsonReply(response, accepted);
    EXPECT_EQ(reply.ok(), c.ok);
    EXPECT_EQ(reply.statusCode, 200);
    if (c.ok) {
      EXPECT_EQ(reply.value["a"].intValue(), 1);
    } else {
      EXPECT_EQ(reply.failure, platform::http::JsonReplyFailure::ContentType);
    }
  }
}

TEST_F(HttpClientTest, CancelBeforeTheReplyMeansNoCallback) {
  int calls = 0;
  auto task = HttpClient::shared()->postForm(server.url("/hold"), {}, 5, [&](const HttpResponse&) { ++calls; });
  // Makes sure that the cancel hits a transfer in flight and not one still waiting to start.
  ASSERT_TRUE(runUntil([&] { return server.heldArrived() == 1; }));
  task->cancel();
  EXPECT_TRUE(task->isCancelled());
  server.release();
  ASSERT_TRUE(runUntil([&] { return HttpClient::shared()->runningCount() == 0; }));
  runPending();
  EXPECT_EQ(calls, 0);
  // A cancelled task does not count as finished, even after its transfer has ended.
  EXPECT_FALSE(task->isFinished());

  // The client goes on serving later requests.
  EXPECT_EQ(post("/echo").statusCode, 200);
}

TEST_F(HttpClientTest, CancelAfterTheResultArrivedButBeforeDeliveryMeansNoCallback) {
  int calls = 0;
  auto task = HttpClient::shared()->postForm(server.url("/echo"), {}, 5, [&](const HttpResponse&) { ++calls; });
  // The result is now queued but undelivered, so cancel() has to stop a delivery that is already
  // waiting in the loop.
  ASSERT_TRUE(waitForWorker());
  task->cancel();
  runPending();
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, CancelAfterDeliveryIsHarmless) {
  int calls = 0;
  auto task = HttpClient::shared()->postForm(server.url("/echo"), {}, 5, [&](const HttpResponse&) { ++calls; });
  ASSERT_TRUE(runUntil([&] { return task->isFinished(); }));
  task->cancel();
  EXPECT_EQ(calls, 1);
  // Once the callback has run, cancel() changes nothing: the task stays finished and is not marked
  // cancelled.
  EXPECT_FALSE(task->isCancelled());
}

TEST_F(HttpClientTest, DroppingTheHandleKeepsTheTransferGoing) {
  int calls = 0;
  // The returned task is discarded at once, so the transfer must not depend on the caller keeping
  // it. Only a status of 200 adds to calls, so the wait below checks the status too.
  HttpClient::shared()->postForm(server.url("/echo"), {}, 5, [&](const HttpResponse& r) { calls += r.statusCode == 200; });
  ASSERT_TRUE(runUntil([&] { return calls == 1; }));
}

TEST_F(HttpClientTest, ResetAbandonsRunningTransfersWithoutCallbacks) {
  int calls = 0;
  HttpClient::shared()->postForm(server.url("/hold"), {}, 5, [&](const HttpResponse&) { ++calls; });
  ASSERT_TRUE(runUntil([&] { return server.heldArrived() == 1; }));
  platform::resetAll();
  server.release();
  // The server's counter is watched because shared() now gives a new client, whose runningCount()
  // says nothing about the abandoned transfer.
  ASSERT_TRUE(runUntil([&] { return server.heldAnswered() == 1; }));
  runPending();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(post("/echo").statusCode, 200);  // a new shared client
}

TEST_F(HttpClientTest, GetSendsTheQueryAndJsonHeaders) {
  std::optional<HttpResponse> result;
  HttpClient::shared()->getJson(server.url("/echo"), {{"q", "a b&c"}, {"名", "值"}}, 5,
                                [&](const HttpResponse& r) { result = r; });
  ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
  ASSERT_EQ(result->statusCode, 200);
  auto echo = nlohmann::json::parse(result->body);
  EXPECT_EQ(echo["params"]["q"], "a b&c");
  EXPECT_EQ(echo["params"]["名"], "值");
  EXPECT_EQ(echo["accept"], "application/json");
  EXPECT_EQ(echo["contentType"], "application/json; charset=utf-8");
}

TEST_F(HttpClientTest, ARedirectNotFollowedComesBackWithItsLocation) {
  const auto get = [&](const std::string& to, bool follow) {
    platform::http::HttpRequest request;
    // The target is escaped so that its own "?" and "&" stay part of "to" and do not become
    // further parameters of /redirect.
    request.url = server.url("/redirect?to=" + platform::http::percentEncode(to));
    request.followRedirects = follow;
    std::optional<HttpResponse> result;
    HttpClient::shared()->send(request, [&](const HttpResponse& r) { result = r; });
    EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
    return result.value_or(HttpResponse{});
  };
  // A path is resolved against the page asked for, so "/echo?x=1" comes back as a full address on
  // the server's port.
  const struct {
    std::string to;
    std::string location;
  } cases[] = {
      // An app's link stays exactly as sent, the case of its scheme too.
      {"bVorn://LoKitQR?OrderId=DD1&ServiceType=1", "bVorn://LoKitQR?OrderId=DD1&ServiceType=1"},
      {"/echo?x=1", server.url("/echo?x=1")},
      {server.url("/echo"), server.url("/echo")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const auto response = get(c.to, false);
    EXPECT_EQ(response.statusCode, 302);
    EXPECT_EQ(response.location, c.location);
  }
  // Followed by default: the page it leads to, and no location.
  const auto followed = get("/echo", true);
  EXPECT_EQ(followed.statusCode, 200);
  EXPECT_EQ(followed.location, "");
}

TEST_F(HttpClientTest, OversizedReplyFailsWithoutResponse) {
  auto small = post("/big?size=1000");
  EXPECT_EQ(small.statusCode, 200);
  EXPECT_EQ(small.body.size(), 1000u);
  // One byte over the client's default bound is enough to fail. The caller then sees status 0 and
  // an empty body, not the part that had arrived.
  auto large = post("/big?size=" + std::to_string(HttpClient::kMaxBodySize + 1));
  EXPECT_EQ(large.statusCode, 0);
  EXPECT_TRUE(large.body.empty());
}

TEST_F(HttpClientTest, AReplyLargerThanTheRequestsOwnBoundFailsWithoutResponse) {
  // Each size is tried with a declared length and chunked. Chunked, 1001 bytes come in pieces of
  // 400, 400 and 201, so the bound of 1000 is crossed only in the third piece.
  const struct {
    const char* path;
    bool received;
  } cases[] = {
      {"/big?size=1000", true},
      {"/big?size=1001", false},
      {"/big?size=1000&chunked=1", true},
      {"/big?size=1001&chunked=1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // formPost builds the same kind of request without sending it, which leaves room to set a
    // bound for this request alone.
    auto request = HttpClient::formPost(server.url(c.path), {}, 5);
    request.maxBodySize = 1000;
    std::optional<HttpResponse> result;
    HttpClient::shared()->send(std::move(request), [&](const HttpResponse& r) { result = r; });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->received(), c.received);
    EXPECT_EQ(result->body.size(), c.received ? 1000u : 0u);
    if (!c.received) {
      EXPECT_EQ(result->errorText, "reply larger than 1000 bytes");
    }
  }
}

TEST_F(HttpClientTest, ManyTransfersAtOnceEachGetTheirOwnReply) {
  std::map<int, std::string> replies;
  for (int i = 0; i < 20; ++i) {
    // i is captured by value, because the loop has moved on when the callbacks run. They all run
    // on the run loop, so the map needs no lock.
    HttpClient::shared()->postForm(server.url("/echo"), {{"n", std::to_string(i)}}, 5, [&, i](const HttpResponse& r) {
      replies[i] = nlohmann::json::parse(r.body)["params"]["n"];
    });
  }
  ASSERT_TRUE(runUntil([&] { return replies.size() == 20; }));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(replies[i], std::to_string(i));
}

}  // namespace

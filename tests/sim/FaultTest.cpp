/*
 * Checks the faults and holds a test can place on the marketplace, seen both from the client's
 * response and from the request log. A fault is set under a method, an endpoint or "*" and changes
 * or replaces the answers that follow. A hold lets the request be carried out but keeps its reply
 * back until the test lets it go, so tests first wait for the request to arrive and only then act.
 * The fixture's handled and counted() tell whether the handler ran and whether its change still
 * stands.
 */
#include <optional>
#include <string>
#include <vector>

#include "MarketplaceFixture.h"
#include "platform/http/HttpClient.h"
#include "platform/http/JsonReply.h"

namespace vorn::test {
namespace {

// The content types the client side accepts, spelled as they have to match. "application/json" is
// absent on purpose of the content type test below, which needs it refused.
const std::vector<std::string> kAccepted = {"text/json", "text/html", "text/Appilication"};

using FaultTest = CountingMarketplaceTest;

TEST_F(FaultTest, ForcedStatusSkipsTheHandler) {
  sim::Fault fault;
  fault.status = 50;
  marketplace->setFault("zamet.test.count", fault);
  auto reply = envelope(count());
  EXPECT_EQ(reply["Status"], 50);
  EXPECT_TRUE(reply["BizResult"].is_null());
  // Zero shows that the Status came from the fault alone; a handler that ran and was overruled
  // would give the same envelope.
  EXPECT_EQ(handled, 0);
  // Other methods are untouched.
  EXPECT_EQ(envelope(callRest(restInput(access)))["Status"], 0);
  marketplace->clearFault("zamet.test.count");
  EXPECT_EQ(envelope(count())["Status"], 0);
  EXPECT_EQ(handled, 1);
}

TEST_F(FaultTest, KeysBesideTheEnvelopeFromAFaultOrAHandler) {
  sim::Fault fault;
  fault.status = 50;
  // Status and BizResult belong to the envelope: the 0 and the text given here must lose to 50 and
  // null, while FeedBackResult passes through.
  fault.topLevel = R"({"FeedBackResult": -2, "Status": 0, "BizResult": "kept out"})";
  // Used up by the first call, so the plain count() at the end of the test meets no fault.
  fault.times = 1;
  marketplace->setFault("zamet.test.count", fault);
  auto reply = envelope(count());
  EXPECT_EQ(reply["Status"], 50);
  EXPECT_EQ(reply["FeedBackResult"], -2);
  EXPECT_TRUE(reply["BizResult"].is_null());
  EXPECT_EQ(handled, 0);

  marketplace->registerMethod("zamet.test.refuse", "1.0", [](sim::Call&) {
    return sim::Reply::failure(7, {{"ResultNo", 1}}).with("FeedBackResult", "余额不足");
  });
  reply = envelope(callRest(restInput(access, "zamet.test.refuse")));
  // The whole object is compared, so a further key at the top level would fail here too.
  EXPECT_EQ(reply, nlohmann::json::parse(R"({"Status": 7, "BizResult": {"ResultNo": 1}, "FeedBackResult": "余额不足"})"));
  // Without extra keys the envelope is just Status and BizResult.
  EXPECT_EQ(envelope(count()).size(), 2u);
}

TEST_F(FaultTest, ForcedHttpCodesReachTheClient) {
  // Each setFault replaces the one before under the same name. The order matters for the log check
  // after the loop, which expects the last code, 403.
  for (int code : {500, 404, 400, 403}) {
    SCOPED_TRACE(code);
    sim::Fault fault;
    fault.httpStatus = code;
    marketplace->setFault("zamet.test.count", fault);
    auto response = count();
    EXPECT_EQ(response.statusCode, code);
    EXPECT_EQ(platform::http::decodeJsonReply(response, kAccepted).failure, platform::http::JsonReplyFailure::HttpStatus);
  }
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(marketplace->requestLog().back().httpStatus, 403);
}

TEST_F(FaultTest, ForcedContentTypeIsRefusedByTheClient) {
  sim::Fault fault;
  fault.contentType = "application/json";
  marketplace->setFault("zamet.test.count", fault);
  auto response = count();
  EXPECT_EQ(response.statusCode, 200);
  EXPECT_EQ(response.contentType, "application/json");
  auto reply = platform::http::decodeJsonReply(response, kAccepted);
  EXPECT_EQ(reply.failure, platform::http::JsonReplyFailure::ContentType);
  EXPECT_EQ(reply.statusCode, 200);
  EXPECT_EQ(handled, 1);  // the handler ran; only the label is wrong
}

TEST_F(FaultTest, ForcedBodyThatIsNotJson) {
  sim::Fault fault;
  fault.body = "<html>busy</html>";
  // An accepted type is needed here: with another the client would refuse the label and never come
  // to parse the body.
  fault.contentType = "text/html";
  marketplace->setFault("zamet.test.count", fault);
  auto response = count();
  EXPECT_EQ(response.body, "<html>busy</html>");
  EXPECT_EQ(platform::http::decodeJsonReply(response, kAccepted).failure, platform::http::JsonReplyFailure::NotJson);
  // The body held no envelope, so the log records no Status at all, which differs from a Status of
  // 0.
  EXPECT_FALSE(marketplace->requestLog().back().status);
}

TEST_F(FaultTest, DroppedConnectionGivesNoResponse) {
  sim::Fault fault;
  fault.dropConnection = true;
  fault.times = 1;
  marketplace->setFault("zamet.test.count", fault);
  auto dropped = count();
  EXPECT_EQ(dropped.statusCode, 0);
  EXPECT_FALSE(dropped.received());
  EXPECT_EQ(handled, 0);
  // A dropped request is still logged; HTTP status 0 marks that nothing was sent back.
  auto record = marketplace->requestLog().back();
  EXPECT_TRUE(record.faulted);
  EXPECT_EQ(record.httpStatus, 0);
  // Only once: the next request is answered.
  EXPECT_EQ(envelope(count())["Status"], 0);
}

TEST_F(FaultTest, FaultCountsDownAndThenClearsItself) {
  sim::Fault fault;
  fault.httpStatus = 500;
  // Three calls use the fault up: they give 500 without reaching the handler, and the fourth gives
  // 200 and makes handled 1.
  fault.times = 3;
  marketplace->setFault("zamet.test.count", fault);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(count().statusCode, 500);
  EXPECT_EQ(count().statusCode, 200);
  EXPECT_EQ(handled, 1);
}

TEST_F(FaultTest, EndpointAndWildcardFaults) {
  sim::Fault refuse;
  refuse.status = 4;
  // The fault is on access.do only, so the request token before it is still given out as usual.
  marketplace->setFault("access.do", refuse);
  auto request = envelope(post(marketplace->requestAddress(), requestDoForm(key(), "1")));
  EXPECT_EQ(request["Status"], 0);
  Pair pair{request["BizResult"]["RequestToken"], request["BizResult"]["RequestSecret"]};
  auto access = envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1", pair)));
  EXPECT_EQ(access["Status"], 4);
  EXPECT_TRUE(access["BizResult"].is_null());
  marketplace->clearFaults();
  // The faulted attempt did not use up the request token.
  EXPECT_EQ(envelope(post(marketplace->accessAddress(), accessDoForm(key(), "1", pair)))["Status"], 0);

  sim::Fault down;
  down.dropConnection = true;
  // "*" covers every endpoint and method that has no fault of its own: request.do is dropped by
  // it, while zamet.test.count answers Status 3.
  marketplace->setFault("*", down);
  sim::Fault own;
  own.status = 3;
  marketplace->setFault("zamet.test.count", own);
  EXPECT_EQ(post(marketplace->requestAddress(), requestDoForm(key(), "1")).statusCode, 0);
  EXPECT_EQ(envelope(count())["Status"], 3);  // a method's own fault wins
}

// A held request is answered as it comes, its reply kept back until released: a client's
// time-out ends first, what it asked done all the same; the next one passes.
TEST_F(FaultTest, AHeldReplyWaitsForItsRelease) {
  {
    // The inner block matters: leaving it destroys the hold, which lets the kept reply go before
    // the count is read and the next hold is placed.
    auto hold = marketplace->holdNext("zamet.test.count");
    std::optional<platform::http::HttpResponse> timedOut;
    sendCount(timedOut, 0.3);
    // The clock may move only once the request is held. Moved earlier, the time-out could end the
    // transfer before the marketplace had done anything.
    ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
    EXPECT_EQ(handled, 1) << "answered as it came";
    clock().advance(0.3);
    ASSERT_TRUE(timedOut.has_value());
    EXPECT_EQ(timedOut->statusCode, 0);
  }
  EXPECT_EQ(counted(), 1u) << "let go as the hold went, and done";

  auto hold = marketplace->holdNext("zamet.test.count");
  std::optional<platform::http::HttpResponse> result;
  // The callback writes into result by reference, so the test waits for it to be filled before
  // result goes out of scope.
  platform::http::HttpClient::shared()->postForm(marketplace->restAddress(),
                                                 restDoForm(key(), restInput(access, "zamet.test.count")), 5,
                                                 [&](const auto& r) { result = r; });
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  EXPECT_EQ(hold.arrived(), 1u);
  EXPECT_EQ(marketplace->requestLog().back().httpStatus, 0) << "logged at once, not answered";
  // Lets anything already under way reach the client first, so that the missing result means held
  // and not merely undelivered.
  runPending();
  EXPECT_FALSE(result.has_value());
  hold.release();
  ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
  EXPECT_EQ(envelope(*result)["Status"], 0);
  EXPECT_EQ(hold.waiting(), 0u);
  EXPECT_EQ(hold.answered(), 1u);
  EXPECT_EQ(envelope(count())["Status"], 0) << "the next one passes";
  // Still 1: the hold took a single request, and the later one went past without being counted.
  EXPECT_EQ(hold.arrived(), 1u);
}

// A held request let go otherwise than with its reply: dropped, what it asked is done and the
// client gets no response; refused, what it did as it came is taken back and the client gets the
// Status or the HTTP code. While it is held, the marketplace names its connection by the port the
// client's transfer has.
TEST_F(FaultTest, AHeldRequestLetGoAsDroppedOrRefused) {
  using Way = sim::LetGo::Way;
  // doneAfter is the size of the counted collection once the request is let go: 1 when its change
  // stays, 0 when it is taken back.
  struct Case {
    const char* what;
    sim::LetGo how;
    std::size_t doneAfter;
    int httpStatus;              // of the client's response; 0: none came
    std::optional<int> status;   // the envelope's
  };
  // A refusal by Status travels with HTTP 200. A refusal by HTTP code still carries an envelope,
  // whose Status is then 3. A drop has neither, hence 0 and no Status.
  const Case cases[] = {
      {"dropped", {Way::Drop, 0}, 1, 0, std::nullopt},
      {"refused with a Status", {Way::Status, 4}, 0, 200, 4},
      {"refused with an HTTP code", {Way::HttpStatus, 503}, 0, 503, 3},
  };
  auto& client = *platform::http::HttpClient::shared();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, since the dropped one leaves its entry behind and the next would
    // start from 1.
    marketplace->withState([](sim::MarketplaceState& state) { state.setCollection("counted", nlohmann::json::array()); });
    auto hold = marketplace->holdNext("zamet.test.count");
    std::optional<platform::http::HttpResponse> result;
    sendCount(result);
    // Waits for both sides: the request must be held and the client must know its local port.
    // While the list is still {0} there is no real port to compare.
    ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1 && client.runningLocalPorts() != std::vector<int>{0}; }));
    EXPECT_EQ(marketplace->heldConnections(), client.runningLocalPorts());
    EXPECT_EQ(counted(), 1u) << "done as it came";
    hold.letGo(c.how);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(marketplace->heldConnections().empty());
    EXPECT_EQ(counted(), c.doneAfter);
    EXPECT_EQ(result->statusCode, c.httpStatus);
    // The dropped case has no body, so there is no envelope to parse.
    if (c.status) {
      EXPECT_EQ(envelope(*result)["Status"], *c.status);
      EXPECT_TRUE(envelope(*result)["BizResult"].is_null());
    }
    const auto record = marketplace->requestLog().back();
    EXPECT_TRUE(record.faulted);
    EXPECT_EQ(record.status, c.status);
    // Waited for rather than read at once, as the client can have its result before the hold has
    // counted the answer.
    EXPECT_TRUE(runUntil([&] { return hold.answered() == 1; }));
  }
}

// Requests held together are done one after the other in the order they came, however the
// threads that serve them are woken: a payment held before another is made first.
TEST_F(FaultTest, HeldRequestsAreDoneInTheOrderTheyCame) {
  // The order in which threads wake can come out right by chance, so one round would prove little.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    marketplace->withState([](sim::MarketplaceState& state) { state.setCollection("counted", nlohmann::json::array()); });
    auto hold = marketplace->holdNext("zamet.test.count", sim::Marketplace::kEveryRequest);
    std::optional<platform::http::HttpResponse> replies[3];
    for (int n = 1; n <= 3; ++n) {
      sendCount(replies[n - 1], 5, n);
      // The next request goes out only when this one is held, which fixes the order of arrival as
      // 1, 2, 3.
      ASSERT_TRUE(runUntil([&] { return hold.waiting() == static_cast<std::size_t>(n); }));
    }
    hold.release();
    ASSERT_TRUE(runUntil([&] { return replies[0] && replies[1] && replies[2]; }));
    marketplace->withState([](sim::MarketplaceState& state) {
      EXPECT_EQ(state.collection("counted"), nlohmann::json::parse("[1,2,3]"));
    });
    // Each Count is the collection's size as that request was done, so 1, 2 and 3 confirm the
    // order from the replies as well.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(envelope(*replies[n - 1])["BizResult"]["Count"], n);
  }
}

// Held requests let go one by one leave in the order chosen, each with the reply the marketplace
// made as it came; one refused after a later one was answered has only its own change taken back.
TEST_F(FaultTest, HeldRequestsLetGoOneByOneAnswerAsTheyCameInTheOrderChosen) {
  // Holds every request until stopped, so all three wait at the same time.
  auto hold = marketplace->holdNext("zamet.test.count", sim::Marketplace::kEveryRequest);
  std::optional<platform::http::HttpResponse> replies[3];
  for (int n = 1; n <= 3; ++n) {
    sendCount(replies[n - 1], 5, n);
    ASSERT_TRUE(runUntil([&] { return hold.waiting() == static_cast<std::size_t>(n); }));
  }
  std::string why;
  // Places count from zero in order of arrival: 2 is the third request. The empty braces let it go
  // with its own reply.
  ASSERT_TRUE(hold.letGoOne(2, {}, why)) << why;
  ASSERT_TRUE(runUntil([&] { return replies[2].has_value(); }));
  runPending();
  EXPECT_FALSE(replies[0] || replies[1]) << "the others wait on";
  EXPECT_EQ(envelope(*replies[2])["BizResult"]["Count"], 3) << "as it came, after the two before it";
  // The second request is refused after the third was answered. Restoring the state from before it
  // would also lose the 3; only its own entry may go, turning [1,2,3] into [1,3].
  ASSERT_TRUE(hold.letGoOne(1, {sim::LetGo::Way::Status, 4}, why)) << why;
  ASSERT_TRUE(runUntil([&] { return replies[1].has_value(); }));
  EXPECT_EQ(envelope(*replies[1])["Status"], 4);
  marketplace->withState([](sim::MarketplaceState& state) {
    EXPECT_EQ(state.collection("counted"), nlohmann::json::parse("[1,3]")) << "the refused one's change alone taken back";
  });
  // A place can be let go once, and only if a request came there. Otherwise the call returns false
  // and puts the reason in why; with three arrivals the places are 0 to 2.
  EXPECT_FALSE(hold.letGoOne(1, {}, why));
  EXPECT_EQ(why, "that request is let go already");
  EXPECT_FALSE(hold.letGoOne(3, {}, why));
  EXPECT_EQ(why, "no request came in that place (3 came)");
  EXPECT_FALSE(hold.over()) << "every one is held until let go";
  ASSERT_TRUE(hold.letGoOne(0, {}, why)) << why;
  ASSERT_TRUE(runUntil([&] { return replies[0].has_value(); }));
  // Let go last but done first: its reply still says 1, as it was made on arrival.
  EXPECT_EQ(envelope(*replies[0])["BizResult"]["Count"], 1);
  hold.stop();
  EXPECT_TRUE(hold.over());
  EXPECT_EQ(envelope(count())["Status"], 0) << "stopped, the next one passes";
  // The call made after stop() is not counted as an arrival.
  EXPECT_EQ(hold.arrived(), 3u);
}

TEST_F(FaultTest, RequestLogHoldsWhatArrived) {
  // Starts from an empty log, so that indexes 0 and 1 and the final count speak of the two posts
  // below only.
  marketplace->clearRequestLog();
  RestDoInput input = restInput(access, "zamet.test.count", R"({"Key":"值"})");
  input.token = "user-token";
  post(marketplace->restAddress(), restDoForm(key(), input));
  Form tampered = restDoForm(key(), input);
  // Changed after signing: the sign still covers "1.0", so the marketplace must find that it does
  // not match.
  tampered["vers"] = "9.9";
  post(marketplace->restAddress(), tampered);

  auto log = marketplace->requestLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].endpoint, "rest.do");
  EXPECT_EQ(log[0].method, "zamet.test.count");
  EXPECT_EQ(log[0].version, "1.0");
  EXPECT_EQ(log[0].parameters.at("paraInfo"), R"({"Key":"值"})");
  EXPECT_EQ(log[0].parameters.at("token"), "user-token");
  // Five fixed fields, seven that restDoForm adds, and the sign.
  EXPECT_EQ(log[0].parameters.size(), 13u);
  EXPECT_TRUE(log[0].signatureOk);
  EXPECT_EQ(log[0].status, 0);
  EXPECT_EQ(log[0].httpStatus, 200);
  EXPECT_FALSE(log[0].faulted);
  // The log keeps the version as it was sent, even though the request was refused.
  EXPECT_EQ(log[1].version, "9.9");
  EXPECT_FALSE(log[1].signatureOk);
  EXPECT_EQ(log[1].status, sim::status::kBadSignature);
  EXPECT_EQ(marketplace->requestCount(), 2u);
}

}  // namespace
}  // namespace vorn::test

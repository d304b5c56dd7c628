/*
 * Checks how the marketplace finds a handler for a rest.do call and what it makes of the handler's
 * answer. Most tests register small handlers, exchange for an access pair, then send signed calls
 * and read Status and BizResult from the envelope. Others reach into the shared state through
 * withState, to look at the seed data or to compare it with what a call changed.
 */
#include <stdexcept>

#include "MarketplaceFixture.h"

namespace vorn::test {
namespace {

TEST_F(MarketplaceTest, DispatchMatchesMethodNameExactlyAndVersion) {
  auto answer = [](const char* who) {
    // Only the pointer is captured, which is enough because the names passed in are string
    // literals and outlive the handlers.
    return [who](sim::Call&) { return sim::Reply::ok({{"who", who}}); };
  };
  marketplace->registerMethod("zamet.case.test", "1.0", answer("lower"));
  marketplace->registerMethod("Zamet.case.test", "1.0", answer("upper"));
  marketplace->registerMethod("zamet.case.test", "2.0", answer("second"));
  Pair access = exchange();

  struct Case {
    const char* method;
    const char* vers;
    const char* who;  // nullptr: no handler
  };
  // The first three differ by one capital letter or by version and must each reach their own
  // handler. The rest come close but miss: all capitals, an unregistered version, a trailing space
  // and an empty name.
  const Case cases[] = {{"zamet.case.test", "1.0", "lower"}, {"Zamet.case.test", "1.0", "upper"},
                        {"zamet.case.test", "2.0", "second"}, {"ZAMET.case.test", "1.0", nullptr},
                        {"zamet.case.test", "1.1", nullptr},  {"zamet.case.test ", "1.0", nullptr},
                        {"", "1.0", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.vers);
    RestDoInput input = restInput(access, c.method);
    input.vers = c.vers;
    auto reply = envelope(callRest(input));
    if (c.who) {
      EXPECT_EQ(reply["Status"], 0);
      EXPECT_EQ(reply["BizResult"]["who"], c.who);
    } else {
      EXPECT_EQ(reply["Status"], sim::status::kUnknownMethod);
      EXPECT_TRUE(reply["BizResult"].is_null());
    }
  }
  EXPECT_TRUE(marketplace->hasMethod("Zamet.case.test", "1.0"));
  EXPECT_FALSE(marketplace->hasMethod("zamet.case.test", "3.0"));
}

// A list, a bare string and an object each come back unchanged as BizResult. A failure keeps its
// own number, here 7, together with its BizResult.
TEST_F(MarketplaceTest, HandlerChoosesStatusAndBizResultOfAnyShape) {
  marketplace->registerMethod("zamet.shape.list", "1.0", [](sim::Call&) { return sim::Reply::ok({1, 2, 3}); });
  marketplace->registerMethod("zamet.shape.text", "1.0", [](sim::Call&) { return sim::Reply::ok("text"); });
  marketplace->registerMethod("zamet.shape.fail", "1.0",
                              [](sim::Call&) { return sim::Reply::failure(7, {{"FeedBackResult", "不行"}}); });
  Pair access = exchange();
  EXPECT_EQ(envelope(callRest(restInput(access, "zamet.shape.list")))["BizResult"], nlohmann::json({1, 2, 3}));
  EXPECT_EQ(envelope(callRest(restInput(access, "zamet.shape.text")))["BizResult"], "text");
  auto failed = envelope(callRest(restInput(access, "zamet.shape.fail")));
  EXPECT_EQ(failed["Status"], 7);
  EXPECT_EQ(failed["BizResult"]["FeedBackResult"], "不行");
}

TEST_F(MarketplaceTest, FailingHandlerAnswersServerErrorAndTheServerGoesOn) {
  marketplace->registerMethod("zamet.broken", "1.0", [](sim::Call& call) -> sim::Reply {
    (void)call.paraInfo.at("Missing");  // throws
    return sim::Reply::ok(nullptr);
  });
  // 0xff and 0xfe never occur in UTF-8, and the JSON library's default dump throws on them. The
  // reply therefore has to be written with a more lenient setting for Status 0 to arrive.
  marketplace->registerMethod("zamet.broken.utf8", "1.0",
                              [](sim::Call&) { return sim::Reply::ok({{"Text", std::string("\xff\xfe")}}); });
  Pair access = exchange();
  auto reply = envelope(callRest(restInput(access, "zamet.broken")));
  EXPECT_EQ(reply["Status"], sim::status::kServerError);
  EXPECT_TRUE(reply["BizResult"].is_null());
  // Bytes that are not UTF-8 still make a JSON reply.
  EXPECT_EQ(envelope(callRest(restInput(access, "zamet.broken.utf8")))["Status"], 0);
  // An ordinary call after both odd handlers shows that neither stopped the server.
  EXPECT_EQ(envelope(callRest(restInput(access)))["Status"], 0);
}

TEST_F(MarketplaceTest, SeededUsersAndLoginTokens) {
  std::string token;
  marketplace->withState([&](sim::MarketplaceState& state) {
    auto* buyer = state.userByName("buyer01");
    // ASSERT leaves only the lambda, not the test, but it still keeps the lines below from using a
    // null pointer.
    ASSERT_NE(buyer, nullptr);
    EXPECT_EQ((*buyer)["Password"], "Buyer#2026");
    EXPECT_EQ((*buyer)["Phone"], "13800000001");
    ASSERT_NE(state.userByName("seller02"), nullptr);
    // Compares pointers: both lookups must lead to the same stored record, not to equal copies.
    EXPECT_EQ(state.userByPhone("13900000002"), state.userByName("seller02"));
    EXPECT_EQ(state.userByName("nobody"), nullptr);
    token = state.logIn((*buyer)["UserID"]);
  });
  Pair access = exchange();
  RestDoInput input = restInput(access);
  input.token = token;
  auto reply = envelope(callRest(input));
  EXPECT_EQ(reply["BizResult"]["token"], token);
  EXPECT_EQ(reply["BizResult"]["user"], "buyer01");

  // The same input is sent again after the logout, so only the state has changed. A token that is
  // logged out and an empty one both give a null user.
  marketplace->withState([&](sim::MarketplaceState& state) { state.logOut(token); });
  EXPECT_TRUE(envelope(callRest(input))["BizResult"]["user"].is_null());
  input.token = "";
  EXPECT_TRUE(envelope(callRest(input))["BizResult"]["user"].is_null());
}

TEST_F(MarketplaceTest, StateChangesLiveForTheRun) {
  marketplace->registerMethod("zamet.count", "1.0", [](sim::Call& call) {
    // The reference matters: a copy would take the new order and vanish with the call, and the
    // second count would not rise.
    auto& orders = call.state.collection("orders");
    orders.push_back({{"OrderId", std::to_string(orders.size() + 1)}});
    return sim::Reply::ok({{"Count", orders.size()}});
  });
  std::size_t seeded = 0;
  // The seed's size is read rather than written here, so orders can be added to the seed files
  // without touching this test.
  marketplace->withState([&](sim::MarketplaceState& state) { seeded = state.collection("orders").size(); });
  Pair access = exchange();
  EXPECT_EQ(envelope(callRest(restInput(access, "zamet.count")))["BizResult"]["Count"], seeded + 1);
  EXPECT_EQ(envelope(callRest(restInput(access, "zamet.count")))["BizResult"]["Count"], seeded + 2);

  // A new marketplace starts again from the seed files.
  sim::Marketplace fresh;
  ASSERT_TRUE(fresh.start(0));
  // The two orders added above belong to the fixture's marketplace and must not show in this one.
  fresh.withState([&](sim::MarketplaceState& state) { EXPECT_EQ(state.collection("orders").size(), seeded); });
}

// Asks only that each collection exists; how much it holds is not checked.
TEST_F(MarketplaceTest, EveryPlaceholderCollectionIsSeeded) {
  marketplace->withState([](sim::MarketplaceState& state) {
    for (const char* name : {"users", "games", "offers", "orders", "messages", "news"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(state.hasCollection(name));
    }
  });
}

}  // namespace
}  // namespace vorn::test

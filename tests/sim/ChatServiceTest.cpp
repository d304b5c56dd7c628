// The messaging service beside the marketplace takes what a client sends as a server does: a
// value of another kind or of any size is read as what it can be, never as a fault of its own.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MarketplaceFixture.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/ChatService.h"

namespace vorn::test {
namespace {

using nlohmann::json;

constexpr double kNow = 1768471200;

class ChatServiceTest : public MarketplaceTest {
 protected:
  // A request of the buyer's session, answered.
  sim::chat::Answer serve(sim::MarketplaceState& state, const std::string& path, json request) {
    request["token"] = token_;
    return sim::chat::serve(state, "/im/", "POST", path, request.dump(), "", kNow);
  }
  void logIn(sim::MarketplaceState& state) {
    const json credentials = {{"username", "vornim10001"}, {"password", sim::chat::credentialFor(state, "vornim10001")}};
    token_ = sim::chat::serve(state, "/im/", "POST", "login", credentials.dump(), "", kNow).body.value("token", "");
    ASSERT_FALSE(token_.empty());
  }

  std::string token_;
};

TEST_F(ChatServiceTest, AnEncryptedMarkOfAnotherKindIsReadAsNotEncrypted) {
  marketplace->withState([&](sim::MarketplaceState& state) {
    logIn(state);
    const json cases[] = {"yes", 1, json(nullptr), true};
    int sent = 0;
    for (const auto& mark : cases) {
      SCOPED_TRACE(mark.dump());
      const std::string id = "m" + std::to_string(++sent);
      const json message = {
          {"id", id}, {"to", "tester"}, {"encrypted", mark}, {"bodies", {{{"type", "text"}, {"text", "你好"}}}}};
      EXPECT_EQ(serve(state, "send", {{"message", message}}).httpStatus, 200);
      const auto kept = sim::chat::messagesBetween(state, "vornim10001", "tester").back();
      EXPECT_EQ(kept["id"], id);
      EXPECT_EQ(kept["encrypted"], mark == json(true));
    }
  });
}

TEST_F(ChatServiceTest, HistoryTakesATimeAndACountOfAnySize) {
  marketplace->withState([&](sim::MarketplaceState& state) {
    logIn(state);
    const auto seeded = sim::chat::messagesBetween(state, "vornim10001", "tester").size();
    ASSERT_GE(seeded, 3u);
    struct Case {
      json before;
      json count;
      std::size_t messages;
    };
    const Case cases[] = {
        {1e300, 100, seeded},           // every message lies before it
        {-1e300, 100, 0},               // none does
        {1e300, 4294967297LL, seeded},  // a count past an int is the largest page
        {1e300, -4294967295LL, 0},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.before.dump() + " " + c.count.dump());
      const auto answer = serve(state, "history", {{"chatter", "tester"}, {"before", c.before}, {"count", c.count}});
      ASSERT_EQ(answer.httpStatus, 200);
      EXPECT_EQ(answer.body["messages"].size(), c.messages);
    }
  });
}

// A message waits until its account's client says it has it: handed over by every login and
// asking before that. What is not a list of ids, and another account's ids, acknowledge nothing.
TEST_F(ChatServiceTest, AMessageIsHandedOverUntilItsAccountsClientSaysItHasIt) {
  marketplace->withState([&](sim::MarketplaceState& state) {
    const auto first = sim::chat::say(state, "tester", "vornim10001", "一", 1768471100000, kNow);
    const auto second = sim::chat::say(state, "tester", "vornim10001", "二", 1768471110000, kNow);
    const auto others = sim::chat::say(state, "tester", "vornim10002", "三", 1768471120000, kNow);
    const auto ids = [](const json& list) {
      std::vector<std::string> out;
      for (const auto& message : list) out.push_back(message.value("id", ""));
      return out;
    };
    logIn(state);
    const std::vector<std::string> both{first, second};
    EXPECT_EQ(ids(serve(state, "sync", json::object()).body["messages"]), both) << "the login's answer may be lost";
    const json nothing[] = {first, json::array({7, nullptr, "", json{{"id", first}}, json::array({first})}),
                            json::array({others})};
    for (const auto& received : nothing) {
      SCOPED_TRACE(received.dump());
      EXPECT_EQ(ids(serve(state, "sync", {{"received", received}}).body["messages"]), both);
    }
    EXPECT_EQ(sim::chat::messagesBetween(state, "vornim10002", "tester").back().value("delivered", true), false)
        << "not the buyer's to acknowledge";

    EXPECT_EQ(ids(serve(state, "sync", {{"received", {first}}}).body["messages"]), std::vector<std::string>{second});
    EXPECT_EQ(serve(state, "logout", {{"received", {second}}}).httpStatus, 200);
    logIn(state);
    EXPECT_EQ(ids(serve(state, "sync", json::object()).body["messages"]), std::vector<std::string>{});
  });
}

}  // namespace
}  // namespace vorn::test

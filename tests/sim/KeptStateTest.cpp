// What the marketplace keeps between runs on one state file: whatever a request changed, through
// any of its endpoints and the services served beside them, is there in the next run, whether or
// not another request followed it.
#include <functional>
#include <optional>
#include <string>

#include "MethodFixture.h"
#include "platform/http/HttpClient.h"
#include "platform/sql/FaultyDisk.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/ChatService.h"
#include "sim/methods/FeedbackService.h"

namespace vorn::test {
namespace {

using nlohmann::json;

class KeptStateTest : public MethodTest {
 protected:
  void SetUp() override {
    MethodTest::SetUp();
    options_.stateFile = home() / "state" / "marketplace.sqlite";
    restart();
  }
  // A new run on the same state file, with a new access token.
  void restart() {
    restartMarketplace(options_);
    access = exchange();
  }
  // A JSON POST to a service beside the endpoints ("/feedback/post"): its HTTP status.
  int postTo(const std::string& path, const json& body) {
    platform::http::HttpRequest request;
    request.method = platform::http::HttpRequest::Method::Post;
    request.url = origin() + path;
    request.body = body.dump();
    std::optional<platform::http::HttpResponse> answer;
    platform::http::HttpClient::shared()->send(request, [&](const platform::http::HttpResponse& r) { answer = r; });
    EXPECT_TRUE(runUntil([&] { return answer.has_value(); }));
    return answer ? answer->statusCode : 0;
  }

 private:
  sim::Marketplace::Options options_;
};

TEST_F(KeptStateTest, WhatEachServiceChangedIsThereInTheNextRunThoughNothingFollowedIt) {
  const json installation = {{"appkey", "key-1"}, {"device", "d-1"}};
  struct Case {
    const char* what;
    std::function<void()> change;                              // the last request of a run
    std::function<bool(sim::MarketplaceState&)> kept;          // read in the next run
  };
  const Case cases[] = {
      {"a user's feedback entry",
       [&] {
         json body = installation;
         body["entry"] = {{"content", "上次买的金币还没到账"}, {"type", "user_reply"}};
         EXPECT_EQ(postTo("/feedback/post", body), 200);
       },
       [](sim::MarketplaceState& state) {
         const json thread = sim::feedback::threadOf(state, "d-1");
         return thread.size() == 1 && thread[0]["content"] == "上次买的金币还没到账";
       }},
      {"the desk's feedback answer",
       [&] { EXPECT_EQ(postTo("/feedback/reply", {{"content", "已为您联系卖家"}}), 200); },
       [](sim::MarketplaceState& state) {
         const json thread = sim::feedback::threadOf(state, "d-1");
         return thread.size() == 2 && thread[1]["type"] == "dev_reply";
       }},
      {"an agent's chat message",
       [&] { EXPECT_EQ(postTo("/im/agent/send", {{"from", "tester"}, {"to", "vornim10001"}, {"text", "在的"}}), 200); },
       [](sim::MarketplaceState& state) {
         const auto messages = sim::chat::messagesBetween(state, "tester", "vornim10001");
         return !messages.empty() && messages.back()["bodies"][0]["text"] == "在的";
       }},
      {"a method's change",
       [&] {
         std::string token;
         marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10001"); });
         const json answered = call("zamet.mobileservice.receiverinfo.create",
                                    {{"GameId", "101"}, {"AreaId", "10101"}, {"ServiceId", "1010101"}, {"ReceivingRole", "新角色"}},
                                    token);
         EXPECT_EQ(answered["BizResult"]["code"], 0) << answered;
       },
       [](sim::MarketplaceState& state) {
         for (const auto& role : state.collection("receiverinfos"))
           if (role.value("ReceivingRole", "") == "新角色") return true;
         return false;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    restart();
    bool kept = false;
    marketplace->withState([&](sim::MarketplaceState& state) { kept = c.kept(state); });
    EXPECT_TRUE(kept);
  }
}

// The disk refuses what a request changed (full, or failing): the request is answered with a
// server error, never as done, and its change is undone, so that neither the next answer nor the
// next run claims it. Once the disk takes writes again, the same change is kept.
class UnkeptStateTest : public KeptStateTest {
 protected:
  platform::sql::FaultyDisk disk_;  // made before the state file opens, so that it writes through it
};

TEST_F(UnkeptStateTest, AChangeTheFileCannotKeepIsAServerErrorAndIsUndone) {
  std::string token;
  marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10001"); });
  const auto roleKept = [](sim::MarketplaceState& state) {
    for (const auto& role : state.collection("receiverinfos"))
      if (role.value("ReceivingRole", "") == "满盘角色") return true;
    return false;
  };
  const auto entryKept = [](sim::MarketplaceState& state) { return !sim::feedback::threadOf(state, "d-9").empty(); };
  struct Case {
    const char* what;
    std::function<int()> change;  // the HTTP status it was answered with
    std::function<bool(sim::MarketplaceState&)> kept;
  };
  const Case cases[] = {
      {"a method's change",
       [&] {
         RestDoInput input = restInput(access, "zamet.mobileservice.receiverinfo.create",
                                       json{{"GameId", "101"}, {"AreaId", "10101"}, {"ServiceId", "1010101"},
                                            {"ReceivingRole", "满盘角色"}}
                                           .dump());
         input.token = token;
         const auto answer = callRest(input);
         if (answer.statusCode == 200) {
           EXPECT_EQ(envelope(answer)["BizResult"]["code"], 0) << answer.body;
         }
         return answer.statusCode;
       },
       roleKept},
      {"a feedback entry",
       [&] {
         return postTo("/feedback/post",
                       {{"appkey", "key-1"}, {"device", "d-9"}, {"entry", {{"content", "满了"}, {"type", "user_reply"}}}});
       },
       entryKept},
  };
  for (const auto& failure : {platform::sql::FaultyDisk::Failure::full, platform::sql::FaultyDisk::Failure::ioError}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) +
                   (failure == platform::sql::FaultyDisk::Failure::full ? ", a full disk" : ", a failing disk"));
      disk_.failWritesAfter(0, failure);
      EXPECT_EQ(c.change(), 500);
      disk_.heal();
      bool kept = true;
      marketplace->withState([&](sim::MarketplaceState& state) { kept = c.kept(state); });
      EXPECT_FALSE(kept) << "undone for the next answer";
      restart();
      marketplace->withState([&](sim::MarketplaceState& state) { kept = c.kept(state); });
      EXPECT_FALSE(kept) << "not in the next run";
    }
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " with room again");
    EXPECT_EQ(c.change(), 200);
    restart();
    bool kept = false;
    marketplace->withState([&](sim::MarketplaceState& state) { kept = c.kept(state); });
    EXPECT_TRUE(kept);
  }
}

}  // namespace
}  // namespace vorn::test

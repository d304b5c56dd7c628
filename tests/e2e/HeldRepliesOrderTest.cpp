// Replies vorn holds come back as the script lets them go: each with what the marketplace answered
// as its request came, in the order the script chooses (`release METHOD #N`), or, let go whole,
// one after the other in the order they came, the app taking each in before the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

constexpr const char* kCamps = "zamet.lm.game.Race.get";

class HeldRepliesOrderTest : public RunningAppTest {
 protected:
  void SetUp() override {
    RunningAppTest::SetUp();
    launch();
    run("include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn; tab 分类");
  }
  // The HTTP status the marketplace answered each camp list with, in the order they came (0: not
  // yet).
  std::vector<int> campAnswers() const {
    std::vector<int> statuses;
    for (const auto& record : marketplace->requestLog())
      if (record.method == kCamps) statuses.push_back(record.httpStatus);
    return statuses;
  }
  // Renames a camp of a game on the marketplace.
  void renameCamp(const std::string& from, const std::string& to) {
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (auto& game : state.collection("games"))
        for (auto& camp : game["Camps"])
          if (camp.value("Name", "") == from) camp["Name"] = to;
    });
  }
  // Whether a command fails, and with what.
  std::string failure(const std::string& line) {
    err.str("");
    EXPECT_FALSE(interpreter->runLine(line)) << line;
    return err.str();
  }
};

// A camp renamed after the marketplace answered: the reply on its way names the camp as it was.
TEST_F(HeldRepliesOrderTest, AHeldReplyIsWhatTheMarketplaceAnsweredAsTheRequestCame) {
  run(std::string("hold ") + kCamps + "; tap 斗笠江湖");
  renameCamp("天机阁", "天机楼");
  run(std::string("release ") + kCamps + "; tap 江南区; tap 断桥");
  const std::string shown = run("show");
  EXPECT_TRUE(has(shown, "Row [0,1] \"天机阁\"")) << shown;
  EXPECT_FALSE(has(shown, "天机楼")) << shown;
}

// Two camp lists held, the second let go first: it is answered while the first waits on; a place
// no request came in, or one let go already, fails and lets nothing go.
TEST_F(HeldRepliesOrderTest, RequestsHeldTogetherGoInTheOrderTheScriptChooses) {
  run(std::string("hold ") + kCamps + " every; tap 斗笠江湖; tap gameBtn; tap 龙鳞纪元");
  ASSERT_EQ(campAnswers(), (std::vector<int>{0, 0}));
  EXPECT_TRUE(has(failure(std::string("release ") + kCamps + " #3"), "#3: no request came in that place (2 came)"));
  run(std::string("release ") + kCamps + " #2");
  EXPECT_EQ(campAnswers(), (std::vector<int>{0, 200})) << "the first waits on";
  EXPECT_TRUE(has(failure(std::string("drop ") + kCamps + " #2"), "#2: that request is let go already"));
  EXPECT_EQ(run(std::string("refuse ") + kCamps + " #1 3"), "");
  EXPECT_EQ(campAnswers(), (std::vector<int>{200, 200}));
  // Held every one, the hold goes on until let go whole: none is left, and later requests pass.
  EXPECT_EQ(run(std::string("release ") + kCamps), "");
  run("tap gameBtn; tap 斗笠江湖");
  EXPECT_EQ(campAnswers(), (std::vector<int>{200, 200, 200}));
}

// Let go whole, held replies leave one at a time, each once the app has taken in the one before:
// which came first is never left to the race of two connections, and a run repeats.
TEST_F(HeldRepliesOrderTest, RepliesLetGoTogetherReachTheAppOneAfterTheOther) {
  std::vector<std::size_t> inFlight;  // the app's transfers as each reply is let go
  interpreter->setReplyHolds(std::make_shared<cli::ReplyHolds>([this, &inFlight](const std::string& line) {
    if (line.rfind("let-go ", 0) == 0) inFlight.push_back(app->transferPorts().size());
    return holdControl().answer(line);
  }));
  run(std::string("hold ") + kCamps + " every; tap 斗笠江湖; tap gameBtn; tap 龙鳞纪元");
  ASSERT_EQ(app->transferPorts().size(), 2u);
  run(std::string("release ") + kCamps);
  EXPECT_EQ(inFlight, (std::vector<std::size_t>{2, 1})) << "the second leaves once the first is taken in";
  EXPECT_EQ(campAnswers(), (std::vector<int>{200, 200}));
}

}  // namespace
}  // namespace vorn::test

// The marketplace's state kept in a file between runs, and its seeded times moved to its start.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "MarketplaceFixture.h"
#include "sim/MarketplaceState.h"
#include "sim/SeedTimes.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::test {
namespace {

// Builds its marketplaces itself, so a test can run one after another on the same file and look at
// what the second one finds.
class MarketplaceStateFile : public AppTest {
 protected:
  // The manual clock stands still at clockStart, which lets the tests compare now() and the moved
  // dates exactly.
  sim::Marketplace::Options options(double clockStart) {
    sim::Marketplace::Options o;
    o.stateFile = home() / "state" / "marketplace.sqlite";
    o.clockStart = clockStart;
    o.manualClock = true;
    return o;
  }
  // Gives "" for an unknown order, so a missing one fails the comparison instead of crashing the
  // test.
  static std::string createdDate(sim::Marketplace& m, const std::string& orderId) {
    std::string date;
    m.withState([&](sim::MarketplaceState& state) {
      if (auto* order = state.orderById(orderId)) date = order->value("CreatedDate", "");
    });
    return date;
  }
};

TEST_F(MarketplaceStateFile, ASecondRunGoesOnFromTheFileDatedAsTheFirstWas) {
  constexpr double kDay = 24 * 3600;
  std::filesystem::create_directories(home() / "state");
  std::string token;
  {
    // The enclosing block ends this marketplace before the second one opens the same file.
    sim::Marketplace first(options(sim::seed::kSeedMoment + 30 * kDay));
    ASSERT_TRUE(first.start(0)) << first.lastError();
    EXPECT_DOUBLE_EQ(first.now(), sim::seed::kSeedMoment + 30 * kDay);
    // The seeded order of 2026/01/15 09:40 lies 20 minutes before the start, as in the seed.
    EXPECT_EQ(createdDate(first, "DD2601150001"), "2026/02/14 09:40:00");
    // Leaves three kinds of change behind: a login, a changed field of a seeded order and a new
    // entry in a collection.
    first.withState([&](sim::MarketplaceState& state) {
      token = state.logIn("10001");
      (*state.orderById("DD2601150001"))["PayStatus"] = 2;
      state.collection("notes").push_back({{"Text", "留给下次"}});
    });
  }
  // Starts 60 days after the first run. The order must still read 02/14 at the end, which shows
  // that the seed's dates are not moved a second time.
  sim::Marketplace second(options(sim::seed::kSeedMoment + 90 * kDay));
  ASSERT_TRUE(second.start(0)) << second.lastError();
  second.withState([&](sim::MarketplaceState& state) {
    ASSERT_NE(state.userForToken(token), nullptr) << "the login lasts";
    EXPECT_EQ((*state.userForToken(token))["UserID"], "10001");
    EXPECT_EQ((*state.orderById("DD2601150001"))["PayStatus"], 2);
    EXPECT_EQ(state.collection("notes").dump(), R"([{"Text":"留给下次"}])");
  });
  EXPECT_EQ(createdDate(second, "DD2601150001"), "2026/02/14 09:40:00") << "a kept state keeps its dates";
}

TEST_F(MarketplaceStateFile, WithoutAFileTheStateLastsOneRunAndTheSeedKeepsItsDates) {
  sim::Marketplace::Options o;
  {
    sim::Marketplace first(o);
    ASSERT_TRUE(first.start(0)) << first.lastError();
    EXPECT_EQ(createdDate(first, "DD2601150001"), "2026/01/15 09:40:00");
    first.withState([](sim::MarketplaceState& state) { (*state.orderById("DD2601150001"))["PayStatus"] = 2; });
  }
  sim::Marketplace second(o);
  ASSERT_TRUE(second.start(0)) << second.lastError();
  // The 2 written in the first run is gone and the seeded 0 is back.
  second.withState([](sim::MarketplaceState& state) { EXPECT_EQ((*state.orderById("DD2601150001"))["PayStatus"], 0); });
}

// The same start, read in each zone, shows the seed at the same wall times there: an order of
// 09:40 and a message of 18:02 on the day of a start at 18:00.
TEST_F(MarketplaceStateFile, TheSameStartShowsTheSeedAtTheSameWallTimesInEveryZone) {
  for (const char* zone : {"Asia/Shanghai", "America/Los_Angeles", "Europe/London"}) {
    SCOPED_TRACE(zone);
    // Has to come before momentOfWallTime, which needs the zone to turn a wall time into a moment;
    // 18:00 is a different moment in each of the three.
    ASSERT_TRUE(sim::times::setTimeZone(zone));
    sim::Marketplace::Options o;
    o.timeZone = zone;
    o.clockStart = sim::times::momentOfWallTime(sim::seed::kSeedWallMoment + 30 * 24 * 3600);  // 2026/02/14 18:00
    o.manualClock = true;
    sim::Marketplace m(o);
    ASSERT_TRUE(m.start(0)) << m.lastError();
    EXPECT_EQ(createdDate(m, "DD2601150001"), "2026/02/14 09:40:00");
    // CreatedDate is text and SentAt is a number. The number reads 18:02 here only if its shift
    // took the zone's offset into account.
    m.withState([](sim::MarketplaceState& state) {
      for (const auto& message : state.collection("messages"))
        if (message["Id"] == "p10001-2") {
          EXPECT_EQ(sim::times::messageTime(message["SentAt"].get<double>()), "2026/02/14 18:02:00");
        }
    });
  }
}

TEST_F(MarketplaceStateFile, AFileThatIsNoDatabaseStopsTheStartWithTheReason) {
  std::filesystem::create_directories(home() / "state");
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the marketplace opens it.
  std::ofstream(home() / "state" / "marketplace.sqlite") << "not a database, just text that is long enough to be read";
  sim::Marketplace m(options(sim::seed::kSeedMoment));
  EXPECT_FALSE(m.start(0));
  EXPECT_FALSE(m.lastError().empty());
}

TEST(SeedTimes, EveryFormOfATimeMovesAndIdsStay) {
  auto data = nlohmann::json::parse(R"({
    "slash": "2026/01/15 09:40:00", "dash": "2026-01-15 09:40:00", "iso": "2026-01-15T09:40:00",
    "day": "2026-01-15", "slashDay": "2026/01/31", "id": "DD2601150001", "text": "2026年的订单",
    "SentAt": 1768470000, "timestamp": 1768470000000, "count": 1768470000,
    "nested": [{"CreatedDate": "2026/01/15 23:30:00"}]
  })");
  // 90000 seconds are 25 hours, given both for moments and for wall times. So 09:40 on the 15th
  // becomes 10:40 on the 16th, 23:30 on the 15th becomes 00:30 on the 17th, and a date without a
  // time moves by one day, also across the end of a month.
  sim::seed::shiftTimes(data, {90000, 90000});
  EXPECT_EQ(data["slash"], "2026/01/16 10:40:00");
  EXPECT_EQ(data["dash"], "2026-01-16 10:40:00");
  EXPECT_EQ(data["iso"], "2026-01-16T10:40:00");
  EXPECT_EQ(data["day"], "2026-01-16");
  EXPECT_EQ(data["slashDay"], "2026/02/01");
  EXPECT_EQ(data["id"], "DD2601150001");
  EXPECT_EQ(data["text"], "2026年的订单");
  EXPECT_EQ(data["SentAt"], 1768470000 + 90000);
  // This key holds milliseconds, so the shift is multiplied by 1000.
  EXPECT_EQ(data["timestamp"], 1768470000000LL + 90000000LL);
  EXPECT_EQ(data["count"], 1768470000) << "a number under another key is no time";
  EXPECT_EQ(data["nested"][0]["CreatedDate"], "2026/01/17 00:30:00");
}

TEST(SeedTimes, TextsMoveAsWallTimesAndNumbersAsMoments) {
  auto data = nlohmann::json::parse(R"({"CreatedDate": "2026/01/15 09:40:00", "SentAt": 1768470000})");
  // A start at the seed's wall time in a zone 16 hours behind UTC+8.
  const auto shift = sim::seed::shiftTo(sim::seed::kSeedMoment + 16 * 3600, -8 * 3600);
  EXPECT_EQ(shift.seconds, 16 * 3600);
  EXPECT_EQ(shift.wallSeconds, 0);
  sim::seed::shiftTimes(data, shift);
  // The text follows wallSeconds and stays as it was, while the number below follows seconds.
  EXPECT_EQ(data["CreatedDate"], "2026/01/15 09:40:00");
  EXPECT_EQ(data["SentAt"], 1768470000 + 16 * 3600);
}

}  // namespace
}  // namespace vorn::test

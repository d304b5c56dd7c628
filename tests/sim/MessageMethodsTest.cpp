/*
 * Checks how the marketplace serves personal messages, broadcasts, news pushes and the channel
 * list. The message tests build time windows as offsets in seconds from one fixed moment and
 * compare the ids that come back, so they depend on the exact seeded stamps. Times are written and
 * read by the same sim::times functions the tests call directly, whose zone is shared by the
 * process; the zone test therefore puts it back at its end.
 */
#include <cstdlib>
#include <ctime>

#include "MethodFixture.h"
#include "sim/methods/NewsMethods.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kPersonal = "zamet.appmessages.get";
const char* const kBroadcast = "zamet.appmessages.broadcast.get";
const char* const kNewsPush = "zamet.mobileservice.news.getpush";
const char* const kChannels = "zamet.mobileservice.news.getchannel";
// The seeded messages are stamped around this moment (2026-01-15 10:00:00 UTC).
constexpr double kT0 = 1768471200;

// Turns a message time into the form a request window uses. The date takes ten characters, so
// index 10 is the space before the hour: "2026/01/15 10:00:00" becomes "2026/01/15T10:00:00".
std::string window(double at) {
  std::string text = sim::times::messageTime(at);
  text[10] = 'T';
  return text;
}

// Keeps the reply's order, so comparing the result checks the sorting as well as the selection.
std::vector<std::string> ids(const json& list) {
  std::vector<std::string> out;
  for (const auto& message : list) out.push_back(message["Id"].get<std::string>());
  return out;
}

class MessageMethodsTest : public TwoUserMethodTest {
 protected:
  // The token and the UserId are passed separately so that a test can make them disagree.
  json personal(const std::string& token, const std::string& userId, double begin, double end) {
    return call(kPersonal,
                {{"Count", 0},
                 {"UserId", userId},
                 {"BeginTime", window(begin)},
                 {"EndTime", window(end)},
                 {"AppName", "buyerVorn"}},
                token);
  }
  // Sends no token, so each use also shows that broadcasts are served without a login.
  json broadcasts(double begin, double end) {
    return call(kBroadcast,
                {{"Count", 0}, {"BeginTime", window(begin)}, {"EndTime", window(end)}, {"AppName", "buyerVorn"}});
  }
};

TEST_F(MessageMethodsTest, PersonalMessagesAreTheTokensOwnInTheWindow) {
  auto reply = personal(buyer, "10001", kT0, kT0 + 400);
  ASSERT_EQ(reply["Status"], 0);
  EXPECT_EQ(ids(reply["BizResult"]),
            (std::vector<std::string>{"p10001-1", "p10001-2", "p10001-3", "p10001-4", "p10001-5"}));
  // Index 1 is p10001-2, stamped 120 seconds after kT0; the narrow windows below are cut around
  // that stamp.
  const json first = reply["BizResult"][1];
  EXPECT_EQ(first["Title"], "订单消息");
  EXPECT_EQ(first["Parmeters"]["msgCategory"], 2);
  EXPECT_EQ(first["Parmeters"]["userId"], "10001");
  EXPECT_EQ(first["Parmeters"]["updateTime"], sim::times::messageTime(kT0 + 120));
  // The two literals join into one order id, "O20260115100011".
  EXPECT_EQ(first["Parmeters"]["orderId"],
            "O2026011510001"
            "1");

  // The window is [begin, end): a message at the end comes with the next window.
  EXPECT_EQ(ids(personal(buyer, "10001", kT0, kT0 + 120)["BizResult"]), (std::vector<std::string>{"p10001-1"}));
  // One second is enough to hold the message stamped at kT0 + 120, because the begin is included.
  EXPECT_EQ(ids(personal(buyer, "10001", kT0 + 120, kT0 + 121)["BizResult"]), (std::vector<std::string>{"p10001-2"}));
  // A window that ends before it begins is refused; an empty one (begin = end) holds nothing.
  EXPECT_EQ(personal(buyer, "10001", kT0 + 400, kT0)["Status"], 60);
  EXPECT_EQ(broadcasts(kT0 + 400, kT0)["Status"], 60);
  EXPECT_TRUE(personal(buyer, "10001", kT0 + 120, kT0 + 120)["BizResult"].empty());
  // Another user's messages are never sent, whoever the request names.
  EXPECT_TRUE(personal(buyer, "10002", kT0, kT0 + 400)["BizResult"].empty());
  // The seller's own token does get the messages of 10002, so the empty list above comes from the
  // mismatch and not from missing data.
  EXPECT_EQ(ids(personal(seller, "10002", kT0 + 300, kT0 + 301)["BizResult"]), (std::vector<std::string>{"p10002-5"}));
  EXPECT_EQ(personal("", "10001", kT0, kT0 + 400)["Status"], 50);
}

TEST_F(MessageMethodsTest, BroadcastsNeedNoLoginAndCarryTheirTime) {
  auto reply = broadcasts(kT0 - 86400, kT0);
  ASSERT_EQ(reply["Status"], 0);
  // b-3 is stamped an hour before kT0. The two windows here meet at kT0 and share no message, so
  // an app that polls window after window sees each of these once.
  EXPECT_EQ(ids(reply["BizResult"]), (std::vector<std::string>{"b-2", "b-3"}));
  EXPECT_EQ(reply["BizResult"][1]["Time"], sim::times::messageTime(kT0 - 3600));
  EXPECT_EQ(reply["BizResult"][1]["Parmeters"], (json{{"msgCategory", 1}, {"pushid", "9001"}}));
  EXPECT_EQ(ids(broadcasts(kT0, kT0 + 1000)["BizResult"]), (std::vector<std::string>{"b-4", "b-5"}));
}

TEST_F(MessageMethodsTest, AWindowNotWrittenAsTheAppWritesItIsRefused) {
  // In turn: dashes for slashes, a space for the T, a day February does not have, a month of one
  // digit, and no text.
  const char* const wrong[] = {"2026-01-15T18:00:00", "2026/01/15 18:00:00", "2026/02/30T00:00:00",
                               "2026/1/15T18:00:00", ""};
  for (const char* text : wrong) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(sim::times::windowTime(text));
    // EndTime is well formed, so the refusal can only come from BeginTime.
    auto reply =
        call(kBroadcast, {{"Count", 0}, {"BeginTime", text}, {"EndTime", window(kT0)}, {"AppName", "buyerVorn"}});
    EXPECT_EQ(reply["Status"], 60);
  }
  // Reading back what window() writes gives the same second, which shows the refusals above are
  // not a parser that rejects everything.
  EXPECT_EQ(sim::times::windowTime(window(kT0)), kT0);
}

// The texts are wall times of the app's zone: the host's unless the marketplace was given one.
TEST_F(MessageMethodsTest, TimesAreWrittenAndReadInTheZoneOfTheAppsClock) {
  const char* machine = std::getenv("TZ");
  // The value is copied because the setenv below may invalidate the pointer getenv returned. The
  // pointer itself is later only tested for null, to tell an unset TZ from an empty one.
  const std::string before = machine ? machine : "";
  setenv("TZ", "America/New_York", 1);
  // Makes the C library take up the changed TZ before the host's zone is asked for.
  tzset();
  ASSERT_TRUE(sim::times::setTimeZone(""));
  EXPECT_EQ(sim::times::timeZone(), "America/New_York");
  // kT0 is 10:00 UTC; New York is five hours behind in January and Tokyo nine ahead, hence 05:00
  // here and 19:00 below.
  EXPECT_EQ(sim::times::messageTime(kT0), "2026/01/15 05:00:00");
  EXPECT_EQ(sim::times::windowTime("2026/01/15T05:00:00"), kT0);
  ASSERT_TRUE(sim::times::setTimeZone("Asia/Tokyo"));
  EXPECT_EQ(sim::times::messageTime(kT0), "2026/01/15 19:00:00");
  EXPECT_EQ(sim::times::windowTime("2026/01/15T19:00:00"), kT0);
  EXPECT_FALSE(sim::times::setTimeZone("Nowhere/City"));
  EXPECT_EQ(sim::times::messageTime(kT0), "2026/01/15 19:00:00") << "an unknown zone changes nothing";
  // Drops the given zone so that the times follow the host again, then TZ is restored, or removed
  // if it was not set, for the tests that run after this one in the process.
  ASSERT_TRUE(sim::times::setTimeZone(""));
  if (machine) setenv("TZ", before.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST_F(MessageMethodsTest, NewsPushesComeByIdInTheOrderAsked) {
  // Ids may be strings or numbers. The empty one and "9404" add nothing to the reply, so four ids
  // give two pushes.
  auto reply = call(kNewsPush, {{"Ids", {"9002", 9001, "", "9404"}}});
  ASSERT_EQ(reply["Status"], 0);
  const json biz = reply["BizResult"];
  EXPECT_EQ(biz["code"], 0);
  ASSERT_EQ(biz["Response"].size(), 2u);
  EXPECT_EQ(biz["Response"][0]["pushid"], "9002");
  EXPECT_EQ(biz["Response"][0]["pushtime"], sim::times::messageTime(kT0 + 600));
  EXPECT_EQ(biz["Response"][1]["pushid"], "9001");
  EXPECT_EQ(biz["Response"][1]["list"].size(), 2u);
  EXPECT_EQ(biz["Response"][1]["list"][0]["title"], "九霄云梦录新版本上线");
  // A bare string in place of the list is answered with code 1 inside BizResult.
  EXPECT_EQ(call(kNewsPush, {{"Ids", "9001"}})["BizResult"]["code"], 1);
}

TEST_F(MessageMethodsTest, TheChannelListComesWhenTheClientsVersionIsNotCurrent) {
  auto fresh = call(kChannels, {{"Version", "0"}})["BizResult"];
  EXPECT_EQ(fresh["code"], 0);
  EXPECT_EQ(fresh["Response"]["version"], 3);
  ASSERT_EQ(fresh["Response"]["channel"].size(), 3u);
  EXPECT_EQ(fresh["Response"]["channel"][0]["name"], "推荐");
  EXPECT_TRUE(call(kChannels, {{"Version", "3"}})["BizResult"]["Response"]["channel"].empty());

  // Raising the server's version to 4 makes the client's 3 out of date, so the same request that
  // just got an empty list now gets all three channels.
  marketplace->withState([](sim::MarketplaceState& state) { sim::news::setChannelVersion(state, 4); });
  EXPECT_EQ(call(kChannels, {{"Version", "3"}})["BizResult"]["Response"]["channel"].size(), 3u);
}

}  // namespace
}  // namespace vorn::test

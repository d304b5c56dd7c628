/*
 * Feeds remote pushes, polled personal messages and broadcasts to the three MessageDataModel
 * converters and checks the record, or the nil, that comes back. Builders make a valid payload for
 * a category, and most tests then remove or alter one field at a time. A record carries its id,
 * user, category, title, content and time as separate entries, and the message's parameters as one
 * JSON text. Push records also go on through CoreDataManager, which must store a new one once and
 * skip a repeated or empty one.
 */
#include <gtest/gtest.h>

#include "messages/records/MessageDataModel.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"
#include "platform/core/PropertyList.h"
#include "platform/core/TimeZone.h"
#include "store/CoreDataManager.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

// The login is passed to the converters as an optional: without a value nobody is logged in, and a
// message that names no user then gets a record with a nil uid.
const std::optional<std::string> kNobody;
const std::optional<std::string> kBuyer = "10001";

class MessageDataModelTest : public AppTest {
 protected:
  // The id is derived from the category, so push(3) carries "m3". Pushes of different categories
  // therefore count as different messages in the store, while two calls with the same category
  // give the same message.
  static Json push(int category) {
    return Json{{"aps", {{"alert", {{"title", "订单消息"}, {"body", "您的订单已付款"}}}, {"badge", 1}}},
                {"msgCategory", category},
                {"msgId", "m" + std::to_string(category)},
                {"updateTime", "2026/01/15 18:00:30"},
                {"orderId", "O1"}};
  }
  // Works on its own copy, so the caller's payload stays whole. It erases a top-level key only;
  // the tests reach into "aps" or "Parmeters" themselves when a nested key has to go.
  static Json without(Json json, const std::string& key) {
    json.erase(key);
    return json;
  }
  // Parses the text back so that the comparison doesn't depend on key order or spacing. Text that
  // doesn't parse becomes a JSON null, which fails the caller's comparison instead of throwing.
  static Json parametersOf(const Value& record) {
    return platform::parseJson(record["parmeters"].stringValue()).value_or(nullptr);
  }
  // The parsed date is dereferenced without a check, so the text must follow the pattern exactly,
  // slashes included.
  static platform::Date localTime(const char* text) {
    return *platform::DateFormatter("yyyy/MM/dd HH:mm:ss").dateFromString(text);
  }
  // Returns what the insertion reports as added, which is empty for a duplicate or a record
  // without an id. The completion writes to a local by reference, so the pending work has to run
  // before the function returns.
  std::vector<std::shared_ptr<MessageDataModel>> store(const Json& records) {
    std::vector<std::shared_ptr<MessageDataModel>> stored;
    CoreDataManager::shareManager()->insertMessagesWithDictArray(records, [&](auto, auto list) { stored = list; });
    runPending();
    return stored;
  }
};

// Each pass has its own id, "m0" to "m5", so each insertion must report exactly one message. The
// push of category 2 sent again at the end is then a duplicate of one already stored.
TEST_F(MessageDataModelTest, APushBecomesAStoredMessageOfItsCategory) {
  for (int category = 0; category <= 5; ++category) {
    SCOPED_TRACE(category);
    const Value record = MessageDataModel::tranformWithRemoteNotificationInfo(push(category), kBuyer);
    ASSERT_TRUE(record.isObject());
    EXPECT_EQ(record["msgCategory"].json(), category);
    EXPECT_EQ(record["iD"].stringValue(), "m" + std::to_string(category));
    EXPECT_EQ(record["uid"].stringValue(), "10001");
    EXPECT_EQ(record["title"].stringValue(), "订单消息");
    EXPECT_EQ(record["content"].stringValue(), "您的订单已付款");
    EXPECT_EQ(platform::PropertyList::dateOf(record["time"]), localTime("2026/01/15 18:00:30"));
    // Every key but "aps" travels in the parameters; the order assistant's is in effect.
    Json expected = without(push(category), "aps");
    if (category == 5) expected["inEffect"] = true;
    EXPECT_EQ(parametersOf(record), expected);

    auto stored = store(Json::array({record.json()}));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->msgCategory(), category);
    EXPECT_EQ(stored[0]->uid(), "10001");
    EXPECT_FALSE(stored[0]->isRead());
    EXPECT_EQ(stored[0]->time(), localTime("2026/01/15 18:00:30"));
  }
  // The same push again adds nothing.
  EXPECT_TRUE(
      store(Json::array({MessageDataModel::tranformWithRemoteNotificationInfo(push(2), kBuyer).json()})).empty());
}

// Each payload differs from the valid push(2) in one respect, so a refusal can only come from that
// change. The user is named by a top-level "userId", beside "aps" and not inside it.
TEST_F(MessageDataModelTest, APushIsRefusedWhenItLacksWhatAMessageNeedsOrIsAnotherUsers) {
  Json alertAsText = push(2);
  alertAsText["aps"]["alert"] = "您的订单已付款";
  Json dashes = push(2);
  dashes["updateTime"] = "2026-01-15 18:00:30";
  Json nullCategory = push(2);
  nullCategory["msgCategory"] = nullptr;
  Json numericTitle = push(2);
  numericTitle["aps"]["alert"]["title"] = 12;
  Json someoneElse = push(2);
  someoneElse["userId"] = "10002";
  // Names the very user the other cases log in, yet is refused when paired with kNobody: a push
  // addressed to a user needs that user to be logged in.
  Json mine = push(2);
  mine["userId"] = "10001";
  Json noBody = push(2);
  noBody["aps"]["alert"].erase("body");
  Json noTitle = push(2);
  noTitle["aps"]["alert"].erase("title");

  struct Case {
    const char* what;
    Json payload;
    std::optional<std::string> login;
  };
  const Case refused[] = {
      {"alert as plain text", alertAsText, kBuyer},
      {"no category", without(push(2), "msgCategory"), kBuyer},
      {"null category", nullCategory, kBuyer},
      {"no body", noBody, kBuyer},
      {"no title", noTitle, kBuyer},
      {"title not a text", numericTitle, kBuyer},
      {"no message id", without(push(2), "msgId"), kBuyer},
      {"time with dashes", dashes, kBuyer},
      {"another user's", someoneElse, kBuyer},
      {"a user's while nobody is logged in", mine, kNobody},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(MessageDataModel::tranformWithRemoteNotificationInfo(c.payload, c.login).isNil());
  }
  // A nil payload gives nil, whereas a payload that merely lacks "aps" gives an empty object.
  // Callers that test only for nil will let the second one through.
  EXPECT_TRUE(MessageDataModel::tranformWithRemoteNotificationInfo(Value(), kBuyer).isNil());

  // Without "aps" the record is empty: it has no id, so storing it stores nothing.
  const Value empty = MessageDataModel::tranformWithRemoteNotificationInfo(without(push(3), "aps"), kBuyer);
  EXPECT_TRUE(empty.isObject());
  EXPECT_EQ(empty.count(), 0u);
  // An array has no "aps" either, so it takes the same way out and yields an object, not nil.
  EXPECT_TRUE(MessageDataModel::tranformWithRemoteNotificationInfo(Json::array({1, 2}), kBuyer).isObject());
  EXPECT_TRUE(store(Json::array({empty.json()})).empty());
}

TEST_F(MessageDataModelTest, APushWithoutUserOrTimeBelongsToWhoeverIsLoggedInAndIsDatedOnArrival) {
  Json payload = without(push(2), "updateTime");
  // The category arrives here as text and must still be stored as the number 2.
  payload["msgCategory"] = "2";
  payload["pushid"] = "p9";
  // Moves the clock away from its start, so that a record dated on arrival, at(42), can be told
  // from one dated at the start of the test.
  clock().advance(42);
  const Value anonymous = MessageDataModel::tranformWithRemoteNotificationInfo(payload, kNobody);
  ASSERT_TRUE(anonymous.isObject());
  EXPECT_TRUE(anonymous["uid"].isNil());
  EXPECT_EQ(anonymous["msgCategory"].json(), 2);
  EXPECT_EQ(anonymous["pushid"].stringValue(), "p9");
  EXPECT_EQ(platform::PropertyList::dateOf(anonymous["time"]), at(42));

  // Naming the logged-in user and naming nobody must lead to the same uid.
  Json mine = payload;
  mine["userId"] = "10001";
  EXPECT_EQ(MessageDataModel::tranformWithRemoteNotificationInfo(payload, kBuyer)["uid"].stringValue(), "10001");
  EXPECT_EQ(MessageDataModel::tranformWithRemoteNotificationInfo(mine, kBuyer)["uid"].stringValue(), "10001");
}

// Sends the same category through all three converters, which must agree on it: each refuses it or
// each takes the same integer.
TEST_F(MessageDataModelTest, ACategoryNoIntegerCanHoldIsRefusedWhereverItArrives) {
  // A real beyond the 64-bit range (1e300 came in a push) has no integer to become.
  struct Case {
    Json category;
    std::optional<long long> taken;
  };
  // The 64-bit limit is about 9.223e18, so 9.3e18 lies just outside it on either side of zero.
  // Fractions are cut towards zero and not rounded: 5.9 becomes 5 and -0.5 becomes 0.
  const Case cases[] = {{1e300, std::nullopt},  {-1e300, std::nullopt}, {9.3e18, std::nullopt},
                        {-9.3e18, std::nullopt}, {2.0, 2},              {5.9, 5},
                        {-0.5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category.dump());
    Json payload = push(2);
    payload["msgCategory"] = c.category;
    // One payload serves two converters: a broadcast is dated by the outer "Time", a personal
    // message by "updateTime" among its parameters. Both are present, so only the category can
    // cause a refusal.
    Json polled = Json{{"Id", "p"}, {"Title", "t"}, {"Content", "c"}, {"Time", "2026/01/15 18:02:00"},
                       {"Parmeters", {{"msgCategory", c.category}, {"updateTime", "2026/01/15 18:01:00"}}}};
    const Value records[] = {MessageDataModel::tranformWithRemoteNotificationInfo(payload, kBuyer),
                             MessageDataModel::tranformWithUserInfoDict(polled, kBuyer),
                             MessageDataModel::tranformWithBoardCastDict(polled)};
    for (const auto& record : records) {
      if (!c.taken) {
        EXPECT_TRUE(record.isNil());
      } else {
        EXPECT_EQ(record["msgCategory"].json(), *c.taken);
      }
    }
  }
}

// Has no outer "Time" and names no user. The time comes from "updateTime" within the parameters,
// so a test that removes it leaves the message undated.
Json personal(int category) {
  return Json{{"Id", "p" + std::to_string(category)},
              {"Title", "标题"},
              {"Content", "内容"},
              {"Parmeters", {{"msgCategory", category}, {"updateTime", "2026/01/15 18:01:00"}, {"orderId", "O2"}}}};
}

TEST_F(MessageDataModelTest, APersonalMessageKeepsItsParametersAndTakesTheLoginsUserWhenItNamesNone) {
  const Value order = MessageDataModel::tranformWithUserInfoDict(personal(2), kBuyer);
  ASSERT_TRUE(order.isObject());
  EXPECT_EQ(order["iD"].stringValue(), "p2");
  EXPECT_EQ(order["uid"].stringValue(), "10001");
  EXPECT_EQ(order["title"].stringValue(), "标题");
  EXPECT_EQ(order["content"].stringValue(), "内容");
  EXPECT_EQ(platform::PropertyList::dateOf(order["time"]), localTime("2026/01/15 18:01:00"));
  EXPECT_EQ(parametersOf(order), personal(2)["Parmeters"]);
  EXPECT_TRUE(order["pushid"].isNil());

  // Category 5 gains "inEffect" here just as it does in a push, and with nobody logged in the uid
  // stays nil without the message being refused.
  const Value assistant = MessageDataModel::tranformWithUserInfoDict(personal(5), kNobody);
  ASSERT_TRUE(assistant.isObject());
  EXPECT_TRUE(assistant["uid"].isNil());
  EXPECT_EQ(parametersOf(assistant)["inEffect"], true);

  Json named = personal(1);
  named["Parmeters"]["userId"] = "10001";
  // A numeric push id has to come out as the text "9001", the same form a broadcast's textual one
  // has.
  named["Parmeters"]["pushid"] = 9001;
  const Value news = MessageDataModel::tranformWithUserInfoDict(named, kBuyer);
  EXPECT_EQ(news["uid"].stringValue(), "10001");
  EXPECT_EQ(news["pushid"].stringValue(), "9001");
}

// Unlike a push, which is dated on arrival when it has no time, a personal message without a
// readable time is refused.
TEST_F(MessageDataModelTest, APersonalMessageIsRefusedWithoutWhatItNeeds) {
  Json noTime = personal(2);
  noTime["Parmeters"].erase("updateTime");
  Json badTime = personal(2);
  // A date without a time of day doesn't match the full pattern and counts as unreadable.
  badTime["Parmeters"]["updateTime"] = "2026/01/15";
  Json noCategory = personal(2);
  noCategory["Parmeters"].erase("msgCategory");
  Json parametersAsText = personal(2);
  // The text holds valid JSON with a category, but it isn't parsed: the parameters must already be
  // a dictionary.
  parametersAsText["Parmeters"] = "{\"msgCategory\":2}";
  Json someoneElse = personal(2);
  someoneElse["Parmeters"]["userId"] = "10002";
  const std::pair<const char*, Json> refused[] = {
      {"no parameters", without(personal(2), "Parmeters")},
      {"parameters not a dictionary", parametersAsText},
      {"no category", noCategory},
      {"no time", noTime},
      {"unreadable time", badTime},
      {"no title", without(personal(2), "Title")},
      {"no content", without(personal(2), "Content")},
      {"no id", without(personal(2), "Id")},
      {"another user's", someoneElse},
  };
  for (const auto& [what, dict] : refused) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(MessageDataModel::tranformWithUserInfoDict(dict, kBuyer).isNil());
  }
}

// Carries its time at the top level and its push id as text, and no "updateTime" among the
// parameters, so the record's date can only come from "Time".
Json broadcast(int category) {
  return Json{{"Id", "b" + std::to_string(category)},
              {"Title", "公告"},
              {"Content", "内容"},
              {"Time", "2026/01/15 18:02:00"},
              {"Parmeters", {{"msgCategory", category}, {"pushid", "9001"}}}};
}

// The converter takes no login at all, so the uid is nil whoever is logged in.
TEST_F(MessageDataModelTest, ABroadcastHasNoUserAndItsParametersAsSent) {
  const Value assistant = MessageDataModel::tranformWithBoardCastDict(broadcast(5));
  ASSERT_TRUE(assistant.isObject());
  EXPECT_TRUE(assistant["uid"].isNil());
  EXPECT_EQ(parametersOf(assistant), broadcast(5)["Parmeters"]);  // no "inEffect"
  EXPECT_EQ(assistant["pushid"].stringValue(), "9001");
  EXPECT_EQ(platform::PropertyList::dateOf(assistant["time"]), localTime("2026/01/15 18:02:00"));

  Json badTime = broadcast(3);
  badTime["Time"] = "18:02 15/01/2026";
  const std::pair<const char*, Json> refused[] = {
      {"no parameters", without(broadcast(3), "Parmeters")},
      {"no time", without(broadcast(3), "Time")},
      {"unreadable time", badTime},
      {"no title", without(broadcast(3), "Title")},
      {"no content", without(broadcast(3), "Content")},
      {"no id", without(broadcast(3), "Id")},
  };
  for (const auto& [what, dict] : refused) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(MessageDataModel::tranformWithBoardCastDict(dict).isNil());
  }
}

// The same wall time is a later instant the further west the zone lies. 18:00:30 is 10:00:30 UTC
// in Shanghai (UTC+8), 8 hours later in UTC itself and 16 hours later in Los Angeles, which is at
// UTC-8 in January.
TEST_F(MessageDataModelTest, TimesAreReadInTheDevicesZone) {
  // "2026/01/15 18:00:30" (the push), 18:01:00 (the personal message), 18:02:00 (the broadcast) as
  // wall times of each zone.
  const struct {
    const char* zone;
    double pushed;
  } zones[] = {{"Asia/Shanghai", 1768471230}, {"America/Los_Angeles", 1768471230 + 16 * 3600}, {"UTC", 1768471230 + 8 * 3600}};
  for (const auto& z : zones) {
    SCOPED_TRACE(z.zone);
    // Has to come before the conversions below, since they read the default zone while they parse.
    ASSERT_TRUE(platform::TimeZone::setDefaultTimeZone(z.zone));
    EXPECT_EQ(platform::PropertyList::dateOf(MessageDataModel::tranformWithRemoteNotificationInfo(push(2), kBuyer)["time"]),
              platform::Date{z.pushed});
    // The personal message is written 30 seconds after the push and the broadcast 90 seconds after
    // it, hence the offsets in every zone.
    EXPECT_EQ(platform::PropertyList::dateOf(MessageDataModel::tranformWithUserInfoDict(personal(2), kBuyer)["time"]),
              platform::Date{z.pushed + 30});
    EXPECT_EQ(platform::PropertyList::dateOf(MessageDataModel::tranformWithBoardCastDict(broadcast(3))["time"]),
              platform::Date{z.pushed + 90});
  }
}

}  // namespace
}  // namespace vorn::test

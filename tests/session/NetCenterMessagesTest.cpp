/*
 * Runs NetCenter's personal and broadcast message polls, the news fetch that follows broadcasts,
 * and the chat file download, then checks the requests sent, the messages stored and the dates
 * saved. A poll asks for a window from a saved date up to now. That date moves on once the batch
 * is dealt with and stays put when the request, the news fetch or the store fails, so the next
 * poll asks for the same stretch again. The two polls save their dates under separate keys. Time
 * comes from a manual clock, with at(n) lying n seconds from its start, so windows can be compared
 * exactly.
 */
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "SessionFixture.h"
#include "foundation/DateHelper.h"
#include "messages/records/MessageDataModel.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/outside/InstantMessaging.h"
#include "sim/methods/ChatService.h"
#include "sim/Method.h"
#include "store/CoreDataManager.h"
#include "store/NewRemoteEntityModel.h"

namespace vorn::test {
namespace {

using platform::Json;

const char* const kPersonal = "zamet.appmessages.get";
const char* const kBroadcast = "zamet.appmessages.broadcast.get";
const char* const kNewsPush = "zamet.mobileservice.news.getpush";

// Counts calls instead of setting flags, so a callback that runs twice, or a poll that calls
// neither, can be told from a normal result.
struct Outcome {
  int successes = 0;
  int failures = 0;
};

// The poll helpers wait until transfers have finished, so a test can read the request log, the
// store and the saved dates straight after them.
class NetCenterMessagesTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    installOrderAssistant();
  }
  // Collects the order assistant records that are handed to the hook instead of the message store.
  // A test that relaunches the app calls this again; the vector belongs to the fixture, so records
  // collected earlier stay in it.
  void installOrderAssistant() {
    OrderAssistantHook::install([this](const platform::Value& records) {
      for (const auto& record : records.json()) orderAssistant.push_back(record);
    });
  }

  // The callbacks share ownership of the counters, so one that ran after this helper returned
  // would still write to live memory. When nobody is logged in neither callback runs and both
  // counters stay at 0.
  std::shared_ptr<Outcome> pollPersonal() {
    auto outcome = std::make_shared<Outcome>();
    NetCenter::defaultCenter()->getMessagesWithSuccess([outcome] { ++outcome->successes; },
                                                       [outcome] { ++outcome->failures; });
    EXPECT_TRUE(settle());
    return outcome;
  }
  std::shared_ptr<Outcome> pollBroadcasts() {
    auto outcome = std::make_shared<Outcome>();
    NetCenter::defaultCenter()->getBroadcastMessageWithSuccess([outcome] { ++outcome->successes; },
                                                               [outcome] { ++outcome->failures; });
    EXPECT_TRUE(settle());
    return outcome;
  }

  // The ids of the stored messages of a category (of that user for 2 and 5), oldest first.
  std::vector<std::string> stored(long long category, std::optional<std::string> uid = std::nullopt) {
    // The callback fills this local by reference and the list is returned right after the call,
    // which relies on the store calling back before getMessagesWithCategory returns. A message
    // without an id is listed as "?" so that it still counts.
    std::vector<std::string> ids;
    CoreDataManager::shareManager()->getMessagesWithCategory(category, uid, [&](auto, auto messages) {
      for (const auto& message : messages) ids.push_back(message->iD().value_or("?"));
    });
    return ids;
  }
  std::shared_ptr<MessageDataModel> storedMessage(long long category, const std::string& iD) {
    std::shared_ptr<MessageDataModel> found;
    CoreDataManager::shareManager()->getMessagesWithCategory(category, std::nullopt, [&](auto, auto messages) {
      // The loop does not stop at a match, so with several messages of the same id the last one is
      // returned. The result is null when none matches.
      for (const auto& message : messages)
        if (message->iD() == iD) found = message;
    });
    return found;
  }

  // Writes a date in the form the polls use for BeginTime and EndTime, so a window can be compared
  // as text.
  static std::string text(platform::Date date) { return DateHelper::timeStrForOrderTime(date); }
  // Empty when no date is saved under the key, which the tests use to tell a poll that never
  // completed from one that saved a date.
  std::optional<platform::Date> storedDate(const std::string& key) {
    return platform::UserDefaults::standard()->dateForKey(key);
  }
  // The window a poll asked for.
  std::pair<std::string, std::string> windowOf(const sim::RequestRecord& record) {
    // A missing time reads as an empty string, so the comparison in the test fails with both
    // values shown.
    const Json para = paraInfo(record);
    return {para.value("BeginTime", ""), para.value("EndTime", "")};
  }

  // A broadcast reply of our own making.
  void answerBroadcastsWith(Json list) {
    // The handler keeps its own copy of the list and ignores the window asked for, so repeated
    // polls would get the same batch again.
    marketplace->registerMethod(kBroadcast, "1.0", [list](sim::Call&) { return sim::Reply::ok(list); });
  }

  // Records in the order they arrived, over the whole test.
  std::vector<Json> orderAssistant;
};

// Builds a broadcast as the marketplace sends it. Without a pushid the key is left out altogether,
// which is how the tests make a news message that has no push to fetch.
Json broadcast(const std::string& id, int category, const std::string& time, std::optional<std::string> pushid = {}) {
  Json parameters{{"msgCategory", category}};
  if (pushid) parameters["pushid"] = *pushid;
  return {{"Id", id}, {"Title", "标题" + id}, {"Content", "内容" + id}, {"Time", time}, {"Parmeters", parameters}};
}

std::string messageTime(platform::Date date) {
  return platform::DateFormatter("yyyy/MM/dd HH:mm:ss").stringFromDate(date);
}

TEST_F(NetCenterMessagesTest, WithNobodyLoggedInOnlyTheBroadcastPollRuns) {
  auto personal = pollPersonal();
  // The sum is 0 only if neither callback ran: the poll is dropped without a request, and that is
  // not reported as a failure.
  EXPECT_EQ(personal->successes + personal->failures, 0);
  EXPECT_TRUE(received(kPersonal).empty());

  auto broadcasts = pollBroadcasts();
  EXPECT_EQ(broadcasts->successes, 1);
  ASSERT_EQ(received(kBroadcast).size(), 1u);
  const auto request = received(kBroadcast)[0];
  // The first poll of a device asks for the last day, without a user token.
  EXPECT_EQ(paraInfo(request),
            (Json{{"Count", 0}, {"BeginTime", text(at(-86400))}, {"EndTime", text(at(0))}, {"AppName", "buyerVorn"}}));
  EXPECT_EQ(field(request, "token"), "");
}

TEST_F(NetCenterMessagesTest, BroadcastsAreStoredNewsWithItsArticlesAndEachWindowBeginsWhereTheLastEnded) {
  pollBroadcasts();
  // Of the seeded broadcasts the last day holds a notice and a news message (news push 9001).
  EXPECT_EQ(stored(3), (std::vector<std::string>{"b-2"}));
  EXPECT_EQ(stored(1), (std::vector<std::string>{"b-3"}));
  EXPECT_TRUE(stored(4).empty());  // older than a day
  ASSERT_EQ(received(kNewsPush).size(), 1u);
  EXPECT_EQ(paraInfo(received(kNewsPush)[0]), (Json{{"Ids", {"9001"}}}));
  auto news = storedMessage(1, "b-3");
  ASSERT_TRUE(news);
  auto push = news->newRemoteEntityModel<NewRemoteEntityModel>();
  ASSERT_TRUE(push);
  EXPECT_EQ(push->pushid(), "9001");
  EXPECT_EQ(push->list().size(), 2u);
  // The next window begins where this one ended, not after the newest broadcast that came.
  EXPECT_EQ(storedDate("messageBroadcastTime"), at(0));

  // The second window runs from at(0) to at(1000). It brings b-4 and b-5, while b-3 lies before it
  // and is not listed a second time.
  clock().advance(1000);
  pollBroadcasts();
  ASSERT_EQ(received(kBroadcast).size(), 2u);
  EXPECT_EQ(windowOf(received(kBroadcast)[1]), std::make_pair(text(at(0)), text(at(1000))));
  EXPECT_EQ(stored(4), (std::vector<std::string>{"b-4"}));
  EXPECT_EQ(stored(1), (std::vector<std::string>{"b-3", "b-5"}));
  EXPECT_EQ(storedDate("messageBroadcastTime"), at(1000));

  // Nothing new: the window moves on all the same.
  clock().advance(1000);
  pollBroadcasts();
  EXPECT_EQ(windowOf(received(kBroadcast)[2]), std::make_pair(text(at(1000)), text(at(2000))));
  EXPECT_EQ(storedDate("messageBroadcastTime"), at(2000));
  // One fetch was for b-3 and one for b-5; the third poll brought no news, so it made no fetch.
  EXPECT_EQ(received(kNewsPush).size(), 2u);
}

TEST_F(NetCenterMessagesTest, RightAfterALoginThePersonalPollAsksFromTheLoginAndRoutesEachCategory) {
  const std::string token = logIn("10001");
  // The login saved at(0) as the begin; moving the clock gives the first window a length of 400
  // seconds.
  clock().advance(400);
  auto outcome = pollPersonal();
  EXPECT_EQ(outcome->successes, 1);
  ASSERT_EQ(received(kPersonal).size(), 1u);
  const auto request = received(kPersonal)[0];
  EXPECT_EQ(paraInfo(request), (Json{{"Count", 0},
                                     {"UserId", "10001"},
                                     {"BeginTime", text(at(0))},
                                     {"EndTime", text(at(400))},
                                     {"AppName", "buyerVorn"}}));
  EXPECT_EQ(field(request, "token"), token);

  // The message from before the login is not asked for; the order assistant goes to the
  // coordinator, the rest to the store.
  EXPECT_EQ(stored(1), (std::vector<std::string>{"p10001-1"}));
  EXPECT_EQ(stored(2, "10001"), (std::vector<std::string>{"p10001-2"}));
  EXPECT_EQ(stored(3), (std::vector<std::string>{"p10001-3"}));
  EXPECT_EQ(stored(4), (std::vector<std::string>{"p10001-4"}));
  EXPECT_TRUE(stored(5, "10001").empty());
  ASSERT_EQ(orderAssistant.size(), 1u);
  EXPECT_EQ(orderAssistant[0]["iD"], "p10001-5");
  EXPECT_EQ(orderAssistant[0]["uid"], "10001");
  // The parameters travel inside the record as JSON text, so they are parsed once more here. The
  // default of false makes a missing flag fail the check.
  EXPECT_EQ(platform::parseJson(orderAssistant[0]["parmeters"].get<std::string>())->value("inEffect", false), true);
  EXPECT_EQ(storedDate("10001MessageBeginTime"), at(400));

  clock().advance(100);
  pollPersonal();
  ASSERT_EQ(received(kPersonal).size(), 2u);
  EXPECT_EQ(windowOf(received(kPersonal)[1]), std::make_pair(text(at(400)), text(at(500))));
  EXPECT_EQ(storedDate("10001MessageBeginTime"), at(500));
}

TEST_F(NetCenterMessagesTest, AFailedPollLeavesTheWindowForTheNextOne) {
  logIn("10001");
  clock().advance(400);
  // With times at 1 each method refuses a single request, so the first poll of each kind fails and
  // the later ones go through.
  sim::Fault fault;
  fault.status = 3;
  fault.times = 1;
  marketplace->setFault(kPersonal, fault);
  marketplace->setFault(kBroadcast, fault);
  auto personal = pollPersonal();
  auto broadcasts = pollBroadcasts();
  EXPECT_EQ(personal->failures, 1);
  EXPECT_EQ(broadcasts->failures, 1);
  // The personal begin is still the one saved at login. The broadcast poll has never succeeded
  // here, so it has no saved date at all.
  EXPECT_EQ(storedDate("10001MessageBeginTime"), at(0));
  EXPECT_FALSE(storedDate("messageBroadcastTime"));
  EXPECT_TRUE(orderAssistant.empty());

  clock().advance(10);
  EXPECT_EQ(pollPersonal()->successes, 1);
  EXPECT_EQ(pollBroadcasts()->successes, 1);
  // Refused requests are logged too, so index 1 is the second attempt.
  EXPECT_EQ(windowOf(received(kPersonal)[1]).first, text(at(0)));
  // With no begin saved, the window again starts a day before now, and now is 400 + 10 = 410. The
  // begin is therefore at(410 - 86400), not the one the failed poll used.
  EXPECT_EQ(windowOf(received(kBroadcast)[1]).first, text(at(410 - 86400)));
  EXPECT_EQ(stored(2, "10001"), (std::vector<std::string>{"p10001-2"}));
}

// When the device clock is set back, a stored begin lies after now: the poll then asks from now
// (a window that ended before it began would be refused until the clock caught up), and the
// next poll goes on from there.
TEST_F(NetCenterMessagesTest, ABeginAfterNowIsBroughtBackToNow) {
  // Holds what differs between the two polls, so both go through the same steps.
  struct Case {
    const char* what;
    const char* method;
    const char* key;
    std::function<std::shared_ptr<Outcome>()> poll;
  };
  const Case kCases[] = {
      {"personal", kPersonal, "10001MessageBeginTime", [this] { return pollPersonal(); }},
      {"broadcasts", kBroadcast, "messageBroadcastTime", [this] { return pollBroadcasts(); }},
  };
  logIn("10001");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The first case leaves the clock at -7200 + 600 = -6600, so each case sets it again. The poll
    // at 400 then saves a begin that will lie in the future once the clock is set back.
    clock().set(at(400).timeIntervalSince1970());
    ASSERT_EQ(c.poll()->successes, 1);
    const auto storedBefore = std::make_pair(stored(1), stored(2, "10001"));
    const auto sent = received(c.method).size();

    clock().set(at(-7200).timeIntervalSince1970());  // the clock set back two hours
    // Confirms the situation under test before polling: the saved begin, at 400, lies after the
    // new now at -7200.
    ASSERT_GT(*storedDate(c.key), at(-7200));
    EXPECT_EQ(c.poll()->successes, 1);
    ASSERT_EQ(received(c.method).size(), sent + 1);
    // Begin and end are both now, so this window is empty. The poll still sends its request and
    // saves -7200, from where the next window runs to -6600.
    EXPECT_EQ(windowOf(received(c.method).back()), std::make_pair(text(at(-7200)), text(at(-7200))));
    EXPECT_EQ(storedDate(c.key), at(-7200));
    EXPECT_EQ(std::make_pair(stored(1), stored(2, "10001")), storedBefore) << "nothing stored twice";

    clock().advance(600);
    EXPECT_EQ(c.poll()->successes, 1);
    EXPECT_EQ(windowOf(received(c.method).back()), std::make_pair(text(at(-7200)), text(at(-6600))));
  }
}

TEST_F(NetCenterMessagesTest, MessagesTheStoreCouldNotKeepAreAskedForAgain) {
  logIn("10001");
  clock().advance(400);
  // The message store cannot be opened in this launch.
  const auto file = platform::Home::documents() / "messagedb.sqlite";
  // A directory takes the place of the database file, so the file cannot be opened; the entry
  // inside it keeps it from being removed as an empty directory.
  std::filesystem::create_directories(file / "blocked");
  // Success means the reply came back, not that its messages were kept. The saved dates checked
  // below show that the batches were not.
  EXPECT_EQ(pollPersonal()->successes, 1);
  EXPECT_EQ(pollBroadcasts()->successes, 1);
  EXPECT_EQ(storedDate("10001MessageBeginTime"), at(0));
  EXPECT_FALSE(storedDate("messageBroadcastTime"));
  // Each batch the store refused is in the log (the personal one, the broadcasts, their news).
  const auto logged = platform::takeLoggedErrors();
  EXPECT_EQ(logged.size(), 3u);
  // rfind with position 0 looks at the very start of the text, so this checks that the entry
  // begins with the phrase.
  for (const auto& error : logged) EXPECT_EQ(error.rfind("messagedb.sqlite could not keep ", 0), 0u) << error;

  // The blocking directory has to go before the relaunch, so that the new launch can create its
  // store there. The hook is then installed again before any order assistant record arrives.
  std::filesystem::remove_all(file);
  relaunch();
  installOrderAssistant();
  pollPersonal();
  pollBroadcasts();
  EXPECT_EQ(windowOf(received(kPersonal)[1]).first, text(at(0)));
  EXPECT_EQ(stored(2, "10001"), (std::vector<std::string>{"p10001-2"}));
  // b-2 is listed first although the personal poll ran first, since the list goes by age and not
  // by the order of storing.
  EXPECT_EQ(stored(3), (std::vector<std::string>{"b-2", "p10001-3"}));
  EXPECT_EQ(storedDate("10001MessageBeginTime"), at(400));
}

TEST_F(NetCenterMessagesTest, ABroadcastBatchIsSortedNewsByPushLaterRecordsWinAndBadEntriesAreSkipped) {
  // x1 and x2 name the same push, so 9002 is asked for once and the later record, x2, is the one
  // stored. x3 adds no push id, which leaves 9002 and 9003 in the request.
  answerBroadcastsWith(Json::array({
      "not a message",
      broadcast("x1", 1, messageTime(at(-50)), "9002"),
      broadcast("x2", 1, messageTime(at(-40)), "9002"),
      broadcast("x3", 1, messageTime(at(-30))),          // news without a push: skipped
      broadcast("x4", 1, messageTime(at(-20)), "9003"),  // its push has no articles
      Json{{"Id", "x5"}, {"Content", "无标题"}, {"Time", messageTime(at(-15))}, {"Parmeters", {{"msgCategory", 3}}}},
      broadcast("x6", 4, messageTime(at(-10))),
  }));
  EXPECT_EQ(pollBroadcasts()->successes, 1);
  ASSERT_EQ(received(kNewsPush).size(), 1u);
  EXPECT_EQ(paraInfo(received(kNewsPush)[0]), (Json{{"Ids", {"9002", "9003"}}}));
  EXPECT_EQ(stored(1), (std::vector<std::string>{"x2"}));
  EXPECT_EQ(storedMessage(1, "x2")->title(), "标题x2");
  // x5 is the batch's one entry of category 3. It has no title, so nothing is stored there.
  EXPECT_TRUE(stored(3).empty());
  EXPECT_EQ(stored(4), (std::vector<std::string>{"x6"}));
  // The news without articles is not stored, and the window has moved past it.
  EXPECT_EQ(storedDate("messageBroadcastTime"), at(0));
}

TEST_F(NetCenterMessagesTest, AFailedNewsFetchKeepsTheBroadcastWindow) {
  sim::Fault fault;
  fault.status = 3;
  fault.times = 1;
  marketplace->setFault(kNewsPush, fault);
  // The poll reports success even though the news fetch it led to was refused. The notice b-2 is
  // stored, but the date is not saved, because b-3 would otherwise never be asked for again.
  EXPECT_EQ(pollBroadcasts()->successes, 1);
  EXPECT_EQ(stored(3), (std::vector<std::string>{"b-2"}));
  EXPECT_TRUE(stored(1).empty());
  EXPECT_FALSE(storedDate("messageBroadcastTime"));

  // The fault is used up and the window has not moved, so the same broadcasts come back and b-3
  // now finds its push.
  pollBroadcasts();
  EXPECT_EQ(stored(1), (std::vector<std::string>{"b-3"}));
  EXPECT_EQ(storedDate("messageBroadcastTime"), at(0));
}

TEST_F(NetCenterMessagesTest, APersonalBatchOfOrderAssistantMessagesOnlyStoresNothing) {
  logIn("10002");
  marketplace->registerMethod(kPersonal, "1.0", [](sim::Call& call) {
    // The category is text here and a number in oa2; the text form is recognised as the order
    // assistant as well. This entry names no user, so its record gets the uid of the logged-in
    // user, 10002.
    Json unlock{{"msgCategory", "5"}, {"updateTime", "2026/01/15 18:00:30"}, {"orderId", "O1"}};
    return sim::Reply::ok(Json::array(
        {{{"Id", "oa1"}, {"Title", "订单助手"}, {"Content", "请解除安全模式"}, {"Parmeters", unlock}},
         {{"Id", "oa2"},
          {"Title", "订单助手"},
          {"Content", "请解除安全模式"},
          {"Parmeters", {{"msgCategory", 5}, {"updateTime", "2026/01/15 18:00:31"}, {"userId", "10001"}}}}}));
  });
  clock().advance(60);
  EXPECT_EQ(pollPersonal()->successes, 1);
  ASSERT_EQ(orderAssistant.size(), 1u);  // the message of another user is refused
  EXPECT_EQ(orderAssistant[0]["iD"], "oa1");
  EXPECT_EQ(orderAssistant[0]["uid"], "10002");
  // Looks through all five categories, so a message filed under the wrong one would be noticed
  // too.
  for (long long category = 1; category <= 5; ++category) EXPECT_TRUE(stored(category, "10002").empty());
}

TEST_F(NetCenterMessagesTest, ANewsPushFetchStoresTheMessagesThatFoundTheirPush) {
  const platform::Value record =
      MessageDataModel::tranformWithBoardCastDict(broadcast("n1", 1, messageTime(at(0)), "9001"));
  const platform::Value orphan =
      MessageDataModel::tranformWithBoardCastDict(broadcast("n2", 1, messageTime(at(0)), "9404"));
  // An optional tells a completion with an empty list from no completion at all, which is the
  // difference between the two halves of this test.
  std::optional<NetCenter::InsertedMessages> completed;
  // The records are keyed by push id so that a fetched push can be matched to its message. 9001 is
  // found and n1 is stored; nothing is found for 9404, so n2 is left out of both the store and the
  // completion.
  NetCenter::defaultCenter()->getMessageNewsEntityWithList(
      {"9001", "9404"}, Json{{"9001", record.json()}, {"9404", orphan.json()}},
      [&](const NetCenter::InsertedMessages& inserted) { completed = inserted; });
  ASSERT_TRUE(settle());
  ASSERT_TRUE(completed);
  ASSERT_EQ(completed->size(), 1u);
  EXPECT_EQ(completed->at(0)->iD(), "n1");
  EXPECT_EQ(stored(1), (std::vector<std::string>{"n1"}));

  // A failed fetch stores nothing and completes nothing.
  sim::Fault fault;
  fault.status = 3;
  marketplace->setFault(kNewsPush, fault);
  // Cleared so that the result of the first fetch cannot pass for one of the second.
  completed.reset();
  NetCenter::defaultCenter()->getMessageNewsEntityWithList(
      {"9002"}, Json{{"9002", record.json()}},
      [&](const NetCenter::InsertedMessages& inserted) { completed = inserted; });
  ASSERT_TRUE(settle());
  EXPECT_FALSE(completed);
}

TEST_F(NetCenterMessagesTest, AChatFileIsFetchedWithTheSecretAndTheChatLoginsToken) {
  httplib::Server files;
  // Written on the server's thread and read by the test after that thread has been joined.
  httplib::Headers seen;
  std::string seenPath;
  files.Get(R"(/files/.*)", [&](const httplib::Request& request, httplib::Response& response) {
    seen = request.headers;
    seenPath = request.path;
    response.set_content("PNGDATA", "application/octet-stream");
  });
  // The system picks a free port. Binding before the thread starts means the number is known when
  // the address is built.
  const int port = files.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { files.listen_after_bind(); });

  auto messaging = platform::outside::InstantMessaging::shared();
  std::string password;
  // The credential is worked out from the marketplace's own state, so the chat login below is
  // accepted.
  marketplace->withState([&](sim::MarketplaceState& state) { password = sim::chat::credentialFor(state, "vornim10001"); });
  messaging->asyncLoginWithUsername("vornim10001", password, nullptr);
  // The download sends the token of this login, so it has to wait until the login is complete.
  ASSERT_TRUE(runUntil([&] { return messaging->isLoggedIn(); }));
  std::optional<std::string> data;
  bool failed = false;
  NetCenter::defaultCenter()->downChatImageWithUrl(
      "http://127.0.0.1:" + std::to_string(port) + "/files/聊天 图.png", "s3cret",
      [&](const std::string& body) { data = body; }, [&] { failed = true; });
  // Waits for either callback, so a failed download ends the wait at once instead of running into
  // the time limit.
  EXPECT_TRUE(runUntil([&] { return data || failed; }));
  // Stopping ends listen_after_bind, which lets join return. After the join the captured path and
  // headers can be read without a race.
  files.stop();
  serving.join();

  EXPECT_EQ(data, "PNGDATA");
  EXPECT_EQ(seenPath, "/files/聊天 图.png");  // escaped on the way, read back by the server
  // A header that was not sent reads as an empty string, so the checks below fail with a readable
  // difference.
  auto header = [&](const char* name) {
    auto it = seen.find(name);
    return it == seen.end() ? std::string() : it->second;
  };
  EXPECT_EQ(header("share-secret"), "s3cret");
  EXPECT_EQ(header("Authorization"), "Bearer " + messaging->loginToken());
  EXPECT_EQ(header("Accept"), "application/octet-stream");
}

TEST_F(NetCenterMessagesTest, AChatFileThatRedirectsIsNotFetchedAndItsSecretGoesNowhereElse) {
  httplib::Server elsewhere;
  // Counted on the other server's thread, hence atomic.
  std::atomic<int> reached{0};
  // The pattern takes any path and the answer is a valid file, so a redirect that was followed
  // would show up both in the count and as data.
  elsewhere.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& response) {
    ++reached;
    response.set_content("PNGDATA", "application/octet-stream");
  });
  // This server is bound first because the redirect sent by the other one contains its port.
  const int otherPort = elsewhere.bind_to_any_port("127.0.0.1");
  std::thread otherServing([&] { elsewhere.listen_after_bind(); });
  httplib::Server files;
  files.Get(R"(/files/.*)", [&](const httplib::Request&, httplib::Response& response) {
    // The target differs in its port, so following it would carry the share-secret header to
    // another server.
    response.set_redirect("http://127.0.0.1:" + std::to_string(otherPort) + "/collect");
  });
  const int port = files.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { files.listen_after_bind(); });

  std::optional<std::string> data;
  bool failed = false;
  NetCenter::defaultCenter()->downChatImageWithUrl(
      "http://127.0.0.1:" + std::to_string(port) + "/files/a.png", "s3cret",
      [&](const std::string& body) { data = body; }, [&] { failed = true; });
  EXPECT_TRUE(runUntil([&] { return data || failed; }));
  files.stop();
  serving.join();
  elsewhere.stop();
  otherServing.join();

  // The redirect ends in the failure callback and not in a success with an empty body.
  EXPECT_TRUE(failed);
  EXPECT_FALSE(data);
  EXPECT_EQ(reached.load(), 0);
}

}  // namespace
}  // namespace vorn::test

#include "StoreTest.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "messages/records/MessageDataModel.h"
#include "messages/records/MessageItem.h"
#include "platform/core/Bundle.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "platform/data/StoreCoordinator.h"
#include "platform/sql/Database.h"
#include "store/CoreDataManager.h"
#include "store/NewRemoteEntityModel.h"
#include "store/PersistentStoreStack.h"
#include "store/User.h"
#include "support/DamagedDatabase.h"

namespace {

using platform::Json;
using platform::Value;
using vorn::CoreDataManager;
using vorn::MessageDataModel;

class CoreDataManagerTest : public vorn::test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    manager = CoreDataManager::shareManager();
  }

  // A message record dated `secondsAgo` before now.
  Json message(const std::string& iD, long long category, std::optional<std::string> uid = std::nullopt,
               double secondsAgo = 0, std::optional<std::string> pushid = std::nullopt) {
    Json record{{"iD", iD},
                {"msgCategory", category},
                {"title", "标题" + iD},
                {"content", "内容" + iD},
                {"time", platform::PropertyList::dateJson(platform::Date::now().addingTimeInterval(-secondsAgo))},
                {"parmeters", R"({"orderId":"o1","inEffect":true})"}};
    if (uid) record["uid"] = *uid;
    if (pushid) record["pushid"] = *pushid;
    return record;
  }
  Json news(const std::string& iD, const std::string& pushid, int articles) {
    Json record = message(iD, 1, std::nullopt, 0, pushid);
    Json list = Json::array();
    for (int i = 0; i < articles; ++i) {
      list.push_back({{"title", "文章" + std::to_string(i)},
                      {"picurl", "http://img/" + std::to_string(i)},
                      {"linkurl", "http://news/" + std::to_string(i)},
                      {"direction", "摘要"},
                      {"extra", 1}});
    }
    record["newEntity"] = {{"pushid", pushid}, {"pushtime", platform::PropertyList::dateJson(at(0))}, {"list", list}};
    return record;
  }

  // Inserts and waits for the callback; the messages stored by the call.
  CoreDataManager::Messages insert(Json records, std::optional<CoreDataManager::Error>* error = nullptr) {
    bool called = false;
    CoreDataManager::Messages stored;
    manager->insertMessagesWithDictArray(Value(std::move(records)), [&](auto failure, auto list) {
      called = true;
      stored = list;
      if (error) *error = failure;
    });
    EXPECT_FALSE(called);  // a later turn of the run loop
    runPending();
    EXPECT_TRUE(called);
    return stored;
  }
  std::vector<std::string> ids(long long category, std::optional<std::string> uid = std::nullopt) {
    std::vector<std::string> list;
    manager->getMessagesWithCategory(category, uid, [&](auto error, auto messages) {
      EXPECT_FALSE(error);
      for (const auto& m : messages) list.push_back(m->iD().value_or("?"));
    });
    return list;
  }
  // Unread messages of the category, oldest first.
  std::vector<std::string> unread(long long category) {
    std::vector<std::string> list;
    manager->getMessagesWithCategory(category, std::nullopt, [&](auto, auto messages) {
      for (const auto& m : messages) {
        if (!m->isRead()) list.push_back(m->iD().value_or("?"));
      }
    });
    return list;
  }
  using Ids = std::vector<std::string>;

  std::shared_ptr<CoreDataManager> manager;
};

TEST_F(CoreDataManagerTest, InsertsSkipRepeatsByIdAndPushidAndRecordsWithoutId) {
  EXPECT_EQ(insert(Json::array({message("m1", 3)})).size(), 1u);
  EXPECT_TRUE(insert(Json::array({message("m1", 3)})).empty());  // stored already
  auto stored = insert(
      Json::array({message("m2", 3, std::nullopt, 0, "p1"), message("m2", 3), message("m3", 3, std::nullopt, 0, "p1"),
                   Json{{"msgCategory", 3}, {"title", "no id"}}, "not a record"}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]->iD(), "m2");
  EXPECT_EQ(stored[0]->pushid(), "p1");
  EXPECT_FALSE(stored[0]->isRead());
  EXPECT_EQ(stored[0]->title(), "标题m2");
  EXPECT_EQ(stored[0]->time(), at(0));
  EXPECT_EQ(ids(3), (Ids{"m1", "m2"}));
  EXPECT_FALSE(manager->messagesContext()->hasChanges());  // saved
  EXPECT_TRUE(manager->messageIsExistKey(CoreDataManager::kKeyPushid, "p1", manager->messagesContext()));
  EXPECT_FALSE(manager->messageIsExistKey(CoreDataManager::kKeyID, "m9", manager->messagesContext()));
}

TEST_F(CoreDataManagerTest, ANewsRecordStoresItsPushWithTheArticles) {
  auto stored = insert(Json::array({news("n1", "700", 3), news("n2", "701", 0)}));
  ASSERT_EQ(stored.size(), 1u);
  auto entity = stored[0]->newRemoteEntityModel<vorn::NewRemoteEntityModel>();
  ASSERT_TRUE(entity);
  EXPECT_EQ(entity->pushid(), "700");
  EXPECT_EQ(entity->pushtime(), at(0));
  auto articles = entity->list();
  ASSERT_EQ(articles.size(), 3u);
  EXPECT_EQ(articles[0]->title(), "文章0");
  EXPECT_EQ(articles[0]->picurl(), "http://img/0");
  EXPECT_EQ(articles[0]->linkurl(), "http://news/0");
  EXPECT_EQ(articles[0]->direction(), "摘要");
  EXPECT_EQ(ids(1), (Ids{"n1"}));

  // Saved: a new launch reads the same message, push and articles.
  relaunch();
  manager = CoreDataManager::shareManager();
  manager->getMessagesWithCategory(1, std::nullopt, [&](auto error, auto messages) {
    ASSERT_EQ(messages.size(), 1u);
    auto push = messages[0]->template newRemoteEntityModel<vorn::NewRemoteEntityModel>();
    ASSERT_TRUE(push);
    EXPECT_EQ(push->list().size(), 3u);
  });
}

// The news poll hands the articles as the reply holds them, beside the records, place by place:
// a record without a list of its own takes the one at its place, or is refused without one.
TEST_F(CoreDataManagerTest, ANewsRecordTakesTheArticlesBesideItWhenItHoldsNone) {
  const auto withoutList = [&](const std::string& iD, const std::string& pushid) {
    Json record = news(iD, pushid, 0);
    record["newEntity"].erase("list");
    return record;
  };
  const Json records = Json::array({withoutList("n1", "700"), message("m1", 3), news("n2", "701", 1),
                                    withoutList("n3", "702"), withoutList("n4", "703")});
  const Value beside = Value(Json::array({Json::array({{{"title", "甲"}}, {{"title", "乙"}}}), nullptr,
                                          Json::array({{{"title", "不用"}}}), Json::array({{{"title", "丙"}}})}));
  bool called = false;
  CoreDataManager::Messages stored;
  manager->insertMessagesWithDictArray(Value(records), {beside[0], beside[1], beside[2], beside[3]},
                                       [&](auto error, auto list) {
                                         called = true;
                                         EXPECT_FALSE(error);
                                         stored = list;
                                       });
  runPending();
  ASSERT_TRUE(called);
  std::vector<std::string> shown;
  for (const auto& message : stored) {
    std::string line = message->iD().value_or("?") + ":";
    if (auto push = message->newRemoteEntityModel<vorn::NewRemoteEntityModel>())
      for (const auto& article : push->list()) line += article->title().value_or("?");
    shown.push_back(line);
  }
  // n4 has no articles at its place (none are given past the fourth): refused, as a news record
  // with an empty list is.
  EXPECT_EQ(shown, (Ids{"n1:甲乙", "m1:", "n2:文章0", "n3:丙"}));
}

TEST_F(CoreDataManagerTest, FetchesByCategoryAndUser) {
  insert(Json::array({message("a1", 2, "userA", 30), message("b1", 2, "userB", 20), message("a2", 2, "userA", 10),
                      message("x1", 1, "userA", 5), message("x2", 1, std::nullopt, 1)}));
  EXPECT_EQ(ids(2, "userA"), (Ids{"a1", "a2"}));  // oldest first
  EXPECT_EQ(ids(2), (Ids{"a1", "b1", "a2"}));
  EXPECT_EQ(ids(1, "userA"), (Ids{"x1"}));

  struct Case {
    long long category;
    std::optional<std::string> uid;
    Ids listed;
  };
  const Case cases[] = {
      {1, "userB", {"x1", "x2"}}, {2, "userA", {"a1", "a2"}}, {2, "userB", {"b1"}}, {2, std::nullopt, {}}};
  for (const auto& c : cases) {
    auto controller = manager->getMessageDataModelFetchedResultsControllerWithCategory(c.category, c.uid);
    EXPECT_TRUE(controller->fetchedObjects().empty());  // not fetched yet
    ASSERT_FALSE(controller->performFetch());
    Ids listed;
    for (const auto& object : controller->fetchedObjects()) listed.push_back(object->textForKey("iD").value_or("?"));
    EXPECT_EQ(listed, c.listed) << c.category;
  }
}

TEST_F(CoreDataManagerTest, MarkingReadLeavesFreshOrderAssistantMessagesAndOtherUsers) {
  logIn("userA");
  insert(Json::array({message("fresh", 5, "userA", 120), message("old", 5, "userA", 600),
                      message("otherUser", 5, "userB", 600), message("o1", 2, "userA"), message("o2", 2, "userB"),
                      message("n1", 3), message("n2", 3)}));
  auto mark = [&](long long category, std::optional<std::string> iD) {
    int calls = 0;
    manager->markAllMessagesReadedWithCategory(category, iD, [&](auto error, bool ok) {
      ++calls;
      EXPECT_FALSE(error);
      EXPECT_TRUE(ok);
    });
    EXPECT_EQ(calls, 1);
  };
  mark(5, std::nullopt);
  EXPECT_EQ(unread(5), (Ids{"otherUser", "fresh"}));
  mark(5, "fresh");  // by id, however fresh
  EXPECT_EQ(unread(5), (Ids{"otherUser"}));
  mark(2, "");
  EXPECT_EQ(unread(2), (Ids{"o2"}));
  mark(3, "n2");
  EXPECT_EQ(unread(3), (Ids{"n1"}));
  EXPECT_TRUE(manager->messagesContext()->hasChanges());  // the caller saves
  EXPECT_TRUE(manager->saveMessageContextWithError());
}

TEST_F(CoreDataManagerTest, DeletingACategoryOfOneUserLeavesOtherUsersMessages) {
  logIn("userA");
  insert(
      Json::array({message("a", 2, "userA"), message("b", 2, "userB"), message("n1", 1), message("n2", 1, "userB")}));
  std::vector<std::pair<bool, bool>> answers;
  auto remember = [&](auto error, bool ok) { answers.emplace_back(error.has_value(), ok); };
  manager->deleteMessagesWithCategory(2, remember);
  manager->deleteMessagesWithCategory(1, remember);
  EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{false, true}, {false, true}}));
  EXPECT_EQ(ids(2), (Ids{"b"}));
  EXPECT_TRUE(ids(1).empty());  // the device's categories go for everybody
  EXPECT_FALSE(manager->messagesContext()->hasChanges());
}

TEST_F(CoreDataManagerTest, AnOrderAssistantMessageIsMadeInvalidWithOneCallback) {
  insert(Json::array({message("u1", 5, "userA"), message("same-id-other-category", 2, "userA")}));
  std::vector<std::pair<bool, bool>> answers;
  auto remember = [&](auto error, bool ok) { answers.emplace_back(error.has_value(), ok); };
  manager->markOrderAssistantMessageInvalid("nothing", remember);
  manager->markOrderAssistantMessageInvalid("same-id-other-category", remember);
  manager->markOrderAssistantMessageInvalid("u1", remember);
  EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}, {false, true}}));
  manager->getMessagesWithCategory(5, std::nullopt, [](auto, auto messages) {
    ASSERT_EQ(messages.size(), 1u);
    auto parameters = Json::parse(messages[0]->parmeters().value());
    EXPECT_EQ(parameters, (Json{{"orderId", "o1"}, {"inEffect", false}}));
  });
}

TEST_F(CoreDataManagerTest, TheMessageCentreListsCategoriesWithMessagesNewestFirst) {
  insert(Json::array(
      {message("n1", 1, std::nullopt, 300), message("b1", 3, std::nullopt, 900), message("b2", 3, std::nullopt, 100)}));
  std::vector<std::shared_ptr<vorn::MessageItem>> items;
  manager->getAllCategoryMessageItemsWithUid("userA", [&](auto error, auto list) {
    EXPECT_FALSE(error);
    items = list;
  });
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->category, 3);
  EXPECT_EQ(items[0]->itemName, "公告");
  EXPECT_EQ(items[0]->lastMessageContent, "内容b2");
  EXPECT_EQ(items[0]->time, platform::Date::now().addingTimeInterval(-100));
  EXPECT_TRUE(items[0]->isHavedNewMessage);
  EXPECT_EQ(items[1]->category, 1);
  EXPECT_EQ(items[1]->itemName, "资讯");
}

TEST_F(CoreDataManagerTest, OrderAssistantItemsCountOnlyFreshUnreadMessagesAsNew) {
  logIn("userA");
  insert(Json::array({message("old", 5, "userA", 600), message("o2", 2, "userB", 10)}));
  std::vector<std::shared_ptr<vorn::MessageItem>> items;
  manager->getAllCategoryMessageItemsWithUid("userA", [&](auto, auto list) { items = list; });
  ASSERT_EQ(items.size(), 1u);  // userB's order message is not userA's
  EXPECT_EQ(items[0]->category, 5);
  EXPECT_EQ(items[0]->itemName, "订单助手");
  EXPECT_FALSE(items[0]->isHavedNewMessage);

  insert(Json::array({message("fresh", 5, "userA", 60)}));
  manager->getAllCategoryMessageItemsWithUid("userA", [&](auto, auto list) { items = list; });
  EXPECT_TRUE(items.at(0)->isHavedNewMessage);
  // Changes not saved yet are not seen.
  manager->markAllMessagesReadedWithCategory(5, "fresh", [](auto, bool) {});
  manager->getAllCategoryMessageItemsWithUid("userA", [&](auto, auto list) { items = list; });
  EXPECT_TRUE(items.at(0)->isHavedNewMessage);
  manager->saveMessageContextWithError();
  manager->getAllCategoryMessageItemsWithUid("userA", [&](auto, auto list) { items = list; });
  EXPECT_FALSE(items.at(0)->isHavedNewMessage);
}

TEST_F(CoreDataManagerTest, AStoreThatCannotBeOpenedFailsEveryOperationAndKeepsNothingForLater) {
  std::filesystem::create_directories(platform::Home::documents() / "messagedb.sqlite" / "inside");
  EXPECT_TRUE(manager->messageStoreStack()->storeError.has_value());
  std::optional<CoreDataManager::Error> error;
  EXPECT_TRUE(insert(Json::array({message("m1", 3), news("n1", "1", 2)}), &error).empty());
  EXPECT_TRUE(error.has_value());
  EXPECT_FALSE(manager->messagesContext()->hasChanges());  // nothing waits for a later save
  const auto logged = platform::takeLoggedErrors();  // the messages are lost: the log says so
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("messagedb.sqlite could not keep 2 arriving messages (", 0), 0u) << logged[0];

  int failures = 0;
  auto failed = [&](auto error, bool ok) { failures += error.has_value() && !ok; };
  manager->deleteMessagesWithCategory(3, failed);
  manager->markAllMessagesReadedWithCategory(3, std::nullopt, failed);
  manager->markOrderAssistantMessageInvalid("m1", failed);
  manager->getMessagesWithCategory(3, std::nullopt, [&](auto error, auto) { failures += error.has_value(); });
  manager->getAllCategoryMessageItemsWithUid(
      "u", [&](auto error, auto items) { failures += error.has_value() && items.empty(); });
  EXPECT_EQ(failures, 5);
  std::optional<CoreDataManager::Error> saveError;
  EXPECT_TRUE(manager->saveMessageContextWithError(&saveError));  // nothing is left to save
  EXPECT_FALSE(saveError.has_value());
  manager->insertUserWithDataDict(Json{{"UserID", "u1"}});
  EXPECT_TRUE(manager->saveUserContextWithError());  // the user store is a file of its own
}

TEST_F(CoreDataManagerTest, AStoreOfAnotherModelShapeIsSetAsideAndANewOneStarts) {
  const auto file = platform::Home::documents() / "messagedb.sqlite";
  {
    auto other = std::make_shared<platform::data::Model>();
    other->addEntity("MessageDataModel").attribute("iD", platform::data::AttributeType::text);
    platform::data::StoreCoordinator coordinator(other);
    ASSERT_FALSE(coordinator.addStore(file));
  }
  auto stack = manager->messageStoreStack();
  EXPECT_FALSE(stack->storeError);
  ASSERT_TRUE(stack->setAsidePath);
  EXPECT_TRUE(std::filesystem::exists(*stack->setAsidePath));
  EXPECT_EQ(insert(Json::array({message("m1", 3)})).size(), 1u);
}

// Damage in an index of the store passes its opening; the save that meets it fails and marks the
// file. The index cannot be rebuilt (the head of its page is gone): the store is set aside at the
// next start, and a new one serves with every message that was stored, so where the next
// broadcast poll begins holds.
TEST_F(CoreDataManagerTest, DamageASaveMeetsSetsTheStoreAsideAtTheNextStart) {
  const auto file = platform::Home::documents() / "messagedb.sqlite";
  EXPECT_EQ(insert(Json::array({message("m1", 3)})).size(), 1u);
  platform::UserDefaults::standard()->setDate(platform::Date::now(), CoreDataManager::kBroadcastTimeKey);
  ASSERT_TRUE(platform::UserDefaults::standard()->synchronize());
  manager.reset();  // the store closes as the process ends
  relaunch();
  vorn::test::overwriteFirstPageOf(file, "idx_MessageDataModel_iD");  // the index of the messages' ids

  manager = CoreDataManager::shareManager();
  EXPECT_FALSE(manager->messageStoreStack()->storeError) << "the opening does not read the index";
  EXPECT_FALSE(manager->messageStoreStack()->setAsidePath);
  std::optional<CoreDataManager::Error> error;
  EXPECT_TRUE(insert(Json::array({message("m2", 3)}), &error).empty());
  EXPECT_TRUE(error.has_value());
  platform::takeLoggedErrors();  // the message lost is logged

  manager.reset();  // the store closes as the process ends
  relaunch();
  manager = CoreDataManager::shareManager();
  EXPECT_FALSE(manager->messageStoreStack()->storeError);
  ASSERT_TRUE(manager->messageStoreStack()->setAsidePath);
  EXPECT_TRUE(platform::UserDefaults::standard()->dateForKey(CoreDataManager::kBroadcastTimeKey));
  EXPECT_EQ(insert(Json::array({message("m3", 3)})).size(), 1u);
  EXPECT_EQ(ids(3), (Ids{"m1", "m3"}));

  manager.reset();  // the store closes as the process ends
  relaunch();
  manager = CoreDataManager::shareManager();
  EXPECT_FALSE(manager->messageStoreStack()->setAsidePath) << "set aside once";
  EXPECT_EQ(ids(3), (Ids{"m1", "m3"}));
}

// A store of many messages, and a news push with its articles, closed as the process ends; where
// the next broadcast poll begins is kept beside it.
class DamagedStoreTest : public CoreDataManagerTest {
 protected:
  static constexpr int kMessages = 120;
  std::filesystem::path file() const { return platform::Home::documents() / "messagedb.sqlite"; }

  void storeAndClose() {
    Json records = Json::array();
    for (int i = 0; i < kMessages; ++i) {
      Json record = message("m" + std::to_string(1000 + i), 3, std::nullopt, kMessages - i);
      record["content"] = std::string(300, 'a' + i % 26);
      records.push_back(record);
    }
    records.push_back(news("n1", "700", 3));
    ASSERT_EQ(insert(records).size(), static_cast<std::size_t>(kMessages) + 1);
    platform::UserDefaults::standard()->setDate(platform::Date::now(), CoreDataManager::kBroadcastTimeKey);
    ASSERT_TRUE(platform::UserDefaults::standard()->synchronize());
    manager.reset();  // the store closes as the process ends
    relaunch();
  }
  void start() { manager = CoreDataManager::shareManager(); }
  // What the start does: whether it tells that messages were lost; then that is forgotten.
  bool tell() {
    const bool untold = manager->hasUntoldLostMessages();
    manager->lostMessagesTold();
    return untold;
  }
  // Every file of the store, and every one set aside, gone.
  void removeStoreFiles() {
    manager.reset();
    relaunch();
    for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
      if (entry.path().filename().string().rfind("messagedb.sqlite", 0) == 0) std::filesystem::remove(entry.path());
    start();
  }
  // A page of messages in the middle of the closed store overwritten, and the store marked by the
  // read that met it: the messages there are lost.
  void damageAPageOfMessages() {
    const auto pages = vorn::test::childPagesOf(file(), "ent_MessageDataModel");
    ASSERT_GE(pages.size(), 4u);
    vorn::test::overwritePage(file(), pages[pages.size() / 2], 0, std::string(64, '\xff'));
    vorn::test::markDamaged(file());
  }
  Ids allIds() const {
    Ids all;
    for (int i = 0; i < kMessages; ++i) all.push_back("m" + std::to_string(1000 + i));
    return all;
  }
  std::size_t articlesOfTheNews() {
    std::size_t count = 0;
    manager->getMessagesWithCategory(1, std::nullopt, [&](auto, auto messages) {
      for (const auto& m : messages)
        if (auto entity = m->template newRemoteEntityModel<vorn::NewRemoteEntityModel>()) count += entity->list().size();
    });
    return count;
  }
  bool broadcastWindowKept() const {
    return platform::UserDefaults::standard()->dateForKey(CoreDataManager::kBroadcastTimeKey).has_value();
  }
};

// The start after a run that met damage looks at the marked store whole. A stray mark goes; an
// index whose entries are damaged is rebuilt in place; one that cannot be rebuilt sends the file
// aside, and the new store takes over every message, which all still read. Nothing is lost, so
// nothing is told, and where the broadcast poll begins holds.
TEST_F(DamagedStoreTest, DamageInTheIndexesAloneKeepsEveryMessage) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
    bool setAside;
  };
  const Case cases[] = {
      {"a mark beside a sound store", [](const std::filesystem::path&) {}, false},
      {"the entries of the ids' index overwritten",
       [](const std::filesystem::path& f) { vorn::test::overwriteEntriesOf(f, "idx_MessageDataModel_iD"); }, false},
      {"the head of the ids' index overwritten",
       [](const std::filesystem::path& f) { vorn::test::overwriteFirstPageOf(f, "idx_MessageDataModel_iD"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    removeStoreFiles();
    storeAndClose();
    c.spoil(file());
    vorn::test::markDamaged(file());

    start();
    EXPECT_FALSE(tell());
    auto stack = manager->messageStoreStack();
    EXPECT_FALSE(stack->storeError);
    EXPECT_EQ(stack->setAsidePath.has_value(), c.setAside);
    EXPECT_EQ(stack->takenOver.has_value(), c.setAside);
    EXPECT_FALSE(platform::sql::Database::damageMarkOf(file().string()));
    EXPECT_EQ(ids(3), allIds());
    EXPECT_EQ(articlesOfTheNews(), 3u);
    EXPECT_TRUE(broadcastWindowKept());
    // A message already stored is found through the index: not stored twice.
    EXPECT_TRUE(insert(Json::array({message("m1005", 3)})).empty());
    EXPECT_EQ(insert(Json::array({message("m9", 3)})).size(), 1u);

    manager.reset();
    relaunch();
    start();
    EXPECT_FALSE(tell());
    EXPECT_FALSE(manager->messageStoreStack()->takenOver) << "taken over once";
    EXPECT_EQ(ids(3).size(), static_cast<std::size_t>(kMessages) + 1);
  }
}

// A page of messages that cannot be read: the store goes aside, the new one takes over every
// message that still reads, and the loss is told once. The day's broadcasts are fetched again.
TEST_F(DamagedStoreTest, MessagesOnADamagedPageAreToldLostOnceAndTheRestCarriedOver) {
  storeAndClose();
  damageAPageOfMessages();

  start();
  EXPECT_TRUE(tell());
  EXPECT_FALSE(tell()) << "told once";
  ASSERT_TRUE(manager->messageStoreStack()->setAsidePath);
  const Ids kept = ids(3);
  EXPECT_LT(kept.size(), static_cast<std::size_t>(kMessages));
  EXPECT_GT(kept.size(), static_cast<std::size_t>(kMessages) / 2);
  const Ids all = allIds();
  for (const auto& id : kept) EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id;
  EXPECT_EQ(kept.front(), "m1000");
  EXPECT_EQ(kept.back(), "m1119");
  EXPECT_FALSE(broadcastWindowKept());

  manager.reset();
  relaunch();
  start();
  EXPECT_FALSE(tell()) << "not at the next start";
  EXPECT_EQ(ids(3), kept) << "nothing taken over twice";
}

// The start that set the store aside ended before the new store took over: the next start finds
// an unused store beside the one set aside and takes over then.
TEST_F(DamagedStoreTest, AStartKilledBeforeTheNewStoreTookOverFinishesAtTheNextStart) {
  storeAndClose();
  // What the killed start left: the store set aside with its note, and a new, empty one in its
  // place.
  const auto aside = platform::setAsideForTakeOver(file());
  ASSERT_TRUE(aside);
  {
    const auto elsewhere = platform::Home::documents() / "new" / "messagedb.sqlite";
    vorn::PersistentStoreStack fresh(*platform::Bundle::main()->pathForResource("MessageDataModel", "momd"), elsewhere);
    ASSERT_FALSE(fresh.storeError);
    ASSERT_FALSE(fresh.takenOver);
  }
  std::filesystem::rename(platform::Home::documents() / "new" / "messagedb.sqlite", file());

  start();
  EXPECT_FALSE(tell());
  ASSERT_TRUE(manager->messageStoreStack()->takenOver) << "opened by the start's question";
  EXPECT_FALSE(manager->messageStoreStack()->setAsidePath);
  EXPECT_FALSE(std::filesystem::exists(*aside)) << "taken over, and removed";
  EXPECT_EQ(ids(3), allIds());
  EXPECT_EQ(articlesOfTheNews(), 3u);
  EXPECT_TRUE(broadcastWindowKept());

  manager.reset();
  relaunch();
  start();
  EXPECT_FALSE(tell());
  EXPECT_EQ(ids(3), allIds()) << "nothing taken over twice";
}

// A second damage while the clock stands before the first one's stamp (set back since): the new
// store takes over the file this start set aside, with the messages stored since the first
// damage, not the older file, which was taken over and removed.
TEST_F(DamagedStoreTest, MessagesStoredBeforeASecondDamageAtAnEarlierClockAreKept) {
  const auto damage = [&] {
    manager.reset();
    relaunch();
    vorn::test::overwriteFirstPageOf(file(), "idx_MessageDataModel_iD");
    vorn::test::markDamaged(file());
    start();
    EXPECT_FALSE(tell());
  };
  storeAndClose();
  clock().advance(86400);
  damage();
  ASSERT_TRUE(manager->messageStoreStack()->takenOver);
  EXPECT_EQ(ids(3), allIds());
  EXPECT_EQ(insert(Json::array({message("later1", 3), message("later2", 3), message("later3", 3)})).size(), 3u);

  clock().set(clock().now() - 2 * 86400);
  damage();
  const auto taken = manager->messageStoreStack()->takenOver;
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->whole);
  Ids all = allIds();
  all.insert(all.end(), {"later1", "later2", "later3"});
  Ids kept = ids(3);
  std::sort(kept.begin(), kept.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(kept, all);
  std::size_t setAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(platform::Home::documents()))
    setAside += entry.path().filename().string().rfind("messagedb.sqlite.unreadable-", 0) == 0;
  EXPECT_EQ(setAside, 0u) << "each file taken over is removed";
}

// A take-over whose store was set aside again before its loss was told: the next one tells it.
TEST_F(DamagedStoreTest, ALossNotToldYetIsToldAfterASecondDamage) {
  storeAndClose();
  damageAPageOfMessages();
  start();
  ASSERT_TRUE(manager->hasUntoldLostMessages());  // and the start ends before it tells
  const Ids kept = ids(3);

  manager.reset();
  relaunch();
  vorn::test::overwriteFirstPageOf(file(), "idx_MessageDataModel_iD");
  vorn::test::markDamaged(file());
  start();
  EXPECT_TRUE(tell());
  EXPECT_FALSE(tell()) << "told once";
  EXPECT_EQ(ids(3), kept);
}

TEST_F(DamagedStoreTest, AStartWithNothingToSettleLeavesTheStoreToItsFirstUse) {
  start();
  EXPECT_FALSE(tell());
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(CoreDataManagerTest, TheUserStoreKeepsTheLoggedInUser) {
  EXPECT_FALSE(manager->getLoginedUser());
  manager->insertUserWithDataDict(Json{{"UserID", "u1"}, {"UserName", "张三"}, {"isLogin", false}});
  manager->insertUserWithDataDict(Json{{"UserID", "u2"}, {"isLogin", true}, {"Token", "not kept"}});
  EXPECT_TRUE(manager->saveUserContextWithError());
  EXPECT_TRUE(std::filesystem::exists(platform::Home::documents() / "userdb.sqlite"));
  auto user = manager->getLoginedUser();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->UserID(), "u2");
  EXPECT_TRUE(user->isLogin());
  EXPECT_TRUE(user->valueForKey("Token").isNil());
}

TEST_F(CoreDataManagerTest, ANewsPushItemBecomesANewsEntityDictionary) {
  struct Case {
    const char* name;
    Json item;
    bool converts;
  };
  const Json list = Json::array({{{"title", "t"}}});
  const Case cases[] = {
      {"complete", {{"pushtime", "2026/01/15 18:00:00"}, {"pushid", 77}, {"list", list}}, true},
      {"no time", {{"pushid", 77}, {"list", list}}, false},
      {"another time format", {{"pushtime", "2026-01-15 18:00:00"}, {"pushid", 77}, {"list", list}}, false},
      {"no push id", {{"pushtime", "2026/01/15 18:00:00"}, {"list", list}}, false},
      {"no list", {{"pushtime", "2026/01/15 18:00:00"}, {"pushid", 77}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = vorn::NewRemoteEntityModel::transfromWithGetDict(c.item);
    EXPECT_EQ(!result.isNil(), c.converts);
    if (!c.converts) continue;
    EXPECT_EQ(platform::PropertyList::dateOf(result["pushtime"]), at(0));  // 18:00 in Shanghai
    EXPECT_EQ(result["pushid"].json(), 77);
    EXPECT_TRUE(result["list"].isNil()) << "the articles stay with the push, for the store to take";
  }
}

}  // namespace

/*
 * Checks what survives in a store file and which files and models a coordinator refuses. Most
 * tests write through one context, save, and then open the same path again with a new coordinator,
 * so that what they read comes from the file and not from objects still in memory. Relationships
 * are changed from one side and checked from both, first in memory and then after reopening. The
 * last two tests go through StoreCoordinator directly, where adding a store returns an error
 * instead of leaving a half-opened one.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "DataTest.h"
#include "platform/sql/Database.h"

namespace vorn::test {
namespace {

using namespace platform::data;
using platform::Date;
using platform::Value;

class StoreTest : public DataTest {};

TEST_F(StoreTest, EveryAttributeTypeSurvivesARoundTripThroughTheFile) {
  // Declared outside the block so that the ID outlives the first context and can be compared with
  // the one read back.
  ObjectID savedId;
  {
    auto context = openContext(storePath());
    auto sample = context->insertNewObject("Sample");
    ASSERT_TRUE(sample);
    // A new object has a temporary ID until it is saved; the save replaces it, as checked below.
    EXPECT_TRUE(sample->objectID().isTemporaryID());
    EXPECT_TRUE(sample->isInserted());
    // This is 2^53 + 1. Passing through a double anywhere on the way would bring back
    // 9007199254740992.
    sample->setValueForKey(9007199254740993LL, "count");  // beyond a double's exact range
    sample->setValueForKey(2.5, "ratio");
    sample->setValueForKey(true, "flag");
    // Text beyond ASCII and with quotes in it, which would come back altered if it were pasted
    // into a statement or cut by bytes.
    sample->setValueForKey("名字 \"quoted\"", "name");
    sample->setDateForKey(at(12.25), "when");
    sample->setValueForKey(Value(nlohmann::json::binary({0, 1, 255})), "bytes");
    sample->setValueForKey(Value(nlohmann::json{{"inEffect", true}, {"list", {1, 2}}}), "extra");
    ASSERT_FALSE(context->save());
    EXPECT_FALSE(sample->objectID().isTemporaryID());
    EXPECT_FALSE(sample->isInserted());
    // After the save the object counts as neither new nor changed, and the context has nothing
    // more to write.
    EXPECT_FALSE(context->hasChanges());
    savedId = sample->objectID();
  }

  auto context = openContext(storePath());  // a new coordinator on the same file
  auto result = context->fetch(FetchRequest("Sample"));
  ASSERT_TRUE(result.ok()) << result.error().message;
  ASSERT_EQ(result->size(), 1u);
  const auto& sample = *result->front();
  // The ID given by the save must name the same row for another coordinator on the file.
  EXPECT_EQ(sample.objectID(), savedId);
  EXPECT_EQ(sample.integerForKey("count"), 9007199254740993LL);
  EXPECT_EQ(sample.doubleForKey("ratio"), 2.5);
  EXPECT_EQ(sample.boolForKey("flag"), true);
  EXPECT_EQ(sample.textForKey("name"), "名字 \"quoted\"");
  EXPECT_EQ(sample.dateForKey("when"), at(12.25));
  // The length is given because the bytes start with a zero; without it the string would end
  // before its first character.
  EXPECT_EQ(sample.bytesForKey("bytes"), std::string("\0\1\xff", 3));
  EXPECT_EQ(sample.valueForKey("extra").json(), (nlohmann::json{{"inEffect", true}, {"list", {1, 2}}}));
  // Filling an object from the store must not count as changing it, or a mere fetch would leave
  // work for the next save.
  EXPECT_FALSE(sample.isUpdated());
}

TEST_F(StoreTest, UnsetAttributesStayNil) {
  {
    auto context = openContext(storePath());
    // The returned pointer is dropped at once, so the context has to keep the new object itself
    // until it is saved.
    context->insertNewObject("Sample");
    ASSERT_FALSE(context->save());
  }
  auto result = openContext(storePath())->fetch(FetchRequest("Sample"));
  ASSERT_TRUE(result.ok());
  const auto& sample = *result->front();
  // One attribute of each type: unset must come back as nil and not as a zero, a false or an empty
  // text.
  for (const char* key : {"count", "ratio", "flag", "name", "when", "bytes", "extra"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(sample.valueForKey(key).isNil());
  }
  // The optional keeps "not set" apart from a stored false.
  EXPECT_EQ(sample.boolForKey("flag"), std::nullopt);
}

TEST_F(StoreTest, AToManyRelationshipAndItsInverseArePersisted) {
  {
    auto context = openContext(storePath());
    auto news = context->insertNewObject("NewRemoteEntityModel");
    news->setValueForKey(77, "pushid");  // a number into a text attribute: its description
    news->setDateForKey(at(0), "pushtime");
    for (const char* title : {"a", "b", "c"}) {
      auto article = context->insertNewObject("NewRemoteEntityItemModel");
      // The key "unknown" is no attribute of the article. It must not stop the two keys that are
      // from being set.
      article->setValuesForKeysWithDictionary(Value(nlohmann::json{{"title", title}, {"picurl", "p"}, {"unknown", 1}}));
      EXPECT_TRUE(news->addObject(article, "list"));
      EXPECT_EQ(article->objectForKey("newRemoteEntityModel"), news);  // the inverse follows
    }
    auto message = insertMessage(*context, "m1", 1);
    // The to-one case of the same rule: setting the message's side also sets the way back from the
    // news.
    EXPECT_TRUE(message->setObjectForKey(news, "newRemoteEntityModel"));
    EXPECT_EQ(news->objectForKey("messageDataModel"), message);
    ASSERT_FALSE(context->save());
  }

  auto context = openContext(storePath());
  auto messages = context->fetch(FetchRequest("MessageDataModel"));
  ASSERT_TRUE(messages.ok());
  ASSERT_EQ(messages->size(), 1u);
  // From here the news and its articles are reached through relationships alone, starting at the
  // one fetched message.
  auto news = messages->front()->objectForKey("newRemoteEntityModel");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->textForKey("pushid"), "77");
  EXPECT_EQ(news->objectForKey("messageDataModel"), messages->front());
  auto articles = news->objectsForKey("list");
  ASSERT_EQ(articles.size(), 3u);
  std::vector<std::string> titles;
  for (const auto& a : articles) {
    titles.push_back(a->textForKey("title").value_or(""));
    EXPECT_EQ(a->objectForKey("newRemoteEntityModel"), news);
  }
  // The set comes back in the order the articles were added, although nothing asks for a sort.
  EXPECT_EQ(titles, (std::vector<std::string>{"a", "b", "c"}));
  // One object per stored row in a context.
  auto fetchedNews = context->fetch(FetchRequest("NewRemoteEntityModel"));
  ASSERT_TRUE(fetchedNews.ok());
  // Compares pointers, not contents: the fetch must hand out the very object the relationship led
  // to, or two copies of a row could be edited side by side.
  EXPECT_EQ(fetchedNews->front(), news);
}

TEST_F(StoreTest, MovingAnArticleTakesItOutOfItsFormerSet) {
  auto context = openContext(storePath());
  auto first = context->insertNewObject("NewRemoteEntityModel");
  auto second = context->insertNewObject("NewRemoteEntityModel");
  auto article = context->insertNewObject("NewRemoteEntityItemModel");
  first->addObject(article, "list");
  ASSERT_FALSE(context->save());

  // Only the article's side is set. Both sets have to follow: it leaves the first and joins the
  // second.
  article->setObjectForKey(second, "newRemoteEntityModel");
  EXPECT_TRUE(first->objectsForKey("list").empty());
  EXPECT_EQ(second->objectsForKey("list").size(), 1u);
  // The first news was never touched directly, but losing an article from its set counts as a
  // change to it.
  EXPECT_TRUE(first->isUpdated());
  ASSERT_FALSE(context->save());

  auto fresh = openContext(storePath());
  auto all = fresh->fetch(FetchRequest("NewRemoteEntityModel"));
  ASSERT_TRUE(all.ok());
  ASSERT_EQ(all->size(), 2u);
  // The fetch names no sort, so the test counts on the rows coming in the order they were
  // inserted: first, then second.
  EXPECT_TRUE((*all)[0]->objectsForKey("list").empty());
  EXPECT_EQ((*all)[1]->objectsForKey("list").size(), 1u);

  // Removing from the set clears the article's way back.
  auto moved = (*all)[1]->objectsForKey("list").front();
  EXPECT_TRUE((*all)[1]->removeObject(moved, "list"));
  EXPECT_EQ(moved->objectForKey("newRemoteEntityModel"), nullptr);
}

TEST_F(StoreTest, ARelationshipWithoutInverseIsStoredOnItsOwnSide) {
  {
    auto context = openContext(storePath());
    auto sample = context->insertNewObject("Sample");
    auto tag = context->insertNewObject("Tag");
    tag->setValueForKey("red", "name");
    sample->addObject(tag, "tags");
    // The destination of "tags" is Tag, so a Sample is refused and the set stays as it was. The
    // refused object is still inserted in the context, which is why two samples are found after
    // reopening.
    EXPECT_FALSE(sample->addObject(context->insertNewObject("Sample"), "tags"));  // wrong entity
    ASSERT_FALSE(context->save());
  }
  auto context = openContext(storePath());
  auto samples = context->fetch(FetchRequest("Sample"));
  ASSERT_TRUE(samples.ok());
  ASSERT_EQ(samples->size(), 2u);
  auto tags = samples->front()->objectsForKey("tags");
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags.front()->textForKey("name"), "red");

  // Deleting the tag also takes it out of sets no context has read.
  auto other = openContext(storePath());
  auto tagResult = other->fetch(FetchRequest("Tag"));
  ASSERT_TRUE(tagResult.ok());
  // This context has fetched the tag but no sample, so the link cannot be removed by way of a
  // loaded set; the store's own record of it has to go.
  other->deleteObject(tagResult->front());
  ASSERT_FALSE(other->save());
  // Yet another coordinator, so that the empty set is what the file says and not something
  // remembered.
  auto third = openContext(storePath());
  auto again = third->fetch(FetchRequest("Sample"));
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->front()->objectsForKey("tags").empty());
}

TEST_F(StoreTest, CascadingDeleteRemovesTheNewsAndItsArticles) {
  auto context = openContext(storePath());
  auto news = context->insertNewObject("NewRemoteEntityModel");
  for (int i = 0; i < 2; ++i) news->addObject(context->insertNewObject("NewRemoteEntityItemModel"), "list");
  auto message = insertMessage(*context, "m1", 1);
  message->setObjectForKey(news, "newRemoteEntityModel");
  ASSERT_FALSE(context->save());

  // The delete runs along the chain from the message to its news and from the news to both
  // articles. The news is marked at once, before the save.
  context->deleteObject(message);
  EXPECT_TRUE(news->isDeleted());
  ASSERT_FALSE(context->save());
  auto fresh = openContext(storePath());
  // The message, its news and the two articles were all there was, so any row left shows a link at
  // which the cascade stopped.
  for (const char* entity : {"MessageDataModel", "NewRemoteEntityModel", "NewRemoteEntityItemModel"}) {
    SCOPED_TRACE(entity);
    auto result = fresh->fetch(FetchRequest(entity));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->empty());
  }
}

TEST_F(StoreTest, TheEntityClassMakesTheObjectsAndUnknownKeysAreLeftToIt) {
  auto context = openContext(storePath());
  auto message = insertNewObject<TestMessage>("MessageDataModel", context);
  ASSERT_TRUE(message);
  // iD and msgCategory are attributes and get set; newEntity and msgType are not, and are handed
  // to the class, which counts two.
  message->setValuesForKeysWithDictionary(
      Value(nlohmann::json{{"iD", "m1"}, {"msgCategory", 5}, {"newEntity", {{"pushid", 1}}}, {"msgType", 2}}));
  EXPECT_EQ(message->iD(), "m1");
  EXPECT_EQ(message->msgCategory(), 5);
  EXPECT_EQ(message->undefinedKeys, 2);
  // The entity's class is not TestMessage, so the typed insert gives nullptr. The fetch of Tag at
  // the end checks that this attempt left no row behind.
  EXPECT_EQ(insertNewObject<TestMessage>("Tag", context), nullptr);  // another class
  EXPECT_EQ(context->insertNewObject("NoSuchEntity"), nullptr);
  ASSERT_FALSE(context->save());

  auto fetched = openContext(storePath())->fetch(FetchRequest("MessageDataModel"));
  ASSERT_TRUE(fetched.ok());
  ASSERT_EQ(fetched->size(), 1u);
  // A fetch returns base pointers. The cast works only if the store made the object with the class
  // its entity names.
  auto typed = std::dynamic_pointer_cast<TestMessage>(fetched->front());
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->iD(), "m1");
  auto tags = openContext(storePath())->fetch(FetchRequest("Tag"));
  ASSERT_TRUE(tags.ok());
  EXPECT_TRUE(tags->empty());
}

TEST_F(StoreTest, ValuesAreConvertedToTheAttributeType) {
  struct Case {
    const char* key;
    Value given;
    Value held;
  };
  // Text gives its leading number, so "42abc" is held as 42, and a fraction is cut rather than
  // rounded, so 7.9 becomes 7. What cannot be converted is held as nil, such as an array for a
  // count or a written date for "when".
  const Case cases[] = {
      {"count", Value("42abc"), Value(42LL)},
      {"count", Value(7.9), Value(7LL)},
      {"count", Value(true), Value(1LL)},
      {"count", Value(nlohmann::json::array()), Value()},
      {"ratio", Value("2.5"), Value(2.5)},
      {"flag", Value("YES"), Value(true)},
      {"flag", Value(0), Value(false)},
      {"name", Value(12), Value("12")},
      {"name", Value(12.5), Value("12.5")},
      {"name", Value(nlohmann::json{{"a", 1}}), Value()},
      {"name", Value::null(), Value()},
      {"when", Value(100), Value(100.0)},
      {"when", Value("2026/01/15 10:00:00"), Value()},
      {"bytes", Value("ab"), Value(nlohmann::json::binary({'a', 'b'}))},
      {"extra", Value(nlohmann::json{1, "x"}), Value(nlohmann::json{1, "x"})},
  };
  auto context = openContext(storePath());
  auto sample = context->insertNewObject("Sample");
  // One object takes all the values in turn, so a refused value also has to clear the former one:
  // the array given to "count" finds a 1 there and must leave nil.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " <- " + c.given.description());
    sample->setValueForKey(c.given, c.key);
    // JSON numbers compare by value, 100 and 100.0 being equal, so this checks the amount and not
    // which kind of number is held.
    EXPECT_EQ(sample->valueForKey(c.key).json(), c.held.json());
    EXPECT_EQ(sample->valueForKey(c.key).isNil(), c.held.isNil());
  }
}

TEST_F(StoreTest, AStoreThatCannotBeOpenedIsNotAdded) {
  // Not a database at all.
  const auto garbage = home() / "garbage.sqlite";
  std::ofstream(garbage) << std::string(4096, 'x');
  // A database of something else.
  const auto foreign = home() / "foreign.sqlite";
  {
    // A sound database that merely lacks what a store keeps in it. The block closes it before the
    // coordinator tries the file.
    platform::sql::Database db(foreign.string());
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE notes (a TEXT)"));
  }
  // A store of another model.
  const auto other = home() / "other.sqlite";
  {
    // A proper store, but written for a model with one entity that messageModel() does not share,
    // so it gets a code of its own.
    auto model = std::make_shared<Model>();
    model->addEntity("User").attribute("isLogin", AttributeType::boolean);
    openStore(other, model);
  }
  struct Case {
    std::filesystem::path path;
    ErrorCode code;
  };
  const Case cases[] = {
      {garbage, ErrorCode::storeOpenFailed},
      {foreign, ErrorCode::storeOpenFailed},
      {other, ErrorCode::modelMismatch},
      {home() / "missing-folder" / "messagedb.sqlite", ErrorCode::storeOpenFailed},
      {home(), ErrorCode::storeOpenFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    // A new coordinator for each path, so that no case can be influenced by the one before.
    auto coordinator = std::make_shared<StoreCoordinator>(messageModel());
    auto error = coordinator->addStore(c.path);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, c.code);
    EXPECT_FALSE(error->message.empty());
    // A failed attempt leaves the coordinator without a store, as if it had not been tried.
    EXPECT_FALSE(coordinator->hasStore());
  }
  // The garbage was left as it was.
  std::string bytes;
  // Reading stops at white space, and the file holds none, so this takes in all 4096 characters.
  std::ifstream(garbage) >> bytes;
  EXPECT_EQ(bytes, std::string(4096, 'x'));
}

TEST_F(StoreTest, AModelThatDoesNotHoldTogetherIsRefused) {
  using Build = void (*)(Model&);
  // The name of a case serves both as its trace and as its file name.
  struct Case {
    const char* what;
    Build build;
  };
  const Case cases[] = {
      {"unknown destination", [](Model& m) { m.addEntity("A").toOne("b", "B"); }},
      {"inverse not mutual",
       [](Model& m) {
         // A.b names "a" as its inverse, but B.a names none in return, so the two sides disagree.
         m.addEntity("A").toOne("b", "B", "a");
         m.addEntity("B").toOne("a", "A");
       }},
      {"name with a quote", [](Model& m) { m.addEntity("A").attribute("x\"y", AttributeType::text); }},
      {"keys equal but for case",
       [](Model& m) { m.addEntity("A").attribute("iD", AttributeType::text).attribute("id", AttributeType::text); }},
      {"entities equal but for case",
       [](Model& m) {
         // SQLite ignores case in the names of tables and columns, so the two would fall together
         // there.
         m.addEntity("User");
         m.addEntity("user");
       }},
      {"index over an unknown attribute",
       [](Model& m) { m.addEntity("A").attribute("x", AttributeType::text).indexed(std::vector<std::string>{"x", "y"}); }},
      {"index over nothing", [](Model& m) { m.addEntity("A").attribute("x", AttributeType::text).indexed(std::vector<std::string>{}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = std::make_shared<Model>();
    c.build(*model);
    auto coordinator = std::make_shared<StoreCoordinator>(model);
    auto error = coordinator->addStore(home() / (std::string(c.what) + ".sqlite"));
    // Building the model reports nothing; it is checked as a whole when a store is added to it.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, ErrorCode::invalidModel);
  }
  auto coordinator = std::make_shared<StoreCoordinator>(messageModel());
  EXPECT_FALSE(coordinator->addStore(storePath()));
  // A coordinator takes one store. The second is refused although its path is new and its model is
  // in order.
  auto again = coordinator->addStore(storePath("second.sqlite"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->code, ErrorCode::storeAlreadyAdded);
}

}  // namespace
}  // namespace vorn::test

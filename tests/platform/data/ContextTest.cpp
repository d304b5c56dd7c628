/*
 * Checks how a context behaves over a real SQLite file: which pending inserts, changes and deletes
 * its fetches see, what save and rollback do to its objects, when observers are told, and how long
 * objects live. A typical test inserts messages through the DataTest helpers, saves, and looks
 * again through another context, which shows only what was written. save() returns an error that
 * is empty on success, so ASSERT_FALSE(context->save()) means the save worked. Scheduled work and
 * announcements wait for the run loop, which a test turns by calling runPending().
 */
#include <nlohmann/json.hpp>

#include "DataTest.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/sql/Database.h"

namespace vorn::test {
namespace {

using namespace platform::data;
using platform::Notification;
using platform::NotificationCenter;
using platform::Value;

using Ids = std::vector<std::string>;

// Adds ready-made message requests and a recorder of notifications to the shared fixture. Recorded
// lists live in the fixture, so they last for one test.
class ContextTest : public DataTest {
 protected:
  // The value is passed as an argument because the format accepts only %@ on the right side; a
  // literal in the text makes the fetch fail.
  static FetchRequest byId(const std::string& iD) {
    FetchRequest request("MessageDataModel");
    request.predicate = Predicate::format("iD == %@", {iD});
    return request;
  }
  static FetchRequest byCategory(int category) {
    FetchRequest request("MessageDataModel");
    request.predicate = Predicate::format("msgCategory == %@", {category});
    return request;
  }

  // Every notification of that name, as posted.
  std::vector<Notification>& record(const std::string& name) {
    // A std::map does not move its elements when it grows, so both the reference captured below
    // and the one returned stay valid while other names are recorded.
    auto& list = recorded_[name];
    // The lambda writes into a member of the fixture, so the observer has to be removed before the
    // fixture is destroyed.
    NotificationCenter::defaultCenter().addObserver(this, name, [&list](const Notification& n) { list.push_back(n); });
    return list;
  }

 private:
  std::map<std::string, std::vector<Notification>> recorded_;
};

// Pending inserts belong to the context and not to the coordinator that both contexts share, so
// the second context finds m1 only after the first has saved.
TEST_F(ContextTest, UnsavedInsertsAreSeenByTheirOwnContextOnly) {
  auto coordinator = openStore(storePath());
  auto context = Context::create(coordinator);
  auto second = Context::create(coordinator);
  insertMessage(*context, "m1", 1);
  // The duplicate check of a batch sees the batch's earlier inserts.
  EXPECT_EQ(fetchIds(*context, byId("m1")), Ids{"m1"});
  EXPECT_EQ(fetchIds(*second, byId("m1")), Ids{});

  ASSERT_FALSE(context->save());
  EXPECT_EQ(fetchIds(*second, byId("m1")), Ids{"m1"});
  EXPECT_NE(second->fetch(byId("m1"))->front(), context->fetch(byId("m1"))->front());  // one object per context
}

// m1 and m2 start in category 2 and m3 in 3. Moving m1 to 3 and deleting m2 must leave nothing in
// 2 and m1 and m3 in 3, although the rows still say otherwise. A fetch therefore has to drop
// stored matches that no longer fit and add objects that fit only through their pending changes.
TEST_F(ContextTest, UnsavedChangesAndDeletesDecideWhatTheContextFetches) {
  auto coordinator = openStore(storePath());
  auto context = Context::create(coordinator);
  insertMessage(*context, "m1", 2);
  insertMessage(*context, "m2", 2);
  insertMessage(*context, "m3", 3);
  ASSERT_FALSE(context->save());

  auto first = context->fetch(byId("m1"))->front();
  EXPECT_EQ(context->fetch(byId("m1"))->front(), first);  // the same object every time
  first->setValueForKey(3, "msgCategory");
  context->deleteObject(context->fetch(byId("m2"))->front());
  EXPECT_TRUE(first->isUpdated());
  EXPECT_TRUE(context->hasChanges());
  EXPECT_EQ(ids(context->updatedObjects()), Ids{"m1"});
  EXPECT_EQ(ids(context->deletedObjects()), Ids{"m2"});

  EXPECT_EQ(fetchIds(*context, byCategory(2)), Ids{});
  EXPECT_EQ(fetchIds(*context, byCategory(3)), (Ids{"m1", "m3"}));
  // This context reads the rows before the save, which prepares the last check of the test: asked
  // again afterwards, it must not answer from the old values.
  auto second = Context::create(coordinator);
  EXPECT_EQ(fetchIds(*second, byCategory(2)), (Ids{"m1", "m2"}));

  ASSERT_FALSE(context->save());
  EXPECT_FALSE(first->isUpdated());
  auto third = Context::create(coordinator);
  EXPECT_EQ(fetchIds(*third, byCategory(2)), Ids{});
  EXPECT_EQ(fetchIds(*third, byCategory(3)), (Ids{"m1", "m3"}));
  // A context that had read the rows sees the saved values of objects it has not changed.
  EXPECT_EQ(fetchIds(*second, byCategory(3)), (Ids{"m1", "m3"}));
}

TEST_F(ContextTest, SettingTheValueAnObjectHoldsChangesNothing) {
  auto context = openContext(storePath());
  insertMessage(*context, "m1", 2);
  ASSERT_FALSE(context->save());
  auto message = context->fetch(byId("m1"))->front();
  message->setValueForKey(2, "msgCategory");
  // Text given for an integer attribute has to be converted before it is compared, so "2" counts
  // as the 2 already held.
  message->setValueForKey("2", "msgCategory");
  // insertMessage has already set isRead to false, so this too is the value held.
  message->setValueForKey(false, "isRead");
  // TestMessage takes a key the model does not have by counting it, so no attribute changes and
  // the object stays clean.
  message->setValueForKey(1, "noSuchKey");
  EXPECT_FALSE(message->isUpdated());
  EXPECT_FALSE(context->hasChanges());
}

TEST_F(ContextTest, WithoutAStoreFetchesAndSavesFailAndObjectsStayUnsaved) {
  auto coordinator = std::make_shared<StoreCoordinator>(messageModel());
  // The parent folder does not exist, so no store can be created there and the coordinator goes on
  // with a model but no store.
  ASSERT_TRUE(coordinator->addStore(home() / "no-such-folder" / "messagedb.sqlite"));
  auto context = Context::create(coordinator);

  // An insert needs just the entity from the coordinator's model, which is why it works here while
  // fetch and save report noStore.
  auto message = insertMessage(*context, "m1", 1);
  ASSERT_TRUE(message);
  auto fetched = context->fetch(byId("m1"));
  ASSERT_FALSE(fetched.ok());
  EXPECT_EQ(fetched.error().code, ErrorCode::noStore);

  auto error = context->save();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, ErrorCode::noStore);
  // A failed save must leave the object as it was, still inserted, under its temporary id and in
  // its context, so that no unsaved work is lost.
  EXPECT_TRUE(message->isInserted());
  EXPECT_TRUE(message->objectID().isTemporaryID());
  EXPECT_TRUE(context->hasChanges());
  EXPECT_EQ(message->managedObjectContext(), context);

  // No coordinator at all: nothing can be inserted or fetched.
  auto bare = Context::create();
  EXPECT_EQ(bare->insertNewObject("MessageDataModel"), nullptr);
  auto bareFetch = bare->fetch(byId("m1"));
  ASSERT_FALSE(bareFetch.ok());
  EXPECT_EQ(bareFetch.error().code, ErrorCode::noCoordinator);
}

// A save is all or nothing, both in the store and in memory: after a failure the objects keep
// their pending state and a second save can write the lot.
TEST_F(ContextTest, AFailedWriteKeepsNothingAndTheNextSaveWritesEverything) {
  auto coordinator = openStore(storePath());
  auto context = Context::create(coordinator);
  insertMessage(*context, "m1", 1);
  ASSERT_FALSE(context->save());

  auto m1 = context->fetch(byId("m1"))->front();
  m1->setValueForKey("changed", "title");
  auto m2 = insertMessage(*context, "m2", 1);
  auto tag = context->insertNewObject("Tag");  // written after the messages, and fails
  // A second connection to the same file renames the table the tag goes to. The save then fails
  // late, after the message rows have been written, which is the case where a partial write could
  // remain.
  platform::sql::Database other(storePath().string());
  ASSERT_TRUE(other.open());
  ASSERT_TRUE(other.executeUpdate("ALTER TABLE \"ent_Tag\" RENAME TO hidden"));

  auto error = context->save();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, ErrorCode::writeFailed);
  EXPECT_TRUE(m2->isInserted());
  EXPECT_TRUE(m2->objectID().isTemporaryID());
  EXPECT_TRUE(m1->isUpdated());
  EXPECT_TRUE(tag->isInserted());
  // A new context holds no pending changes, so it shows the store itself: no m2, and m1 still
  // without a title. The message writes were undone together with the failed one.
  auto fresh = Context::create(coordinator);
  EXPECT_EQ(fetchIds(*fresh, FetchRequest("MessageDataModel")), Ids{"m1"});
  EXPECT_EQ(fresh->fetch(byId("m1"))->front()->textForKey("title"), std::nullopt);

  // With the table back under its name, the same pending changes go through without being made
  // again.
  ASSERT_TRUE(other.executeUpdate("ALTER TABLE hidden RENAME TO \"ent_Tag\""));
  ASSERT_FALSE(context->save());
  EXPECT_FALSE(m2->isInserted());
  auto later = Context::create(coordinator);
  EXPECT_EQ(fetchIds(*later, FetchRequest("MessageDataModel")), (Ids{"m1", "m2"}));
  EXPECT_EQ(later->fetch(byId("m1"))->front()->textForKey("title"), "changed");
}

// One change of each kind is pending here: an update of m1, a delete of m2 and an insert of m3.
TEST_F(ContextTest, RollbackThrowsAwayEveryUnsavedChange) {
  auto context = openContext(storePath());
  insertMessage(*context, "m1", 1);
  insertMessage(*context, "m2", 1);
  ASSERT_FALSE(context->save());

  auto m1 = context->fetch(byId("m1"))->front();
  auto m2 = context->fetch(byId("m2"))->front();
  m1->setValueForKey("changed", "title");
  context->deleteObject(m2);
  auto m3 = insertMessage(*context, "m3", 1);
  context->rollback();

  EXPECT_FALSE(context->hasChanges());
  // insertMessage sets no title, so the saved value that comes back is nil.
  EXPECT_EQ(m1->textForKey("title"), std::nullopt);
  EXPECT_FALSE(m1->isUpdated());
  EXPECT_FALSE(m2->isDeleted());
  // m3 has no row to go back to, so it leaves the context, while m1 and m2 stay and return to
  // their saved state.
  EXPECT_EQ(m3->managedObjectContext(), nullptr);
  EXPECT_EQ(fetchIds(*context, FetchRequest("MessageDataModel")), (Ids{"m1", "m2"}));
  EXPECT_FALSE(context->save());
}

// An object without a row needs no delete in the store: deleting it cancels the insert, and the
// save that follows has nothing to write.
TEST_F(ContextTest, DeletingAnUnsavedObjectJustRemovesIt) {
  auto context = openContext(storePath());
  auto message = insertMessage(*context, "m1", 1);
  context->deleteObject(message);
  EXPECT_FALSE(context->hasChanges());
  EXPECT_EQ(message->managedObjectContext(), nullptr);
  EXPECT_EQ(fetchIds(*context, byId("m1")), Ids{});
  EXPECT_FALSE(context->save());
  // A new coordinator on the same file confirms that no row was left behind.
  EXPECT_EQ(fetchIds(*openContext(storePath()), byId("m1")), Ids{});
}

TEST_F(ContextTest, PerformRunsOnALaterTurnAndPerformAndWaitRunsNow) {
  auto context = openContext(storePath());
  std::vector<std::string> order;
  context->perform([&] { order.push_back("first"); });
  context->performAndWait([&] { order.push_back("now"); });
  context->perform([&] { order.push_back("second"); });
  // "first" was scheduled before "now" but waits for the run loop, whereas performAndWait ran its
  // block inside the call.
  EXPECT_EQ(order, (std::vector<std::string>{"now"}));

  // The scheduled work keeps the context alive.
  std::weak_ptr<Context> weak = context;
  context.reset();
  EXPECT_FALSE(weak.expired());
  // The blocks run in the order they were scheduled, and once they are done nothing holds the
  // context any more.
  runPending();
  EXPECT_EQ(order, (std::vector<std::string>{"now", "first", "second"}));
  EXPECT_TRUE(weak.expired());
}

TEST_F(ContextTest, ChangesAreAnnouncedOnTheNextTurnAndSavesAfterTheyAreWritten) {
  auto context = openContext(storePath());
  auto& changed = record(kContextObjectsDidChangeNotification);
  auto& saved = record(kContextDidSaveNotification);

  auto message = insertMessage(*context, "m1", 1);
  EXPECT_TRUE(changed.empty());
  runPending();
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].object, context);
  EXPECT_EQ(changed[0].userInfo["inserted"].count(), 1u);
  EXPECT_EQ(changed[0].userInfo["updated"].count(), 0u);

  message->setValueForKey("t", "title");  // the insert was announced: this is an update
  ASSERT_FALSE(context->save());
  // The save announces the pending update itself, before any turn of the run loop, so the count
  // goes from 1 to 2 here. The turn below finds nothing left to announce and the count stays at 2.
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[1].userInfo["updated"].count(), 1u);
  ASSERT_EQ(saved.size(), 1u);
  // The two notifications count from different points: the object was already announced as
  // inserted, so changed[1] lists it as updated, but it had never been saved, so the save lists it
  // as inserted. The entry is the URI of the id it has after the save.
  EXPECT_EQ(saved[0].userInfo["inserted"][0].stringValue(), message->objectID().uriRepresentation());
  runPending();
  EXPECT_EQ(changed.size(), 2u);

  message->setValueForKey(true, "isRead");
  // Announces the change at once instead of leaving it to the next turn.
  context->processPendingChanges();
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_EQ(changed[2].userInfo["updated"].count(), 1u);
  context->deleteObject(message);
  ASSERT_FALSE(context->save());
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].userInfo["updated"].count(), 0u);  // the change of isRead was lost in the delete
  EXPECT_EQ(saved[1].userInfo["deleted"].count(), 1u);
  // After a saved delete the object is detached: it no longer counts as deleted and belongs to no
  // context.
  EXPECT_FALSE(message->isDeleted());
  EXPECT_EQ(message->managedObjectContext(), nullptr);
  NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ContextTest, ChangesMadeWhileASaveIsAnnouncedAreSavedWithIt) {
  auto context = openContext(storePath());
  auto message = insertMessage(*context, "m1", 1);
  runPending();
  message->setValueForKey("t", "title");
  int saveCalls = 0;
  context->addChangeObserver(this, [&](Context& c, const ObjectChanges& changes) {
    // This change is made while the save is announcing the title. If it is announced in turn,
    // isRead already holds true, and setting a held value is no change, so the exchange comes to
    // an end.
    for (const auto& o : changes.updated) o->setValueForKey(true, "isRead");
    // Just the first call tries a nested save, which must be refused with recursiveSave while the
    // outer one carries on and succeeds.
    if (saveCalls++ == 0) {
      auto nested = c.save();
      ASSERT_TRUE(nested);
      EXPECT_EQ(nested->code, ErrorCode::recursiveSave);
    }
  });
  ASSERT_FALSE(context->save());
  EXPECT_FALSE(context->hasChanges());
  // The lambda refers to the local saveCalls, which is destroyed before the context, so the
  // observer is removed first.
  context->removeChangeObserver(this);
  // Reading through a new coordinator proves that the value set during the announcement reached
  // the file.
  auto stored = openContext(storePath())->fetch(byId("m1"));
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored->front()->boolForKey("isRead"), true);
}

TEST_F(ContextTest, ObserversHearOfAToManyChangeOnceEvenWhenTheAppWrapsIt) {
  auto context = openContext(storePath());
  auto news = context->insertNewObject("NewRemoteEntityModel");
  std::vector<std::string> heard;
  news->addValueObserver(this, "list", [&](ManagedObject&, const std::string& key) { heard.push_back(key); });
  // As the app's generated accessor does: its own will/did around the set's change.
  news->willChangeValueForKey("list");
  // addObject on its own tells observers about the key. Inside the outer pair it must hold back
  // until the outer didChange, or the observer would hear of one change twice.
  news->addObject(context->insertNewObject("NewRemoteEntityItemModel"), "list");
  EXPECT_TRUE(heard.empty());
  news->didChangeValueForKey("list");
  EXPECT_EQ(heard, (std::vector<std::string>{"list"}));
  news->addObject(context->insertNewObject("NewRemoteEntityItemModel"), "list");
  news->setValueForKey("p", "pushid");
  // The wrapped add and the plain add make 2; the change of pushid is not heard, because the
  // observer asked for "list".
  EXPECT_EQ(heard.size(), 2u);
  news->removeValueObserver(this);
  news->addObject(context->insertNewObject("NewRemoteEntityItemModel"), "list");
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(news->objectsForKey("list").size(), 3u);
}

TEST_F(ContextTest, AnObjectIdNamesTheSameStoredObjectInEveryContext) {
  auto coordinator = openStore(storePath());
  auto context = Context::create(coordinator);
  auto message = insertMessage(*context, "m1", 1);
  // A copy is kept because the save gives the object a permanent id in place of this one.
  const ObjectID temporary = message->objectID();
  EXPECT_EQ(context->objectWithID(temporary), message);
  ASSERT_FALSE(context->save());
  // The temporary id is worthless after the save, even in the context that issued it, so code that
  // keeps ids across a save has to take the new one.
  EXPECT_EQ(context->objectWithID(temporary), nullptr);

  auto second = Context::create(coordinator);
  // This context has fetched nothing yet, so the object is found by its id alone. The later fetch
  // must then return this same object and not make a second one for the row.
  auto same = second->objectWithID(message->objectID());
  ASSERT_TRUE(same);
  EXPECT_EQ(same->textForKey("iD"), "m1");
  EXPECT_EQ(second->fetch(byId("m1"))->front(), same);
  EXPECT_EQ(second->objectWithID(temporary), nullptr);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // URI begins with the scheme.
  EXPECT_EQ(message->objectID().uriRepresentation().rfind("x-vorn-data://", 0), 0u);
}

// The context holds an object only while it has unsaved changes: one nobody else holds goes, and
// a later fetch reads it again, so that a long-lived context does not keep every object it ever
// saw (and a save does not walk them all).
TEST_F(ContextTest, AnObjectNobodyHoldsIsLetGoAndReadAgainWhenAskedFor) {
  auto coordinator = openStore(storePath());
  auto context = Context::create(coordinator);
  std::weak_ptr<ManagedObject> saved;
  ObjectID id;
  {
    // The inner block ends the test's own hold on the message, so from there on it lives only if
    // the context keeps it.
    auto message = insertMessage(*context, "m1", 1);
    saved = message;
  }
  EXPECT_FALSE(saved.expired()) << "unsaved: the context keeps it";
  ASSERT_FALSE(context->save());
  EXPECT_TRUE(saved.expired()) << "saved and held by nobody";

  auto fetched = context->fetch(byId("m1"));
  ASSERT_TRUE(fetched.ok());
  ASSERT_EQ(fetched->size(), 1u);
  std::weak_ptr<ManagedObject> read = fetched->front();
  id = fetched->front()->objectID();
  EXPECT_EQ(context->objectWithID(id), fetched->front()) << "held: the one object of its row";
  // Changed, then let go by the caller: the change is kept and saved.
  fetched->front()->setValueForKey(true, "isRead");
  fetched->clear();
  EXPECT_FALSE(read.expired());
  ASSERT_FALSE(context->save());
  EXPECT_TRUE(read.expired());
  // The earlier object has expired, so this one is built from the row and shows that the change
  // was saved.
  auto again = context->objectWithID(id);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->boolForKey("isRead"), true);
  EXPECT_EQ(fetchIds(*context, byId("m1")), Ids{"m1"});

  // A new object named by a saved one through a relationship takes its permanent id there too.
  auto news = context->insertNewObject("NewRemoteEntityModel");
  ASSERT_TRUE(again->setObjectForKey(news, "newRemoteEntityModel"));
  ASSERT_FALSE(context->save());
  EXPECT_FALSE(news->objectID().isTemporaryID());
  EXPECT_EQ(again->objectForKey("newRemoteEntityModel"), news);
  // The test set one side of the relationship; this side follows from the inverse declared in
  // messageModel().
  EXPECT_EQ(news->objectForKey("messageDataModel"), again);
}

}  // namespace
}  // namespace vorn::test

/*
 * Drives a results controller over a store file and checks both the rows it lists and what it
 * tells its delegate. The usual path is to insert messages and save, set a delegate, fetch, then
 * change objects through the same context and either save or let the pending turn run. A recording
 * delegate turns each callback into a short string, so a whole round of changes compares as one
 * list. Several tests run the same story with whole and with batched results, which must announce
 * the same changes. The log runs on through a test, so it is taken after a step before the next
 * one is judged.
 */
#include "DataTest.h"
#include "platform/data/ResultsController.h"

namespace vorn::test {
namespace {

using namespace platform::data;
using Ids = std::vector<std::string>;
using Events = std::vector<std::string>;

// Gives "section.row", or "-" for no path. With the ">" that the delegate puts between two places,
// an insert at row 1 reads "->0.1": a missing origin, then the separator, not an arrow.
std::string place(const std::optional<IndexPath>& p) {
  return p ? std::to_string(p->section) + "." + std::to_string(p->row) : "-";
}

class RecordingDelegate : public ResultsControllerDelegate {
 public:
  Events events;

  void controllerWillChangeContent(ResultsController&) override { events.push_back("will"); }
  void didChangeObject(ResultsController&, const std::shared_ptr<ManagedObject>& object, std::optional<IndexPath> from,
                       ChangeType type, std::optional<IndexPath> to) override {
    // Indexed by the numeric value of ChangeType, so the names must stand in the order the enum
    // declares its values; a reordered enum would mislabel events.
    static const char* const kNames[] = {"insert", "remove", "move", "update"};
    events.push_back(std::string(kNames[static_cast<int>(type)]) + " " + object->textForKey("iD").value_or("?") + " " +
                     place(from) + ">" + place(to));
  }
  void controllerDidChangeContent(ResultsController&) override { events.push_back("did"); }
  // Hands over the log and leaves an empty one behind, so the next comparison sees only what was
  // announced since.
  Events take() { return std::exchange(events, {}); }
};

class ResultsControllerTest : public DataTest {
 protected:
  // The message list's request: a category (and a user for 2 and 5), oldest first.
  static FetchRequest listRequest(int category, std::optional<std::string> uid) {
    FetchRequest request("MessageDataModel");
    request.predicate = category == 2 || category == 5
                            ? Predicate::format("msgCategory = %@ AND uid == %@", {category, uid})
                            : Predicate::format("msgCategory = %@", {category});
    request.sortDescriptors = {{"time", true}};
    return request;
  }
  // Looks the message up through the given context, so a change made to the result is a change
  // that context will announce. A failed fetch and an unknown iD both give nullptr, and the
  // callers here use the result unchecked.
  std::shared_ptr<ManagedObject> find(Context& context, const std::string& iD) {
    FetchRequest request("MessageDataModel");
    request.predicate = Predicate::equal("iD", iD);
    auto result = context.fetch(request);
    return result.ok() && !result->empty() ? result->front() : nullptr;
  }
};

TEST_F(ResultsControllerTest, FollowsInsertsUpdatesMovesAndDeletesOnSave) {
  // Whole, and read a row at a time.
  for (std::size_t batch : {0, 1}) {
  SCOPED_TRACE(batch);
  // Each round gets a file of its own, or the second would start with the rows the first one left.
  auto context = openContext(storePath("batch" + std::to_string(batch) + ".sqlite"));
  insertMessage(*context, "m1", 2, "u1", 100);
  insertMessage(*context, "m2", 2, "u1", 300);
  insertMessage(*context, "other", 3, "u1", 10);
  // An error is returned on failure and nothing on success, so ASSERT_FALSE here means that the
  // save worked.
  ASSERT_FALSE(context->save());

  auto request = listRequest(2, "u1");
  request.fetchBatchSize = batch;
  ResultsController controller(request, context);
  // Before the first fetch there is no section at all, unlike after a fetch that found nothing,
  // which gives one empty section.
  EXPECT_TRUE(controller.sections().empty());
  auto delegate = std::make_shared<RecordingDelegate>();
  // Set before the fetch, and the log is first taken after step one. If the fetch itself announced
  // its rows, they would show up there and fail that step.
  controller.setDelegate(delegate);
  ASSERT_FALSE(controller.performFetch());
  EXPECT_EQ(ids(controller.fetchedObjects()), (Ids{"m1", "m2"}));
  ASSERT_EQ(controller.sections().size(), 1u);
  EXPECT_EQ(controller.sections()[0].numberOfObjects(), 2u);
  EXPECT_EQ(controller.objectAtIndexPath({0, 1})->textForKey("iD"), "m2");
  // One past the last row, and below one past the only section: a path out of range gives nullptr.
  EXPECT_EQ(controller.objectAtIndexPath({0, 2}), nullptr);
  EXPECT_EQ(controller.objectAtIndexPath({1, 0}), nullptr);
  EXPECT_EQ(controller.indexPathForObject(find(*context, "m2")), (IndexPath{0, 1}));

  struct Step {
    const char* what;
    std::function<void()> change;
    Events events;
    Ids after;
  };
  // The steps build on each other, so their order matters. Origins are rows of the list before the
  // change and destinations rows of the list after it: when m1 goes from time 100 to 400 it passes
  // m3 at 200 and m2 at 300, hence "move m1 0.0>0.2". The last step expects an empty log, without
  // even "will" and "did".
  const Step steps[] = {
      {"insert between, and one of another category",
       [&] {
         // Time 200 falls between m1 at 100 and m2 at 300, so the new row is 1.
         insertMessage(*context, "m3", 2, "u1", 200);
         insertMessage(*context, "m4", 3, "u1", 50);
       },
       {"will", "insert m3 ->0.1", "did"},
       {"m1", "m3", "m2"}},
      {"change in place", [&] { find(*context, "m1")->setValueForKey("title", "title"); },
       {"will", "update m1 0.0>0.0", "did"},
       {"m1", "m3", "m2"}},
      {"change of the sort key", [&] { find(*context, "m1")->setDateForKey(at(400), "time"); },
       {"will", "move m1 0.0>0.2", "did"},
       {"m3", "m2", "m1"}},
      {"no longer matching", [&] { find(*context, "m3")->setValueForKey(3, "msgCategory"); },
       {"will", "remove m3 0.0>-", "did"},
       {"m2", "m1"}},
      {"deleted", [&] { context->deleteObject(find(*context, "m2")); }, {"will", "remove m2 0.0>-", "did"}, {"m1"}},
      {"matching now", [&] { find(*context, "m4")->setValueForKey(2, "msgCategory"); },
       {"will", "insert m4 ->0.0", "did"},
       {"m4", "m1"}},
      {"another category only", [&] { find(*context, "other")->setValueForKey("x", "title"); }, {}, {"m4", "m1"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // The log is read straight after this without running the pending turn, so the save has to
    // call the delegate before it returns.
    ASSERT_FALSE(context->save());
    EXPECT_EQ(delegate->take(), step.events);
    EXPECT_EQ(ids(controller.fetchedObjects()), step.after);
  }
  }
}

TEST_F(ResultsControllerTest, UnsavedChangesAreFollowedOnTheNextTurn) {
  auto context = openContext(storePath());
  // Category 1 does not look at the uid, so the messages of both u1 and u2 below belong to the
  // list.
  ResultsController controller(listRequest(1, std::nullopt), context);
  auto delegate = std::make_shared<RecordingDelegate>();
  controller.setDelegate(delegate);
  ASSERT_FALSE(controller.performFetch());
  ASSERT_EQ(controller.sections().size(), 1u);  // one section, also when empty
  EXPECT_EQ(controller.sections()[0].numberOfObjects(), 0u);

  insertMessage(*context, "a", 1, "u1", 20);
  insertMessage(*context, "b", 1, "u2", 10);
  // A change alone calls nobody; the announcement waits for the next turn or a save.
  EXPECT_TRUE(delegate->events.empty());
  runPending();
  // Both inserts share one "will" and "did", and come in the order of their new rows, not in the
  // order they were made: b at time 10 takes row 0, a at 20 takes row 1.
  EXPECT_EQ(delegate->take(), (Events{"will", "insert b ->0.0", "insert a ->0.1", "did"}));
  ASSERT_FALSE(context->save());
  EXPECT_TRUE(delegate->events.empty());  // announced already

  // Marking read without saving is followed as well.
  find(*context, "a")->setValueForKey(true, "isRead");
  runPending();
  // isRead is in neither the predicate nor the sort, so the row is updated where it stands.
  EXPECT_EQ(delegate->take(), (Events{"will", "update a 0.1>0.1", "did"}));
}

TEST_F(ResultsControllerTest, AFetchLimitKeepsTheResultsThatShort) {
  // Whole, and read a row at a time: the row pushed out was never read.
  for (std::size_t batch : {0, 1}) {
  SCOPED_TRACE(batch);
  auto context = openContext(storePath("batch" + std::to_string(batch) + ".sqlite"));
  insertMessage(*context, "t10", 1, "u1", 10);
  insertMessage(*context, "t20", 1, "u1", 20);
  ASSERT_FALSE(context->save());
  // No predicate, so every message competes for the two places and only the time decides.
  FetchRequest newest("MessageDataModel");
  newest.sortDescriptors = {{"time", false}};
  newest.fetchLimit = 2;
  newest.fetchBatchSize = batch;
  ResultsController controller(newest, context);
  auto delegate = std::make_shared<RecordingDelegate>();
  controller.setDelegate(delegate);
  ASSERT_FALSE(controller.performFetch());

  insertMessage(*context, "t5", 1, "u1", 5);  // older than both: beyond the limit
  ASSERT_FALSE(context->save());
  EXPECT_TRUE(delegate->take().empty());
  insertMessage(*context, "t30", 1, "u1", 30);
  ASSERT_FALSE(context->save());
  // t30 takes row 0 and pushes t10, which was at row 1, past the limit. The removal is told first
  // and with its old row; that t20 slides from row 0 to 1 follows from the other two events and is
  // not announced as a move.
  EXPECT_EQ(delegate->take(), (Events{"will", "remove t10 0.1>-", "insert t30 ->0.0", "did"}));
  EXPECT_EQ(ids(controller.fetchedObjects()), (Ids{"t30", "t20"}));
  }
}

TEST_F(ResultsControllerTest, ABatchSizeReadsOnlyTheBatchesAskedForAndCountsExactly) {
  auto context = openContext(storePath());
  // The times fall as i grows, so oldest first puts m9, at 91, in row 0 and m0, at 100, in row 9.
  // Row r holds m(9-r).
  for (int i = 0; i < 10; ++i) insertMessage(*context, "m" + std::to_string(i), 1, "u1", 100 - i);
  insertMessage(*context, "other", 3, "u1", 1);
  ASSERT_FALSE(context->save());
  TestMessage::made = 0;  // the saved objects are gone: nobody holds them

  auto request = listRequest(1, std::nullopt);
  request.fetchBatchSize = 3;
  ResultsController controller(request, context);
  ASSERT_FALSE(controller.performFetch());
  ASSERT_EQ(controller.sections().size(), 1u);
  EXPECT_EQ(controller.sections()[0].numberOfObjects(), 10u);
  // The exact count is known without a single message object having been made.
  EXPECT_EQ(TestMessage::made, 0);
  // Row 7 lies in the batch of rows 6 to 8, which are m3, m2 and m1, and asking for it makes all
  // three.
  EXPECT_EQ(controller.objectAtIndexPath({0, 7})->textForKey("iD"), "m2");
  EXPECT_EQ(TestMessage::made, 3);  // rows 6 to 8
  EXPECT_EQ(controller.objectAtIndexPath({0, 6})->textForKey("iD"), "m3");
  // The tenth row is alone in the last batch, so it adds one object to the three; row 6 above was
  // already read and added none.
  EXPECT_EQ(controller.objectAtIndexPath({0, 9})->textForKey("iD"), "m0");
  EXPECT_EQ(TestMessage::made, 4);
  EXPECT_EQ(controller.objectAtIndexPath({0, 10}), nullptr);
  // A row not read yet is found by its object all the same.
  EXPECT_EQ(controller.indexPathForObject(find(*context, "m8")), (IndexPath{0, 1}));
  EXPECT_EQ(ids(controller.fetchedObjects()), (Ids{"m9", "m8", "m7", "m6", "m5", "m4", "m3", "m2", "m1", "m0"}));

  // With unsaved changes of the entity the fetch merges them, as a whole fetch does.
  insertMessage(*context, "new", 1, "u1", 95);
  // The file still has m0 in category 1 until the save, so a fetch that trusted the store alone
  // would list it.
  find(*context, "m0")->setValueForKey(3, "msgCategory");
  ASSERT_FALSE(controller.performFetch());
  EXPECT_EQ(ids(controller.fetchedObjects()), (Ids{"m9", "m8", "m7", "m6", "m5", "new", "m4", "m3", "m2", "m1"}));

  // A row deleted from the store by another context before it was read leaves an empty place.
  ASSERT_FALSE(context->save());
  // With the changes saved there is nothing left to merge, and fetching anew gives rows that are
  // not read yet, which the deletion below depends on.
  ASSERT_FALSE(controller.performFetch());
  auto other = Context::create(context->coordinator());
  other->deleteObject(find(*other, "m9"));
  ASSERT_FALSE(other->save());
  // The count and the places stay as fetched. Closing the gap would move m8 to row 0 unannounced,
  // and paths already handed out would point at the wrong rows.
  EXPECT_EQ(controller.sections()[0].numberOfObjects(), 10u);
  EXPECT_EQ(controller.objectAtIndexPath({0, 0}), nullptr);
  EXPECT_EQ(controller.objectAtIndexPath({0, 1})->textForKey("iD"), "m8");
}

// The whole results serve as the measure: both controllers watch one context with the same request
// apart from the batch size, and their logs must agree step by step.
TEST_F(ResultsControllerTest, ResultsReadInBatchesFollowChangesAsWholeResultsDo) {
  auto context = openContext(storePath());
  for (int i = 0; i < 8; ++i) insertMessage(*context, "m" + std::to_string(i), 2, "u1", 10 * (i + 1));
  ASSERT_FALSE(context->save());

  auto request = listRequest(2, "u1");
  ResultsController whole(request, context);
  request.fetchBatchSize = 2;
  ResultsController batched(request, context);
  auto wholeEvents = std::make_shared<RecordingDelegate>();
  auto batchedEvents = std::make_shared<RecordingDelegate>();
  whole.setDelegate(wholeEvents);
  batched.setDelegate(batchedEvents);
  ASSERT_FALSE(whole.performFetch());
  ASSERT_FALSE(batched.performFetch());
  // Reads rows 6 and 7 and leaves rows 0 to 5 unread, so the steps below meet rows of both kinds.
  EXPECT_EQ(batched.objectAtIndexPath({0, 7})->textForKey("iD"), "m7");  // the last batch only

  struct Step {
    const char* what;
    std::function<void()> change;
    bool save;
  };
  // Times start at 10 to 80 for m0 to m7. n1 at 35 lands between m2 and m3, and m1 goes from 20 to
  // 75, between m6 and m7. m0 leaves in the fourth step and is the row that returns in the last,
  // so these two must keep their order.
  const Step steps[] = {
      {"insert between unread rows", [&] { insertMessage(*context, "n1", 2, "u1", 35); }, true},
      {"an unread row moves", [&] { find(*context, "m1")->setDateForKey(at(75), "time"); }, true},
      {"an unread row is deleted", [&] { context->deleteObject(find(*context, "m4")); }, true},
      {"an unread row leaves", [&] { find(*context, "m0")->setValueForKey("u2", "uid"); }, false},
      {"a read row changes in place", [&] { find(*context, "m7")->setValueForKey("t", "title"); }, false},
      {"a row of another user arrives", [&] { find(*context, "m0")->setValueForKey("u1", "uid"); }, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    if (step.save) ASSERT_FALSE(context->save());
    else runPending();
    const auto events = wholeEvents->take();
    // Two empty logs would also be equal, so the step has to have announced something for the
    // comparison to mean anything.
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(batchedEvents->take(), events);
    // Only the counts are compared inside the loop. Listing the objects here would read every
    // batch, and the later steps would find no unread rows.
    EXPECT_EQ(batched.sections()[0].numberOfObjects(), whole.sections()[0].numberOfObjects());
  }
  EXPECT_EQ(ids(batched.fetchedObjects()), ids(whole.fetchedObjects()));
}

TEST_F(ResultsControllerTest, PerUserCategoriesListOnlyThatUsersMessages) {
  auto context = openContext(storePath());
  insertMessage(*context, "news-u1", 1, "u1", 1);
  insertMessage(*context, "news-u2", 1, "u2", 2);
  insertMessage(*context, "order-u1", 2, "u1", 3);
  insertMessage(*context, "order-u2", 2, "u2", 4);
  // Overwrites the empty text with nil, so this message has no uid at all; it is the one the case
  // with nullopt finds.
  insertMessage(*context, "order-none", 2, "", 5)->setValueForKey(platform::Value(), "uid");
  ASSERT_FALSE(context->save());

  struct Case {
    int category;
    std::optional<std::string> uid;
    Ids expected;
  };
  const Case cases[] = {
      {1, "u1", {"news-u1", "news-u2"}},
      {2, "u1", {"order-u1"}},
      {2, "u2", {"order-u2"}},
      {2, std::nullopt, {"order-none"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    ResultsController controller(listRequest(c.category, c.uid), context);
    ASSERT_FALSE(controller.performFetch());
    EXPECT_EQ(ids(controller.fetchedObjects()), c.expected);
  }
}

TEST_F(ResultsControllerTest, ControllerWithoutDelegateOrGoneLeavesTheContextWorking) {
  auto context = openContext(storePath());
  auto controller = std::make_unique<ResultsController>(listRequest(1, std::nullopt), context);
  auto delegate = std::make_shared<RecordingDelegate>();
  controller->setDelegate(delegate);
  ASSERT_FALSE(controller->performFetch());
  delegate.reset();  // a delegate that went away is not called
  insertMessage(*context, "a", 1);
  ASSERT_FALSE(context->save());
  // Nobody listens any more, yet the results still have to follow the save.
  EXPECT_EQ(ids(controller->fetchedObjects()), Ids{"a"});
  // Destroyed while the context lives on. The next save must not reach the controller that is
  // gone.
  controller.reset();
  insertMessage(*context, "b", 1);
  ASSERT_FALSE(context->save());

  // A failing fetch is reported and leaves no results.
  auto failing = Context::create(std::make_shared<StoreCoordinator>(messageModel()));
  ResultsController broken(listRequest(1, std::nullopt), failing);
  auto error = broken.performFetch();
  ASSERT_TRUE(error);
  // The coordinator was given a model but no store, so the fetch has nowhere to read from.
  EXPECT_EQ(error->code, ErrorCode::noStore);
  EXPECT_TRUE(broken.sections().empty());
}

}  // namespace
}  // namespace vorn::test

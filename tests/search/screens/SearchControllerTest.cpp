/*
 * Drives the keyword screen through its text field, its drop-down of suggestions and its table of
 * earlier searches, against a simulated marketplace. SetUp opens the screen, and the helpers type,
 * clear and press return on it by the field's identifier, then let the replies arrive. Results are
 * read from three sides: what the screen shows, what the marketplace received and what the local
 * store holds. History rows come from the store, so a test that writes there directly has to make
 * the screen appear again before reading them.
 */
#include "SearchScreensTest.h"
#include "foundation/widgets/NotesView.h"
#include "platform/drive/Driver.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "search/records/SearchDataModel.h"
#include "search/results/SearchController.h"
#include "search/results/SearchDetailViewController.h"
#include "store/DBManger.h"

namespace vorn::test {
namespace {

using platform::Json;
using Strings = std::vector<std::string>;

class SearchControllerTest : public SearchScreensTest {
 protected:
  // The base fixture must be ready before the screen is opened. If the screen is missing, the
  // assertion ends the test before its body uses the pointer.
  void SetUp() override {
    SearchScreensTest::SetUp();
    screen = openSearch();
    ASSERT_NE(screen, nullptr);
  }
  // Typed as a finger types; with a hold, its replies stay on their way.
  void type(const std::string& text, const sim::Hold* hold = nullptr) {
    auto typed = ui::Driver::type("searchTextField", text, hold ? finger(*hold) : finger());
    ASSERT_TRUE(typed) << typed.error;
  }
  void clearField() {
    auto cleared = ui::Driver::clear("searchTextField", finger());
    ASSERT_TRUE(cleared) << cleared.error;
    settle();
  }
  void pressReturn() {
    auto pressed = ui::Driver::pressReturn("searchTextField", finger());
    ASSERT_TRUE(pressed) << pressed.error;
    settle();
  }
  // Searches a keyword as a user does, then comes back from the result list.
  void searchAndComeBack(const std::string& keyword) {
    type(keyword);
    pressReturn();
    // Going back is only right if the return key really pushed a result list; otherwise the pop
    // below would act on the keyword screen.
    ASSERT_NE(std::dynamic_pointer_cast<SearchDetailViewController>(top()), nullptr);
    settle();
    flow()->popViewControllerAnimated(false);
    runPending();
  }
  // A drop-down that was never made and one that is hidden both count as no suggestions, so an
  // empty result does not tell them apart.
  Strings suggestions() const {
    if (!screen->notesView || screen->notesView->isHidden()) return {};
    return screen->notesView->dataArr;
  }
  Strings keywordsAsked() const {
    Strings out;
    for (const auto& body : received(kSuggestMethod)) {
      // Checked here so that each test reading the keywords also proves that every question asked
      // for ten words.
      EXPECT_EQ(body["Count"], 10);
      out.push_back(body["Keyword"].get<std::string>());
    }
    return out;
  }
  Strings historyRows() {
    auto table = screen->tableViewHistory.lock();
    if (!table || table->isHidden()) return {};
    return rowTexts(*table);
  }
  // Writes to the store behind the screen's back. A null game or keyword leaves that part of the
  // entry unset, which gives the three kinds of history row.
  static void storeHistory(const char* game, const char* keyword, const char* gameId = "106") {
    auto entry = std::make_shared<SearchDataModel>();
    if (game) {
      entry->GameName = game;
      entry->GameId = gameId;
    }
    if (keyword) entry->setKeyword(keyword);
    DBManger::shareDBManager()->saveSearchHistoryWith(entry);
  }

  // A strong reference that keeps the screen alive through the test; a test of its release has to
  // reset it first.
  std::shared_ptr<SearchController> screen;
};

// The field takes the keyboard as the page opens; the result list pushed over the page leaves
// no keyboard typing into the field it covers, nor when the list is left again.
TEST_F(SearchControllerTest, TheFieldHasTheKeyboardOnlyWhileThePageShows) {
  auto field = screen->searchTextField.lock();
  ASSERT_TRUE(field);
  EXPECT_EQ(ui::Keyboard::firstResponder(), field);
  EXPECT_TRUE(ui::Keyboard::isVisible());
  type("九霄");
  pressReturn();
  ASSERT_NE(std::dynamic_pointer_cast<SearchDetailViewController>(top()), nullptr);
  EXPECT_EQ(ui::Keyboard::firstResponder(), nullptr);
  EXPECT_FALSE(ui::Keyboard::isVisible());
  flow()->popViewControllerAnimated(false);
  runPending();
  EXPECT_FALSE(field->isEditing());
  EXPECT_FALSE(ui::Keyboard::isVisible());
}

TEST_F(SearchControllerTest, EachKeystrokeAsksForSuggestionsOfTheWholeText) {
  auto field = screen->searchTextField.lock();
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->isEditing()) << "the field takes the keyboard when the screen opens";
  // Settling after each key lets the question for "w" go out before "u" is typed, so both texts
  // must appear in the log.
  for (const char* key : {"w", "u"}) {
    type(key);
    settle();
  }
  EXPECT_EQ(keywordsAsked(), (Strings{"w", "wu"}));
  const Strings shown = suggestions();
  ASSERT_FALSE(shown.empty());
  // Both words begin with the syllable wu, so a word matching only "w" would fail here.
  for (const auto& word : shown) EXPECT_TRUE(word.find("雾川") == 0 || word.find("武陵") == 0) << word;
  EXPECT_TRUE(screen->tableViewHistory.lock()->isHidden());
  // Rows of 50 points; more than five suggestions make a drop-down 250 high.
  EXPECT_DOUBLE_EQ(screen->notesView->frame().height(), 250);

  // A suggestion searches at once.
  auto notes = screen->notesView->notesTableView.lock();
  ASSERT_TRUE(notes->tapRow(ui::IndexPath::indexPathForRow(0, 0)));
  settle();
  auto list = std::dynamic_pointer_cast<SearchDetailViewController>(top());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->searchModel->keyword.stringValue(), shown.front());
  EXPECT_TRUE(list->isSearch);
}

TEST_F(SearchControllerTest, TheDropDownKeepsTheHeightOfItsFirstUse) {
  type("极品");
  settle();
  ASSERT_EQ(suggestions().size(), 1u);
  // One suggestion makes one row of 50 points. The ten that follow for "w" must not enlarge the
  // drop-down.
  EXPECT_DOUBLE_EQ(screen->notesView->frame().height(), 50);
  clearField();
  type("w");
  settle();
  EXPECT_EQ(suggestions().size(), 10u);
  EXPECT_DOUBLE_EQ(screen->notesView->frame().height(), 50) << "made once; it scrolls";
}

TEST_F(SearchControllerTest, ALateReplyCannotReplaceTheSuggestionsOfNewerText) {
  auto hold = holdNext(kSuggestMethod);
  // Looks for the index-th suggestion question in the order of arrival and tells whether it has an
  // HTTP status yet. Questions to other methods are skipped and not counted.
  auto answered = [&](std::size_t index) {
    std::size_t seen = 0;
    for (const auto& record : marketplace->requestLog()) {
      if (record.method != kSuggestMethod) continue;
      if (seen++ == index) return record.httpStatus != 0;
    }
    return false;
  };
  auto onlyFor = [](const Strings& words, const char* prefixA, const char* prefixB) {
    return !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& word) {
      return word.rfind(prefixA, 0) == 0 || word.rfind(prefixB, 0) == 0;
    });
  };
  type("w", &hold);
  // The question for "w" has reached the marketplace and waits there.
  ASSERT_TRUE(held(hold));
  type("u", &hold);
  // Question 1, for "wu", is answered while question 0 is still held, which produces the reversed
  // order this test needs.
  ASSERT_TRUE(runUntil([&] { return answered(1) && !suggestions().empty(); }));
  EXPECT_TRUE(onlyFor(suggestions(), "雾川", "武陵"));
  // The answer for "w" (with 王庭之刃) comes after the one for "wu": it must change nothing.
  hold.release();
  ASSERT_TRUE(runUntil([&] { return answered(0); }));
  // The late answer needs time to reach the screen; without this the check below could pass before
  // the reply was handled.
  settle();
  EXPECT_TRUE(onlyFor(suggestions(), "雾川", "武陵"));
}

TEST_F(SearchControllerTest, RepliesWithoutUsableWordsShowNothingNew) {
  // Replies that parse but hold no word to show: empty words, entries of a wrong type, Items that
  // is no list, and a null reply.
  const Json odd[] = {
      {{"Items", Json::array({{{"dictname", ""}}, {{"dictname", ""}}})}, {"count", 2}},
      {{"Items", Json::array({1, "text", {{"dictname", nullptr}}, {{"dictname", 7}}})}},
      {{"Items", "not a list"}},
      nullptr,
  };
  for (const auto& reply : odd) {
    SCOPED_TRACE(reply.dump());
    answer(kSuggestMethod, reply);
    type("x");
    settle();
    // Null is stricter than hidden: the drop-down is made on first use and then kept, so no good
    // reply may come earlier in this test.
    EXPECT_EQ(screen->notesView, nullptr);
    clearField();
  }
  sim::Fault broken;
  // This body is not JSON at all, so it fails at parsing, a step before the odd replies above.
  broken.body = "<html>not json</html>";
  marketplace->setFault(kSuggestMethod, broken);
  type("x");
  settle();
  EXPECT_EQ(screen->notesView, nullptr);
}

TEST_F(SearchControllerTest, ReturnSearchesTextWithWordsExactlyAsTyped) {
  // Two spaces hold no word, so return must leave the keyword screen on top.
  type("  ");
  pressReturn();
  EXPECT_EQ(top(), screen);
  clearField();

  type(" 极品 ");
  pressReturn();
  auto list = std::dynamic_pointer_cast<SearchDetailViewController>(top());
  ASSERT_NE(list, nullptr);
  // The spaces around the word stay: blanks decide only whether to search and are not trimmed from
  // the criteria.
  EXPECT_EQ(list->searchModel->keyword.stringValue(), " 极品 ");
  EXPECT_EQ(list->searchModel->BasicType.intValue(), 14);
  EXPECT_EQ(screen->searchTextField.lock()->text(), "");
  const auto events = platform::outside::LocalAnalytics::shared()->eventIds();
  // Return was pressed twice by now, but the blank text must not be counted as a search.
  EXPECT_EQ(std::count(events.begin(), events.end(), "searchClick"), 1);
  settle();
  EXPECT_EQ(leafValues(received(kSearchMethod).back(), "keyword"), (Strings{" 极品 "}));
}

TEST_F(SearchControllerTest, HistoryShowsTheNewestFirstAndKeepsTen) {
  EXPECT_TRUE(screen->tableViewHistory.lock()->isHidden()) << "no history yet";
  // Eleven different words are one more than the history keeps, so 词1 drops out and the rows run
  // from 词11 down to 词2.
  for (int i = 1; i <= 11; ++i) searchAndComeBack("词" + std::to_string(i));
  Strings expected;
  for (int i = 11; i >= 2; --i) expected.push_back("词" + std::to_string(i));
  EXPECT_EQ(historyRows(), expected);
  auto table = screen->tableViewHistory.lock();
  EXPECT_EQ(screen->titleForHeaderInSection(*table, 0), std::optional<std::string>("历史搜索"));

  // Searching an earlier word again brings it to the front.
  searchAndComeBack("词5");
  EXPECT_EQ(historyRows().front(), "词5");
  EXPECT_EQ(historyRows().size(), 10u);
}

TEST_F(SearchControllerTest, HistoryRowsNameTheGameAndTheKeywordAndCanBeSwipedAway) {
  // Stored from oldest to newest, so the rows appear in the reverse order. The three entries cover
  // game only, keyword only and both.
  storeHistory("斗笠江湖", nullptr, "103");
  storeHistory(nullptr, "极品");
  storeHistory("九霄云梦录", "材料");
  // Appearing again makes the screen read the store, which was filled after it had opened.
  screen->viewWillAppear(false);
  EXPECT_EQ(historyRows(), (Strings{"九霄云梦录--材料", "极品", "斗笠江湖"}));

  auto swiped = ui::Driver::swipeRow("tableViewHistory", 0, 1, "left");
  ASSERT_TRUE(swiped) << swiped.error;
  auto table = screen->tableViewHistory.lock();
  auto cell = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0));
  ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
  EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
  ASSERT_TRUE(cell->deleteConfirmationButton()->tap());
  runPending();
  // Row 1 was the keyword-only entry; its neighbours stay in order.
  EXPECT_EQ(historyRows(), (Strings{"九霄云梦录--材料", "斗笠江湖"}));
  DBManger::SearchHistory stored;
  // The rows are used right after this call, so the callback has to run before the call returns.
  DBManger::shareDBManager()->getSearchHistorySuccess([&](DBManger::SearchHistory rows) { stored = rows; });
  EXPECT_EQ(stored.size(), 2u);

  // A history row searches its stored criteria again.
  ASSERT_TRUE(table->tapRow(ui::IndexPath::indexPathForRow(0, 0)));
  settle();
  auto list = std::dynamic_pointer_cast<SearchDetailViewController>(top());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->searchModel->keyword.stringValue(), "材料");
  EXPECT_EQ(list->searchModel->GameName.stringValue(), "九霄云梦录");
  // The id 106 was stored beside the name by the default argument of storeHistory, so the request
  // shows that the id survives the store too.
  EXPECT_EQ(leafValues(received(kSearchMethod).back(), "gamerealid"), (Strings{"106"}));
}

TEST_F(SearchControllerTest, ClearingTheHistoryAsksFirst) {
  storeHistory(nullptr, "极品");
  screen->viewWillAppear(false);
  ASSERT_EQ(historyRows().size(), 1u);
  auto cleared = ui::Driver::tap("清除搜索记录");
  ASSERT_TRUE(cleared) << cleared.error;
  auto answered = ui::Driver::answerAlert("取消");
  ASSERT_TRUE(answered) << answered.error;
  runPending();
  // Cancelling must leave the row in place; only the second round, answered with 确定, may empty
  // both table and store.
  EXPECT_EQ(historyRows().size(), 1u);
  ASSERT_TRUE(ui::Driver::tap("清除搜索记录"));
  ASSERT_TRUE(ui::Driver::answerAlert("确定"));
  runPending();
  EXPECT_TRUE(historyRows().empty());
  DBManger::SearchHistory stored;
  DBManger::shareDBManager()->getSearchHistorySuccess([&](DBManger::SearchHistory rows) { stored = rows; });
  EXPECT_TRUE(stored.empty());
}

TEST_F(SearchControllerTest, CancelClosesTheScreenAndItGoes) {
  std::weak_ptr<SearchController> weak = screen;
  type("w");
  // The fixture's own reference has to go before the screen is closed, or the weak pointer could
  // never expire.
  screen.reset();
  auto cancelled = ui::Driver::tap("cancelItem");
  ASSERT_TRUE(cancelled) << cancelled.error;
  settle();
  EXPECT_EQ(home->presentedViewController(), nullptr);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace vorn::test

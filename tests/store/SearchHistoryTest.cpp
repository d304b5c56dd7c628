/*
 * Checks the search history kept by DBManger: repeated searches move to the front, the list is
 * capped at ten entries, and deleting works by keyword or by game. Tests save entries made by the
 * keyword and game helpers, then compare the whole list through history(), which turns each entry
 * into a short text, newest first. The order of the saves is therefore the data under test.
 */
#include "StoreTest.h"
#include "search/records/SearchDataModel.h"
#include "store/DBManger.h"

namespace {

using vorn::DBManger;
using vorn::SearchDataModel;

class SearchHistoryTest : public vorn::test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db = DBManger::shareDBManager();
  }

  static std::shared_ptr<SearchDataModel> keyword(const std::string& text) {
    auto model = std::make_shared<SearchDataModel>();
    model->keyword = text;
    return model;
  }
  // Leaves the keyword nil, which is how history() tells a game entry from a keyword entry. The
  // trading type is set as a number so that a test can see it come back as text.
  static std::shared_ptr<SearchDataModel> game(const std::string& id, const std::string& name) {
    auto model = std::make_shared<SearchDataModel>();
    model->GameId = id;
    model->GameName = name;
    model->GameAreaId = "area";
    model->tradingType = 2;
    return model;
  }
  // Each entry as its keyword, or "#<game id>", newest first.
  std::vector<std::string> history() {
    std::vector<std::string> entries;
    // Tells an empty list from a callback that did not run; both would leave entries empty.
    bool called = false;
    db->getSearchHistorySuccess([&](auto list) {
      called = true;
      for (const auto& entry : list) {
        entries.push_back(entry->keyword.isNil() ? "#" + entry->GameId.stringValue() : entry->keyword.stringValue());
      }
    });
    EXPECT_TRUE(called);
    return entries;
  }
  using Entries = std::vector<std::string>;

  std::shared_ptr<DBManger> db;
};

TEST_F(SearchHistoryTest, AnEmptyHistoryAnswersWithAnEmptyList) { EXPECT_TRUE(history().empty()); }

TEST_F(SearchHistoryTest, ARepeatedSearchMovesToTheNewestPlace) {
  db->saveSearchHistoryWith(keyword("装备"));
  db->saveSearchHistoryWith(keyword("金币"));
  db->saveSearchHistoryWith(keyword("装备"));
  EXPECT_EQ(history(), (Entries{"装备", "金币"}));

  // A game search replaces the game's entry and a keyword entry of the game's name.
  db->saveSearchHistoryWith(game("7", "梦幻"));
  db->saveSearchHistoryWith(keyword("梦幻"));
  db->saveSearchHistoryWith(game("7", "梦幻"));
  // Three saves leave a single #7 at the front. The last one has to remove the keyword entry of
  // the same name as well as any earlier entry of game 7.
  EXPECT_EQ(history(), (Entries{"#7", "装备", "金币"}));
}

TEST_F(SearchHistoryTest, AnEntryComesBackWithItsFieldsAndTheTradingTypeAsText) {
  db->saveSearchHistoryWith(game("7", "梦幻"));
  std::shared_ptr<SearchDataModel> entry;
  db->getSearchHistorySuccess([&](auto list) { entry = list.at(0); });
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->GameName.stringValue(), "梦幻");
  EXPECT_EQ(entry->GameAreaId.stringValue(), "area");
  // Saved as the number 2 and read back as the string "2", so code that uses a stored entry has to
  // expect text.
  EXPECT_TRUE(entry->tradingType.isString());
  EXPECT_EQ(entry->tradingType.stringValue(), "2");
  EXPECT_TRUE(entry->keyword.isNil());
}

TEST_F(SearchHistoryTest, TheCapKeepsTheTenNewestEntriesWhateverTheyHold) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<SearchDataModel>> older;  // saved first, oldest first
  };
  // Gives an entry that cannot be found by keyword or game name, so the cap has to pick the oldest
  // entry by something other than its content.
  auto unnamed = [] {
    auto model = std::make_shared<SearchDataModel>();
    model->GameAreaId = "only an area";
    return model;
  };
  const Case cases[] = {
      {"distinct keywords", {keyword("k0"), keyword("k1")}},
      // The oldest shares its game name with newer entries: they stay.
      {"shared game name", {game("1", "同名"), game("2", "同名")}},
      // Neither keyword nor game name: the oldest still goes.
      {"empty entries", {unnamed(), unnamed()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database; without the clearing, entries of the case before would count
    // towards the cap.
    db->clearSearchHistoryDB();
    for (const auto& entry : c.older) db->saveSearchHistoryWith(entry);
    Entries newest;
    for (int i = 0; i < 9; ++i) {
      // Saves 0, 3 and 6 are games 100, 103 and 106 under one name, the others are keywords. Games
      // are told apart by their id, so the shared name must not make one replace another.
      auto entry = i % 3 == 0 ? game(std::to_string(100 + i), "同名") : keyword("new" + std::to_string(i));
      db->saveSearchHistoryWith(entry);
      newest.insert(newest.begin(), i % 3 == 0 ? "#" + std::to_string(100 + i) : "new" + std::to_string(i));
    }
    auto entries = history();
    // Two older entries and nine newer ones make eleven saves, one above the cap, so exactly one
    // entry has to go.
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(Entries(entries.begin(), entries.begin() + 9), newest);  // the second oldest is tenth
  }
}

TEST_F(SearchHistoryTest, DeletingFindsTheEntryByKeywordThenByGame) {
  db->saveSearchHistoryWith(keyword("金币"));
  db->saveSearchHistoryWith(game("7", "梦幻"));
  db->saveSearchHistoryWith(keyword("装备"));
  struct Case {
    std::shared_ptr<SearchDataModel> entry;
    Entries left;
  };
  // The cases run against the same history, so each expected list builds on the deletes before it.
  // The last one carries another name than the stored game and still matches, by its id.
  const Case cases[] = {
      {std::make_shared<SearchDataModel>(), {"装备", "#7", "金币"}},  // neither: nothing goes
      {keyword("金币"), {"装备", "#7"}},
      {game("7", "whatever"), {"装备"}},
  };
  for (const auto& c : cases) {
    int successes = 0;
    db->deleteSearchHistoryWithModel(
        c.entry, [&] { ++successes; }, [] { ADD_FAILURE(); });
    // Success is reported once in each case, also when the entry matches nothing and the history
    // stays as it was.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(history(), c.left);
  }
  db->clearSearchHistoryDB();
  EXPECT_TRUE(history().empty());
}

}  // namespace

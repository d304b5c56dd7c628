/*
 * Checks the search criteria held in SearchDataModel, where setting one value often changes
 * another. An item count becomes a page number, the kind of goods sets the sort kind, the keyword
 * is shown in an attached text field, and the game id decides whether facets are asked for.
 * Filling by key must have the same side effects as calling the setters. The last test copies a
 * browse selection into the criteria and relies on those same rules.
 */
#include "catalogue/records/DataGameListModel.h"
#include "platform/core/Json.h"
#include "platform/ui/TextField.h"
#include "search/records/SearchDataModel.h"
#include "support/AppTest.h"

namespace {

using platform::Json;
using platform::Value;
using vorn::SearchDataModel;

class SearchCriteriaTest : public vorn::test::AppTest {};

TEST_F(SearchCriteriaTest, OffsetTakesACountAndStoresThePage) {
  struct Case {
    long long limit;
    long long count;
    long long page;
  };
  // Below one full page the next page is 1; from there it is the count divided by the limit,
  // rounded up, plus one. With a limit of 15, a count of 20 gives 2 + 1 = 3 and 31 gives 3 + 1 =
  // 4. A limit of 0 gives page 1 instead of a division by zero.
  const Case cases[] = {{15, 1, 1},  {15, 0, 1},  {15, 14, 1}, {15, 15, 2}, {15, 20, 3}, {15, 29, 3},
                        {15, 30, 3}, {15, 31, 4}, {0, 30, 1},  {10, 10, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.count));
    SearchDataModel model;
    model.limit = c.limit;
    model.setOffset(c.count);
    EXPECT_EQ(model.offset, c.page);
  }
}

TEST_F(SearchCriteriaTest, KindOfGoodsDerivesTheSortKind) {
  struct Case {
    Value kind;
    Value sortDSType;
  };
  // Nil is treated like kind 0, and the text 1 like the number 1. Kinds 5 and 11 have no sort kind
  // and must reset it to nil.
  const Case cases[] = {{0, 4}, {1, 1}, {2, 2}, {14, 0}, {Value(), 4}, {"1", 1}, {5, Value()}, {11, Value()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.description());
    SearchDataModel model;
    // A value that no case expects, so a setter that left the old sort kind in place would be
    // noticed.
    model.sortDSType = 99;
    model.setBasicType(c.kind);
    EXPECT_EQ(model.BasicType, c.kind);
    EXPECT_EQ(model.sortDSType, c.sortDSType);
  }
  // Filling by key goes through the setter.
  SearchDataModel model;
  model.setValuesForKeysWithDictionary(Json{{"BasicType", 2}});
  EXPECT_EQ(model.sortDSType.intValue(), 2);
}

TEST_F(SearchCriteriaTest, KeywordShowsInTheAttachedSearchField) {
  SearchDataModel model;
  model.setKeyword("极品");  // no field attached: only stored
  EXPECT_EQ(model.keyword.stringValue(), "极品");

  model.searchField = std::make_shared<ui::TextField>();
  model.setKeyword("金币");
  EXPECT_EQ(model.searchField->text(), "金币");
  model.setValuesForKeysWithDictionary(Json{{"keyword", "装备"}});
  EXPECT_EQ(model.searchField->text(), "装备");
  // A nil keyword also empties the field, so no old text stays on show.
  model.setKeyword(Value());
  EXPECT_TRUE(model.keyword.isNil());
  EXPECT_EQ(model.searchField->text(), "");
}

TEST_F(SearchCriteriaTest, FacetsAreAskedForOnlyWithoutAGame) {
  SearchDataModel model;
  EXPECT_EQ(model.facetSize(), 30);
  model.setFacetSize(5);  // kept but never read back
  EXPECT_EQ(model.facetSize(), 30);
  model.GameId = "106";
  EXPECT_EQ(model.facetSize(), 0);
  model.GameId = 106;
  EXPECT_EQ(model.facetSize(), 0);
  // An empty id chooses no game, so the games are still offered as facets.
  model.GameId = "";
  EXPECT_EQ(model.facetSize(), 30);
  model.GameId = Value::null();
  EXPECT_EQ(model.facetSize(), 30);
}

TEST_F(SearchCriteriaTest, BrowseSelectionBecomesCriteria) {
  auto selection = std::make_shared<vorn::DataGameListModel>();
  selection->gm = "106";
  selection->gameName = "九霄云梦录";
  selection->ga = "10601";
  selection->areaName = "一区";
  selection->gs = "1060101";
  selection->serverName = "紫霞";
  selection->raceid = "7";
  selection->campName = "天道";
  selection->basictype = 1;
  selection->cate = "21|22";
  selection->keyword = "not copied";
  auto area = std::make_shared<vorn::DataGameAreaModel>();
  area->Id = "10601";
  selection->areaArray.push_back(area);

  SearchDataModel model;
  model.configSarchModelWithListModel(selection);
  EXPECT_EQ(model.GameId.stringValue(), "106");
  EXPECT_EQ(model.GameName.stringValue(), "九霄云梦录");
  EXPECT_EQ(model.GameAreaId.stringValue(), "10601");
  EXPECT_EQ(model.GameAreaName.stringValue(), "一区");
  EXPECT_EQ(model.GameServerId.stringValue(), "1060101");
  EXPECT_EQ(model.GameServerName.stringValue(), "紫霞");
  EXPECT_EQ(model.GameCampId.stringValue(), "7");
  EXPECT_EQ(model.GameCampName.stringValue(), "天道");
  EXPECT_EQ(model.BasicType.intValue(), 1);
  EXPECT_EQ(model.sortDSType.intValue(), 1);
  EXPECT_EQ(model.cate.stringValue(), "21|22");
  EXPECT_TRUE(model.keyword.isNil());
  ASSERT_EQ(model.areaArr.size(), 1u);
  // The entries are shared with the selection, not cloned: this compares pointers.
  EXPECT_EQ(model.areaArr[0], area);
  EXPECT_TRUE(model.serverArr.empty());

  // A null selection leaves the earlier criteria as they were instead of clearing them.
  model.configSarchModelWithListModel(nullptr);  // nothing to copy
  EXPECT_EQ(model.GameId.stringValue(), "106");
}

}  // namespace

/*
 * Checks how the catalogue records take in server dictionaries and give them back. The tests fill
 * records key by key, from a whole dictionary or by direct assignment, then read the members or
 * the exported dictionary or JSON text. Most of the weight is on DataGameListModel, whose page is
 * worked out from a row count and its page size, so the page size has to be in place before the
 * page is set. No test here sends a request.
 */
#include "catalogue/records/CategoryModel.h"
#include "catalogue/records/DataCategoryCateModel.h"
#include "catalogue/records/DataCategorySubCateModel.h"
#include "catalogue/records/DataGameAreaModel.h"
#include "catalogue/records/DataGameListModel.h"
#include "catalogue/records/jueseDataModel.h"
#include "platform/core/Json.h"
#include "support/AppTest.h"

namespace {

using platform::Json;
using platform::Value;
using vorn::DataGameAreaModel;
using vorn::DataGameListModel;

class CatalogueRecordsTest : public vorn::test::AppTest {};

TEST_F(CatalogueRecordsTest, PageCountsTheRowsAlreadyShown) {
  struct Case {
    Value ps;
    // The argument of setPage is a number of rows, not a page number; the page kept is the one to
    // ask for next.
    long long rows;
    long long page;
  };
  // Fewer rows than one page give page 1; from a full page on it is the rows divided by ps,
  // rounded up, plus one. With ps 15, 5 rows give 1, 15 give 1 + 1 = 2, and 20 or 29 give 2 + 1 =
  // 3. The last case has ps as text, which counts like the number.
  const Case cases[] = {
      {15, 1, 1},  {15, 15, 2}, {15, 30, 3}, {15, 20, 3}, {15, 5, 1}, {15, 31, 4}, {15, 0, 1}, {15, 29, 3},
      // Without a page size only the first page is ever asked for.
      {Value(), 1, 1}, {Value(), 30, 1}, {0, 45, 1}, {"15", 16, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ps.description() + " " + std::to_string(c.rows));
    DataGameListModel model;
    model.ps = c.ps;
    model.setPage(c.rows);
    EXPECT_EQ(model.page.intValue(), c.page);
  }
  // Filling by key goes through the same rule.
  DataGameListModel model;
  // ps goes first: the page is computed when its key is set, and without a page size 31 rows would
  // give page 1 instead of 4.
  model.setValueForKey(Json(15), "ps");
  model.setValueForKey(Json(31), "page");
  EXPECT_EQ(model.page.intValue(), 4);
}

TEST_F(CatalogueRecordsTest, RecordsKeepOnlyTheirDeclaredKeysAsSent) {
  DataGameListModel selection;
  selection.setValuesForKeysWithDictionary(Json{{"gm", 101},
                                                {"gameName", "九霄云梦录"},
                                                {"ga", "1001"},
                                                {"cate", "11|12"},
                                                {"basictype", 14},
                                                {"isSearch", true},
                                                {"unknown", "x"},
                                                {"areaArray", Json::array({{{"Id", "1001"}, {"Name", "一区"}}, 7})}});
  // A number sent stays a number and is not turned into text.
  EXPECT_TRUE(selection.gm.isNumber());
  EXPECT_EQ(selection.gm.intValue(), 101);
  EXPECT_EQ(selection.gameName.stringValue(), "九霄云梦录");
  EXPECT_EQ(selection.cate.stringValue(), "11|12");
  EXPECT_TRUE(selection.isSearch);
  // Undeclared keys are looked for in the exported dictionary, since the record has no member to
  // read for them.
  EXPECT_FALSE(selection.dictionaryValue().json().contains("unknown"));
  ASSERT_EQ(selection.areaArray.size(), 1u);  // the entry that is no dictionary is skipped
  EXPECT_EQ(selection.areaArray[0]->Name.stringValue(), "一区");

  vorn::DataCategoryCateModel category;
  category.setValuesForKeysWithDictionary(Json{{"Id", 11}, {"Name", "装备"}, {"BasicType", 0}, {"SubCategories", Json::array()}});
  EXPECT_EQ(category.Id.intValue(), 11);
  EXPECT_EQ(category.BasicType.intValue(), 0);
  // A sent 0 is a real value, so its type is checked along with the number.
  EXPECT_TRUE(category.BasicType.isNumber());
  EXPECT_FALSE(category.dictionaryValue().json().contains("SubCategories"));

  vorn::DataCategorySubCateModel sub;
  sub.setValuesForKeysWithDictionary(Json{{"Id", 5}, {"Name", "武器"}, {"GameId", 101}, {"Extra", 1}});
  EXPECT_EQ(sub.Name.stringValue(), "武器");
  EXPECT_EQ(sub.GameId.intValue(), 101);

  DataGameAreaModel area;
  area.setValuesForKeysWithDictionary(Json{{"Id", "1001"}, {"Name", "一区"}, {"GameId", 101}});
  EXPECT_EQ(area.Id.stringValue(), "1001");
  // The dictionary has no section, so the member keeps its initial 0.
  EXPECT_EQ(area.section, 0);
  EXPECT_FALSE(area.dictionaryValue().json().contains("GameId"));

  vorn::jueseDataModel role;
  role.setValuesForKeysWithDictionary(Json{{"Rolesname", "剑客"}, {"Gameid", "101"}});
  EXPECT_EQ(role.Rolesname.stringValue(), "剑客");

  vorn::CategoryModel heading;
  heading.setValuesForKeysWithDictionary(Json{{"title", "游戏"}, {"setype", 202}, {"type", 101}});
  EXPECT_EQ(heading.setype.intValue(), vorn::CategoryModel::kStateCurrent);
  EXPECT_EQ(heading.type.intValue(), vorn::CategoryModel::kTypeGame);
}

TEST_F(CatalogueRecordsTest, SelectionSurvivesItsStoredDictionary) {
  DataGameListModel selection;
  selection.gm = "101";
  selection.gameName = "九霄云梦录";
  selection.ps = 15;
  selection.setPage(16);
  auto area = std::make_shared<DataGameAreaModel>();
  area->Id = "1001";
  area->Name = "一区";
  selection.areaArray.push_back(area);

  auto copy = vorn::JsonRecord::modelWithJsonText<DataGameListModel>(selection.exportJsonText());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gm.stringValue(), "101");
  EXPECT_EQ(copy->gameName.stringValue(), "九霄云梦录");
  ASSERT_EQ(copy->areaArray.size(), 1u);
  EXPECT_EQ(copy->areaArray[0]->Name.stringValue(), "一区");
  // Members that were not set before the export come back empty or nil.
  EXPECT_TRUE(copy->serverArray.empty());
  EXPECT_TRUE(copy->ga.isNil());
}

}  // namespace

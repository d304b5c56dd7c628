#include <set>

#include "FiltersTest.h"
#include "platform/drive/Driver.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

class SortPageTest : public FiltersTest {
 protected:
  static std::vector<std::string> titles(const SearchOrderDetail1View& page) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < page.dataArr.count(); ++i) out.push_back(page.dataArr[i]["title"].stringValue());
    return out;
  }
  static std::vector<std::string> sorts(const SearchOrderDetail1View& page) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < page.dataArr.count(); ++i) out.push_back(page.dataArr[i]["sort"].stringValue());
    return out;
  }
  // The rows that show a check mark, by the cells the table shows.
  static std::vector<long> checked(SearchOrderDetail1View& page) {
    std::vector<long> rows;
    auto table = page.tableView.lock();
    for (const auto& path : table->indexPathsForVisibleRows()) {
      auto cell = table->cellForRowAtIndexPath(path);
      if (cell->accessoryType() == ui::TableViewCellAccessoryType::Checkmark) {
        rows.push_back(path.row);
        EXPECT_EQ(cell->textLabel()->textColor(), ui::Color::rgb255(255, 102, 0));
      } else {
        EXPECT_EQ(cell->textLabel()->textColor(), ui::Color::rgb255(106, 106, 106));
      }
    }
    return rows;
  }
};

TEST_F(SortPageTest, OptionsFollowTheKindOfGoods) {
  auto host = show<SearchHost>();
  auto& page = *host->panel->view1;
  struct Case {
    long long kind;
    const char* listedAs;
  };
  for (const Case& c : {Case{0, "0"}, Case{1, "1"}, Case{2, "2"}, Case{14, "14"}, Case{5, "0"}, Case{-3, "0"}}) {
    SCOPED_TRACE(c.kind);
    SearchOrderDetail1View reference;
    reference.setDataArrWithBasicType(std::stoll(c.listedAs));
    page.setGoodType(c.kind);
    EXPECT_EQ(sorts(page), sorts(reference));
    EXPECT_FALSE(page.dataArr.count() == 0);
    EXPECT_EQ(page.getSize().height, 48.0 * static_cast<double>(page.dataArr.count()));
  }
  // Every code of the search criteria is offered somewhere.
  SearchOrderDetail1View all;
  std::set<long long> codes;
  for (long long kind : {0, 1, 2, 14}) {
    all.setDataArrWithBasicType(kind);
    for (std::size_t i = 0; i < all.dataArr.count(); ++i) {
      const Value code = all.searchSeletedSortWithDict(all.dataArr[i]);
      if (!code.isNil()) codes.insert(code.intValue());
    }
  }
  EXPECT_EQ(codes, (std::set<long long>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SortPageTest, SortTextsToCodes) {
  SearchOrderDetail1View page;
  struct Case {
    const char* sort;
    int code;  // 0: none
  };
  for (const Case& c : {Case{"UnitPrice_asc", 1}, Case{"UnitPrice_desc", 2}, Case{"SellerGrade_desc", 3},
                        Case{"oneunitprice_desc", 4}, Case{"oneunitprice_asc", 5}, Case{"IsQualified_desc", 6},
                        Case{"unitprice_asc", 0}, Case{"", 0}, Case{"Default", 0}}) {
    SCOPED_TRACE(c.sort);
    const Value code = page.searchSeletedSortWithDict(Json{{"title", "x"}, {"sort", c.sort}});
    if (c.code == 0) {
      EXPECT_TRUE(code.isNil());
    } else {
      EXPECT_EQ(code.intValue(), c.code);
    }
  }
  EXPECT_TRUE(page.searchSeletedSortWithDict(Json{{"sort", 1}}).isNil());
  EXPECT_TRUE(page.searchSeletedSortWithDict(Json::object()).isNil());
}

TEST_F(SortPageTest, AllKindsWithoutASortTakeTheFirstOption) {
  auto host = show<SearchHost>();
  host->criteria->setBasicType(14);
  host->criteria->sort = Value();
  host->panel->setGoodType(14);
  auto& page = *host->panel->view1;
  EXPECT_EQ(host->sortLabel->text(), page.dataArr[0]["title"].stringValue());
  EXPECT_EQ(host->criteria->sort, page.searchSeletedSortWithDict(page.dataArr[0]));
  // Closed, the page marks nothing yet; open, the first row carries the mark.
  EXPECT_FALSE(page.markedRow());
  ASSERT_TRUE(host->tabs[1]->tap());
  finishAnimations(clock());  // the page opens or closes over 0.25 s
  EXPECT_EQ(checked(page), (std::vector<long>{0}));
}

TEST_F(SortPageTest, TheOptionInForceIsMarkedWhenThePageOpens) {
  auto host = show<SearchHost>();
  auto& page = *host->panel->view1;
  host->criteria->setBasicType(0);
  host->criteria->sort = 2;  // "UnitPrice_desc", third in the list of kind 0
  ASSERT_EQ(sorts(page)[2], "UnitPrice_desc");
  ASSERT_TRUE(host->tabs[1]->tap());
  finishAnimations(clock());  // the page opens or closes over 0.25 s
  EXPECT_EQ(checked(page), (std::vector<long>{2}));
  EXPECT_EQ(host->criteria->sort.intValue(), 2);
  EXPECT_EQ(host->sortLabel->text(), titles(page)[2]);
  EXPECT_NE(shown().find("\"" + titles(page)[2] + "\" ✓"), std::string::npos) << shown();

  // A code the list lacks gives way to the first option.
  ASSERT_TRUE(host->tabs[1]->tap());
  finishAnimations(clock());  // the page opens or closes over 0.25 s
  host->criteria->sort = 4;  // "oneunitprice_desc" is offered for game gold only
  ASSERT_TRUE(host->tabs[1]->tap());
  finishAnimations(clock());  // the page opens or closes over 0.25 s
  EXPECT_EQ(checked(page), (std::vector<long>{0}));
  EXPECT_EQ(host->criteria->sort, page.searchSeletedSortWithDict(page.dataArr[0]));
  EXPECT_EQ(host->sortLabel->text(), titles(page)[0]);
}

TEST_F(SortPageTest, TappingAnOptionSortsTheSearchAndClosesThePanel) {
  auto host = show<SearchHost>();
  auto& page = *host->panel->view1;
  host->criteria->setKeyword("极品");
  ASSERT_TRUE(host->tabs[1]->tap());
  finishAnimations(clock());  // the page opens or closes over 0.25 s
  const auto options = titles(page);
  ASSERT_EQ(sorts(page)[1], "UnitPrice_asc");

  std::string error;
  ASSERT_TRUE(ui::Driver::selectRow("", 0, 1)) << error;
  EXPECT_EQ(host->criteria->sort.intValue(), 1);
  EXPECT_EQ(host->sortLabel->text(), options[1]);
  EXPECT_EQ(page.markedRow(), std::optional<std::size_t>(1));
  ASSERT_EQ(host->calls.size(), 2u);
  EXPECT_EQ(host->calls[0].name, "close");
  EXPECT_EQ(host->calls[1].name, "reload");
  EXPECT_FALSE(host->tabs[1]->isSelected());
  const Json sent = body(*host->criteria);
  EXPECT_EQ(sent["sortTermList"], Json::parse(R"([{"id": 0, "name": "unitprice", "value": "asc"}])"));

  // The default option has no code: the search sends no sort term.
  finishAnimations(clock());  // the panel closes first
  ASSERT_TRUE(host->tabs[1]->tap());
  finishAnimations(clock());  // the page opens or closes over 0.25 s
  ASSERT_EQ(sorts(page)[0], "");
  ASSERT_TRUE(ui::Driver::selectRow("", 0, 0));
  EXPECT_TRUE(host->criteria->sort.isNil());
  EXPECT_EQ(host->sortLabel->text(), options[0]);
  EXPECT_EQ(body(*host->criteria)["sortTermList"], Json::array());
}

}  // namespace
}  // namespace vorn::test

/*
 * Checks the goods list's panel, with its sort page on the left and its sift page on the right,
 * against a simulated marketplace. A test fills the host's record, hands it over with giveRecord,
 * taps buttons and chips, then looks at the record, the host's logged calls, the requests received
 * and the analytics events. The panel and the test share one record object, so a confirmed choice
 * shows up in host->record. The record has to be filled before giveRecord, because the handover
 * decides whether sub-categories are requested.
 */
#include "FiltersTest.h"
#include "platform/drive/Driver.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

class GoodsPanelTest : public FiltersTest {
 protected:
  std::shared_ptr<GoodsHost> host;
  CommoditySiftView& panel() { return *host->panel; }
  SearchOrderDetail3View& siftPage() { return *host->panel->rightView; }

  void SetUp() override {
    FiltersTest::SetUp();
    host = show<GoodsHost>();
  }
  // The goods list hands over its record and hides the panel, as it does at set-up.
  void giveRecord() {
    // Taking the record may start the sub-category request, so the helper waits for its end. The
    // sift page's third row depends on that reply.
    panel().setModel(host->record);
    panel().setDelegate(host);
    panel().setHidden(true);
    ASSERT_TRUE(runUntil([&] { return !panel().isLoadingSubCategories(); }));
    runPending();
  }
  // The same call opens a closed page and closes an open one. The flip is run to its end because
  // the host ignores taps while the panel animates, and the next tap would be lost.
  void tapButton(long tag) {
    auto button = tag == CommoditySiftView::kSortTag ? host->buttons[0] : host->buttons[1];
    std::string error;
    ASSERT_TRUE(button->tap(&error)) << error;
    runPending();
    finishAnimations(clock());  // the page flips in (or out)
  }
  // Needs the sift page to be loaded, as its button is used directly. The tap closes the panel and
  // asks the host to refresh.
  void confirm() {
    std::string error;
    ASSERT_TRUE(siftPage().confirmBtn.lock()->tap(&error)) << error;
    runPending();
    finishAnimations(clock());
  }
};

TEST_F(GoodsPanelTest, GameGoldAsksForNoSubCategories) {
  host->record->basictype = 1;
  // A category is present, so it is kind 1 that keeps the request from being made.
  host->record->cate = "5002";
  giveRecord();
  EXPECT_TRUE(received(kSubCategoriesMethod).empty());
  // A separate page given the same kind supplies the expected options, so the test does not repeat
  // the list.
  SearchOrderDetail1View gold;
  gold.setDataArrWithBasicType(1);
  EXPECT_EQ(panel().leftView->dataArr, gold.dataArr);
  tapButton(CommoditySiftView::kSiftTag);
  EXPECT_EQ(rowTitles(siftPage()), (std::vector<std::string>{"价格区间", "服务保障"}));
}

// Sub-categories are asked for only with a category: the method's one parameter is "BizCate",
// and the marketplace refuses a request without it.
TEST_F(GoodsPanelTest, EquipmentWithoutACategoryAsksForNoSubCategories) {
  struct Case {
    const char* what;
    Value cate;
  };
  const Case kCases[] = {{"none", Value()}, {"null", Value(Json(nullptr))}, {"empty", Value("")}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The rounds share one marketplace; clearing its log makes the check below speak for this
    // round alone.
    marketplace->clearRequestLog();
    host->record->basictype = 0;
    host->record->cate = c.cate;
    giveRecord();
    EXPECT_TRUE(received(kSubCategoriesMethod).empty());
    tapButton(CommoditySiftView::kSiftTag);
    EXPECT_EQ(rowTitles(siftPage()).size(), 2u) << "the bundle rows only";
    panel().closeCurrentSiftView();
    runPending();
  }
}

TEST_F(GoodsPanelTest, ARecordWithoutAKindIsTreatedAsEquipment) {
  // basictype stays unset, and the outcome has to match that of kind 0: one request, the equipment
  // sort options and a third sift row.
  host->record->cate = "5001";
  giveRecord();
  ASSERT_EQ(received(kSubCategoriesMethod).size(), 1u);
  EXPECT_EQ(received(kSubCategoriesMethod)[0], Json({{"BizCate", "5001"}}));
  SearchOrderDetail1View equipment;
  equipment.setDataArrWithBasicType(0);
  EXPECT_EQ(panel().leftView->dataArr, equipment.dataArr);
  EXPECT_EQ(panel().subCateDict["title"].stringValue(), "装备分类");
  EXPECT_EQ(panel().subCateDict["itemCount"].intValue(), 3);

  tapButton(CommoditySiftView::kSiftTag);
  EXPECT_EQ(rowTitles(siftPage()), (std::vector<std::string>{"价格区间", "服务保障", "装备分类"}));
  // Opening again does not add it twice.
  tapButton(CommoditySiftView::kSiftTag);
  // The tap before this one closed the page, as its button was still selected. This one opens it
  // again, and the count would reach 4 if the row were added anew.
  tapButton(CommoditySiftView::kSiftTag);
  EXPECT_EQ(siftPage().dataArr.size(), 3u);
}

TEST_F(GoodsPanelTest, AFailedSubCategoryRequestLeavesTheBundleRows) {
  sim::Fault fault;
  fault.httpStatus = 500;
  marketplace->setFault(kSubCategoriesMethod, fault);
  host->record->basictype = 0;
  host->record->cate = "5001";
  // The loading flag has to drop after a failure too, or the wait inside giveRecord would fail.
  giveRecord();
  EXPECT_TRUE(panel().subCateDict.isNil());
  tapButton(CommoditySiftView::kSiftTag);
  EXPECT_EQ(siftPage().dataArr.size(), 2u);
}

TEST_F(GoodsPanelTest, PagesOpenFlippingFromTheTopAndCloseFlippingFromTheBottom) {
  host->record->basictype = 1;
  giveRecord();
  // Tapped directly because tapButton would run the flip to its end, and the checks below look at
  // the panel in mid-flip.
  ASSERT_TRUE(host->buttons[0]->tap());
  EXPECT_TRUE(panel().isAnimating);
  EXPECT_FALSE(panel().isHidden());
  // UIKit uses 0x600000 for a flip from the top and 0x700000, expected on the close below, for one
  // from the bottom.
  EXPECT_EQ(ui::Animations::log().back().options, 0x600000u);
  EXPECT_DOUBLE_EQ(ui::Animations::log().back().duration, 0.25);
  EXPECT_EQ(panel().leftView->frame(), ui::Rect(0, 0, 320, 48 * panel().leftView->dataArr.count()));
  runPending();
  EXPECT_TRUE(panel().isAnimating) << "for the flip's 0.25 s";
  // Only moving the clock ends the flip; running the pending work above left it under way.
  clock().advance(0.25);
  EXPECT_FALSE(panel().isAnimating);

  tapButton(CommoditySiftView::kSiftTag);
  // The sort page collapses when the sift page takes over, which fills the panel: 568 - 104 = 464
  // high.
  EXPECT_DOUBLE_EQ(panel().leftView->frame().height(), 0);
  EXPECT_EQ(siftPage().frame(), ui::Rect(0, 0, 320, 568 - 104));

  ASSERT_TRUE(host->buttons[1]->tap());
  EXPECT_EQ(ui::Animations::log().back().options, 0x700000u);
  EXPECT_DOUBLE_EQ(panel().alpha(), 0);
  clock().advance(0.25);
  EXPECT_FALSE(panel().isAnimating);
  // Closing takes the alpha to 0 but does not set hidden, so isHidden() cannot tell whether a page
  // is open.
  EXPECT_FALSE(panel().isHidden());

  // The cover, lightly dimmed, closes the open page through the owner.
  tapButton(CommoditySiftView::kSortTag);
  EXPECT_DOUBLE_EQ(panel().coverView()->alpha(), 0.1);
  ASSERT_TRUE(panel().coverView()->tapAt({160, 400}));
  // A close by the cover applies nothing, so no refresh follows.
  EXPECT_EQ(host->calls, (std::vector<std::string>{"close"}));
  EXPECT_FALSE(host->buttons[0]->isSelected());
}

TEST_F(GoodsPanelTest, TheRecordPreSelectsChips) {
  host->record->basictype = 0;
  host->record->cate = "5001";
  host->record->lp = "100";
  host->record->hp = "200";
  host->record->Flag = "ah";
  host->record->Retrieveico = "1";
  host->record->subcate = "7";
  host->record->subCateIndex = 102;
  giveRecord();
  tapButton(CommoditySiftView::kSiftTag);
  EXPECT_EQ(chosen(siftPage(), 0), (std::vector<long>{102}));
  // Two sources feed this row: the two letters of Flag choose a chip each, and Retrieveico chooses
  // the third.
  EXPECT_EQ(chosen(siftPage(), 1), (std::vector<long>{101, 102, 103}));
  // subCateIndex holds the chip's tag, not its position: 102 is the third chip.
  EXPECT_EQ(chosen(siftPage(), 2), (std::vector<long>{102}));
  EXPECT_EQ(panel().lp.stringValue(), "100");
  EXPECT_EQ(panel().Flag.stringValue(), "ah");
  EXPECT_EQ(panel().subCate.stringValue(), "7");
  EXPECT_EQ(panel().subCateIndex.intValue(), 102);
}

TEST_F(GoodsPanelTest, ChipsAndConfirmFillTheRecord) {
  host->record->basictype = 0;
  host->record->cate = "5001";
  host->record->sort = "UnitPrice_desc";
  giveRecord();
  tapButton(CommoditySiftView::kSiftTag);
  tapChip(siftPage(), 0, 4);
  tapChip(siftPage(), 1, 0);
  tapChip(siftPage(), 1, 4);
  // Chip 4 was tapped before chip 2, yet Flag comes out as "af": the letters follow the order of
  // the chips, not that of the taps.
  tapChip(siftPage(), 1, 2);
  tapChip(siftPage(), 2, 1);
  const std::string subId = siftPage().dataArr[2]->chipAt(1)["subCateId"].stringValue();
  confirm();
  // A reference, so the checks after the second confirm read the record's new values.
  const auto& record = *host->record;
  EXPECT_EQ(record.lp.stringValue(), "500");
  // The last price chip has no upper bound: it stores "500" as the lower price and leaves the
  // upper one nil.
  EXPECT_TRUE(record.hp.isNil());
  EXPECT_EQ(record.Nakedico.stringValue(), "1");
  EXPECT_TRUE(record.Retrieveico.isNil());
  EXPECT_EQ(record.Flag.stringValue(), "af");
  EXPECT_EQ(record.subcate.stringValue(), subId);
  EXPECT_EQ(record.subCateIndex.intValue(), 101);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"close", "refresh"}));
  EXPECT_EQ(events(), (std::vector<std::string>{"kUMSiftSureClick"}));

  // Reset and confirm: every sift field goes, the sort stays.
  host->calls.clear();
  tapButton(CommoditySiftView::kSiftTag);
  // The way back works as well: a lower price of 500 without an upper one is matched to chip 4,
  // tag 104.
  EXPECT_EQ(chosen(siftPage(), 0), (std::vector<long>{104}));
  auto reset = std::dynamic_pointer_cast<ui::Button>(siftPage().resetView()->find("resetButton"));
  ASSERT_TRUE(reset->tap());
  EXPECT_TRUE(chosen(siftPage(), 2).empty());
  confirm();
  for (const Value* field : {&record.lp, &record.hp, &record.Flag, &record.Nakedico, &record.Retrieveico,
                             &record.subcate, &record.subCateIndex})
    EXPECT_TRUE(field->isNil()) << field->description();
  EXPECT_EQ(record.sort.stringValue(), "UnitPrice_desc");
  EXPECT_EQ(host->calls, (std::vector<std::string>{"close", "refresh"}));
}

TEST_F(GoodsPanelTest, TappingASortOptionStoresItsTextAndShowsItsTitle) {
  host->record->basictype = 2;
  giveRecord();
  tapButton(CommoditySiftView::kSortTag);
  const auto& options = panel().leftView->dataArr;
  // Makes sure that row 1 is the option expected before it is tapped.
  ASSERT_EQ(options[1]["sort"].stringValue(), "UnitPrice_asc");
  ASSERT_TRUE(ui::Driver::selectRow("", 0, 1));
  EXPECT_EQ(host->record->sort.stringValue(), "UnitPrice_asc");
  EXPECT_EQ(host->sortLabel->text(), options[1]["title"].stringValue());
  EXPECT_EQ(host->calls, (std::vector<std::string>{"close", "refresh"}));
  // The event's id is the sort text itself.
  EXPECT_EQ(events(), (std::vector<std::string>{"UnitPrice_asc"}));
  EXPECT_FALSE(host->buttons[0]->isSelected());
  EXPECT_EQ(panel().leftView->markedRow(), std::optional<std::size_t>(1));
}

TEST_F(GoodsPanelTest, TheRecordsSortIsMarkedAndAppliedWhenAllRowsShow) {
  host->record->basictype = 1;
  host->record->sort = "oneunitprice_asc";
  giveRecord();
  auto& page = *panel().leftView;
  ASSERT_EQ(page.dataArr[1]["sort"].stringValue(), "oneunitprice_asc");
  // Closed, nothing is applied.
  EXPECT_TRUE(host->calls.empty());
  tapButton(CommoditySiftView::kSortTag);
  // With every row on screen the option in force is applied as if tapped.
  page.setGoodType(1);
  // No row was tapped here, yet the result is the same as for a tap: mark, stored sort, label,
  // close and refresh.
  EXPECT_EQ(page.markedRow(), std::optional<std::size_t>(1));
  EXPECT_EQ(host->record->sort.stringValue(), "oneunitprice_asc");
  EXPECT_EQ(host->sortLabel->text(), page.dataArr[1]["title"].stringValue());
  EXPECT_EQ(host->calls, (std::vector<std::string>{"close", "refresh"}));
}

TEST_F(GoodsPanelTest, AChoiceLeftUnconfirmedIsNotAppliedLater) {
  host->record->basictype = 1;
  host->record->hp = "30";
  giveRecord();
  tapButton(CommoditySiftView::kSiftTag);
  tapChip(siftPage(), 0, 2);
  tapChip(siftPage(), 1, 3);
  // Closed without confirming, then opened again: the page shows what the record holds, and a
  // confirm applies only that.
  tapButton(CommoditySiftView::kSiftTag);
  tapButton(CommoditySiftView::kSiftTag);
  // An upper price of 30 with no lower one fits no chip, so the row shows nothing chosen. The
  // confirm below still has to keep the 30 rather than clear it.
  EXPECT_TRUE(chosen(siftPage(), 0).empty());
  EXPECT_TRUE(chosen(siftPage(), 1).empty());
  confirm();
  EXPECT_TRUE(host->record->lp.isNil());
  EXPECT_EQ(host->record->hp.stringValue(), "30");
  EXPECT_TRUE(host->record->Flag.isNil());
}

TEST_F(GoodsPanelTest, LeavingTheGoodsListClearsTheSiftFieldsAndTheSort) {
  host->record->basictype = 1;
  host->record->lp = "50";
  host->record->Flag = "h";
  host->record->sort = "UnitPrice_asc";
  giveRecord();
  // Unlike reset and confirm, which keep the sort, this call drops it with the sift fields, and it
  // works with no page open.
  panel().clearSiftInfo();
  EXPECT_TRUE(host->record->lp.isNil());
  EXPECT_TRUE(host->record->Flag.isNil());
  EXPECT_TRUE(host->record->sort.isNil());
}

}  // namespace
}  // namespace vorn::test

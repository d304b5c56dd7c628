/*
 * Checks the search result list's panel from a tap on a tab to the request body the criteria
 * produce. Choices on the sift page gather in the panel; confirm closes the page, writes them to
 * the criteria shared with the host, and asks for a reload. Opening the page goes the other way
 * and selects chips from the criteria. With a game set, opening also requests its categories, and
 * choosing one requests its sub-categories, so tests wait for the replies before they touch the
 * rows these add.
 */
#include "FiltersTest.h"
#include "platform/drive/Driver.h"
#include "search/NetSearchModel.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

class SearchPanelTest : public FiltersTest {
 protected:
  std::shared_ptr<SearchHost> host;
  SearchOrderView& panel() { return *host->panel; }
  SearchOrderDetail3View& siftPage() { return *host->panel->view3; }

  void SetUp() override {
    FiltersTest::SetUp();
    // The base set-up comes first because it registers the nibs, and showing the host builds the
    // panel.
    host = show<SearchHost>();
  }
  // Taps a tab of the host's bar and lets the animation end.
  void tapTab(long index) {
    // A toggle: tapping the tab of the open page closes it. Tests count on this, so a helper that
    // opens must start from a closed page.
    std::string error;
    ASSERT_TRUE(host->tabs[static_cast<std::size_t>(index)]->tap(&error)) << error;
    // Until the animation ends the host drops taps on its tabs, so a second tapTab would do
    // nothing.
    finishAnimations(clock());
  }
  // Opens the sift page and waits for the panel's requests to be answered.
  void openSiftPage() {
    tapTab(2);
    // The count covers the panel's category and sub-category requests, and is 0 straight away when
    // opening asked for nothing.
    ASSERT_TRUE(runUntil([&] { return panel().requestsUnderWay() == 0; }));
    runPending();
  }
  void waitForReplies() {
    // The same wait without the tap, for requests that a chip has started.
    ASSERT_TRUE(runUntil([&] { return panel().requestsUnderWay() == 0; }));
    runPending();
  }
  // Closes the page too, so the next tapTab(2) opens it again.
  void confirm() {
    auto button = siftPage().confirmBtn.lock();
    ASSERT_NE(button, nullptr);
    std::string error;
    ASSERT_TRUE(button->tap(&error)) << error;
    finishAnimations(clock());  // the page closes
  }
  std::vector<Json> categoryRequests() { return received(kCategoriesMethod); }
  std::vector<Json> subCategoryRequests() { return received(kSubCategoriesMethod); }
  std::vector<std::string> chipTitles(long row) {
    std::vector<std::string> out;
    // at() throws for a row that is not there, which fails the test instead of reading past the
    // end.
    const auto& model = *siftPage().dataArr.at(static_cast<std::size_t>(row));
    for (std::size_t i = 0; i < model.chipCount(); ++i) out.push_back(model.chipAt(i)["title"].stringValue());
    return out;
  }
};

TEST_F(SearchPanelTest, PagesOpenAndCloseWithQuarterSecondAnimations) {
  // Before its first page the panel covers nothing.
  EXPECT_TRUE(panel().isHidden());
  EXPECT_DOUBLE_EQ(panel().view1->frame().height(), 0);

  // Tapped directly, because tapTab would finish the animation whose start is checked here.
  ASSERT_TRUE(host->tabs[1]->tap());
  EXPECT_TRUE(panel().isAnimating);
  EXPECT_FALSE(panel().isHidden());
  // The page has its open size at once; the animation ends 0.25 s on.
  EXPECT_EQ(panel().view1->frame(), ui::Rect(0, 0, 320, 48 * 4));
  EXPECT_DOUBLE_EQ(panel().view1->alpha(), 1);
  EXPECT_DOUBLE_EQ(panel().alpha(), 1);
  // A reference into the log, so its checks are done before the next tap can add an entry.
  const auto& opened = ui::Animations::log().back();
  EXPECT_EQ(opened.kind, "animate");
  EXPECT_DOUBLE_EQ(opened.duration, 0.25);
  EXPECT_DOUBLE_EQ(opened.delay, 0);
  EXPECT_EQ(opened.options, 0u);
  // The owner ignores its tabs meanwhile.
  ASSERT_TRUE(host->tabs[2]->tap());
  // The tab took the tap, but its handler returned at the isAnimating check, so the sift page
  // stays collapsed.
  EXPECT_DOUBLE_EQ(panel().view3->frame().height(), 0);
  runPending();
  // Pending work alone does not end the animation; the clock has to move by its 0.25 s.
  EXPECT_TRUE(panel().isAnimating);
  clock().advance(0.25);
  EXPECT_FALSE(panel().isAnimating);

  // The sift page takes the place of the sort page, which collapses at once.
  ASSERT_TRUE(host->tabs[2]->tap());
  // The old page loses both height and alpha before the clock moves, so the two pages are not open
  // together.
  EXPECT_EQ(panel().view1->frame(), ui::Rect(0, 0, 320, 0));
  EXPECT_DOUBLE_EQ(panel().view1->alpha(), 0);
  EXPECT_EQ(panel().view3->frame(), ui::Rect(0, 0, 320, 568 - 104));
  clock().advance(0.25);

  // The tab again closes it: pages collapse at once, the panel fades to 0 and stays unhidden.
  ASSERT_TRUE(host->tabs[2]->tap());
  EXPECT_TRUE(panel().isAnimating);
  EXPECT_DOUBLE_EQ(panel().view3->frame().height(), 0);
  EXPECT_DOUBLE_EQ(panel().alpha(), 0);
  EXPECT_DOUBLE_EQ(ui::Animations::log().back().duration, 0.25);
  clock().advance(0.25);
  EXPECT_FALSE(panel().isAnimating);
  EXPECT_FALSE(panel().isHidden());
  EXPECT_FALSE(panel().coverView()->tap()) << "a closed panel takes no touches";
}

// The panel fills the result list's view below its tabs, which ends above a tab bar where one
// shows: the sift page, its confirm button last, and the cover end at the panel's foot.
TEST_F(SearchPanelTest, TheSiftPageAndTheCoverEndAtThePanelsFoot) {
  // Panel heights of 464, 415 and 300. The frame is set while the panel is closed, and the page
  // takes the new height when it opens.
  for (const double height : {568.0 - 104, 568.0 - 104 - 49, 300.0}) {
    SCOPED_TRACE(height);
    panel().setFrame({0, 104, 320, height});
    tapTab(2);
    EXPECT_EQ(siftPage().frame(), ui::Rect(0, 0, 320, height));
    // The button gets its place from the layout pass, so that pass is forced before the frame is
    // read.
    siftPage().layoutIfNeeded();
    // The page starts at y 0 of the panel, so the button's lower edge can be compared with the
    // panel's height directly.
    EXPECT_EQ(siftPage().confirmBtn.lock()->frame().maxY(), height);
    EXPECT_EQ(panel().coverView()->frame(), ui::Rect(0, 0, 320, height));
    // Closes the page, so that the next round's first tap opens it.
    tapTab(2);
  }
}

TEST_F(SearchPanelTest, ATapOnTheCoverClosesThePageThroughTheOwner) {
  tapTab(1);
  auto cover = panel().coverView();
  EXPECT_DOUBLE_EQ(cover->alpha(), 0.5);
  // It fills the panel, from under the tabs to the foot of the view.
  EXPECT_EQ(cover->frame(), ui::Rect(0, 0, 320, 568 - 104));
  // Below the sort page the cover shows.
  std::string error;
  // The sort page's four rows of 48 end at 192, so y 300 falls on the cover.
  ASSERT_TRUE(cover->tapAt({160, 300}, &error)) << error;
  ASSERT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(host->calls[0].name, "close");
  EXPECT_FALSE(host->tabs[1]->isSelected());
  EXPECT_DOUBLE_EQ(panel().view1->frame().height(), 0);
  runPending();
  EXPECT_DOUBLE_EQ(panel().alpha(), 0);
  // Closing without a choice asks for no reload.
  EXPECT_EQ(host->reloads, 0);
}

TEST_F(SearchPanelTest, WithoutAGameTheSiftPageKeepsItsTwoBundleRows) {
  host->criteria->GameId = "101";
  openSiftPage();
  ASSERT_EQ(siftPage().dataArr.size(), 3u);
  tapTab(2);

  // Taking the game away must also remove the category row added above. The count of one request
  // below shows that a page opened without a game sends none.
  host->criteria->GameId = Value();
  openSiftPage();
  EXPECT_EQ(rowTitles(siftPage()), (std::vector<std::string>{"价格区间", "服务保障"}));
  EXPECT_EQ(categoryRequests().size(), 1u);
}

TEST_F(SearchPanelTest, TheGamesCategoriesMakeARowOnce) {
  host->criteria->GameId = "102";
  // tapTab rather than openSiftPage, so that the request is still unanswered for the checks that
  // follow.
  tapTab(2);
  // While they load, the list's progress overlay keeps the user off the tabs and the panel.
  EXPECT_EQ(panel().requestsUnderWay(), 1);
  std::string error;
  EXPECT_FALSE(host->tabs[2]->tap(&error));
  EXPECT_NE(error.find("covered"), std::string::npos) << error;
  waitForReplies();
  ASSERT_EQ(categoryRequests().size(), 1u);
  EXPECT_EQ(categoryRequests()[0], Json({{"gm", "102"}}));
  // 代练 (kind 3) is not offered.
  EXPECT_EQ(rowTitles(siftPage()), (std::vector<std::string>{"价格区间", "服务保障", "商品类型"}));
  EXPECT_EQ(chipTitles(2), (std::vector<std::string>{"装备", "游戏币", "帐号"}));
  const auto& row = *siftPage().dataArr[2];
  // One category at a time, unlike the sign row above it, where several chips can be chosen
  // together.
  EXPECT_FALSE(row.isMultipleSelected);
  // index is the chip's tag, 100 plus its position, so the third chip has 102.
  EXPECT_EQ(row.chipAt(2), Value(Json{{"title", "帐号"}, {"basicType", 2}, {"cateId", 5006}, {"index", 102}}));

  tapTab(2);
  openSiftPage();
  EXPECT_EQ(categoryRequests().size(), 1u) << "the row is there: no second request";
  EXPECT_EQ(siftPage().dataArr.size(), 3u);
}

TEST_F(SearchPanelTest, CategoriesOfKindsNotOfferedGiveNoRowAndAreAskedForAgain) {
  Json categories = Json::array();
  // Builds one record for each kind, such as id 9003 and name "类3" for kind 3. None of these kinds
  // is offered, so the reply is valid but leaves no chip to show.
  for (int kind : {3, 5, 7, 8, 11})
    categories.push_back({{"Id", 9000 + kind}, {"Name", "类" + std::to_string(kind)}, {"BasicType", kind}});
  answer(kCategoriesMethod, categories);
  host->criteria->GameId = "101";
  openSiftPage();
  EXPECT_EQ(siftPage().dataArr.size(), 2u);
  tapTab(2);
  openSiftPage();
  EXPECT_EQ(siftPage().dataArr.size(), 2u);
  // It is the row itself that stops a repeat request. With no row made, the second opening asks
  // again.
  EXPECT_EQ(categoryRequests().size(), 2u);
}

TEST_F(SearchPanelTest, AFailedCategoryRequestStillPreSelects) {
  sim::Fault fault;
  fault.status = 60;
  marketplace->setFault(kCategoriesMethod, fault);
  host->criteria->GameId = "101";
  host->criteria->lowPrice = "50";
  host->criteria->highPrice = "100";
  openSiftPage();
  EXPECT_EQ(siftPage().dataArr.size(), 2u);
  // The range 50 to 100 is chip 1, tag 101. Pre-selection must not depend on the categories having
  // arrived.
  EXPECT_EQ(chosen(siftPage(), 0), (std::vector<long>{101}));
}

TEST_F(SearchPanelTest, OddCategoryRepliesNeverBreakThePage) {
  struct Case {
    const char* reply;
    std::size_t rows;
  };
  // The first three replies hold no list of records and leave the two bundle rows. The last is a
  // list of three entries: the bare text gives no chip, while the record of nulls and the sound
  // one give a chip each.
  const Case cases[] = {
      {"not JSON at all", 2},
      {R"({"Status": 0, "BizResult": {"Id": 1}})", 2},
      {R"({"Status": 0, "BizResult": null})", 2},
      {R"({"Status": 0, "BizResult": ["text", {"Id": null, "Name": null, "BasicType": "x"}, {"Id": 77, "Name": "装备", "BasicType": 0}]})", 3},
  };
  host->criteria->GameId = "101";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    sim::Fault fault;
    fault.body = c.reply;
    marketplace->setFault(kCategoriesMethod, fault);
    // Takes away what an earlier round may have added: with a category row in place, opening the
    // page would send no request and the reply would go untested.
    panel().removeView3SiftDataArr();
    openSiftPage();
    EXPECT_EQ(siftPage().dataArr.size(), c.rows);
    tapTab(2);
  }
  // The record without an id shows as an empty chip that asks for nothing.
  EXPECT_EQ(chipTitles(2), (std::vector<std::string>{"", "装备"}));
  // The loop ended with the page closed and the last reply's row still in place, so this opens it
  // with that row.
  tapTab(2);
  tapChip(siftPage(), 2, 0);
  EXPECT_EQ(panel().requestsUnderWay(), 0);
  EXPECT_TRUE(panel().cate.isNil());
}

TEST_F(SearchPanelTest, PriceChipsGiveThePriceRange) {
  struct Case {
    long chip;
    const char* lowPrice;
    const char* highPrice;  // none: no upper bound
    const char* start;
    const char* end;
  };
  // The body carries prices multiplied by 10000: the chip for 50 to 100 is sent as 500000 to
  // 1000000. The last chip has no upper bound, and its endValue is expected to be null.
  const Case cases[] = {{0, "1", "50", "10000", "500000"},
                        {1, "50", "100", "500000", "1000000"},
                        {3, "200", "500", "2000000", "5000000"},
                        {4, "500", nullptr, "5000000", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chip);
    host->calls.clear();
    // Opens the page in each round, since the confirm of the round before closed it.
    tapTab(2);
    tapChip(siftPage(), 0, c.chip);
    confirm();
    EXPECT_EQ(host->criteria->lowPrice.stringValue(), c.lowPrice);
    if (c.highPrice) {
      EXPECT_EQ(host->criteria->highPrice.stringValue(), c.highPrice);
    } else {
      EXPECT_TRUE(host->criteria->highPrice.isNil());
    }
    // The query must hold a single price leaf, so a new range replaces the last one instead of
    // joining it.
    const auto range = leaves(body(*host->criteria), "unitprice");
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range[0]["type"], 2);
    EXPECT_EQ(range[0]["startValue"], c.start);
    EXPECT_EQ(range[0]["endValue"], c.end ? Json(c.end) : Json());
    EXPECT_EQ(range[0]["startGte"], true);
    EXPECT_EQ(range[0]["endLte"], true);
    // The panel closes before the criteria are written and asks for the reload after.
    ASSERT_EQ(host->calls.size(), 2u);
    EXPECT_EQ(host->calls[0].name, "close");
    EXPECT_EQ(host->calls[1].name, "reload");
    EXPECT_EQ(host->calls[1].lowPrice.stringValue(), c.lowPrice);
    EXPECT_DOUBLE_EQ(panel().alpha(), 0);
  }
  // One event for each of the four confirms.
  EXPECT_EQ(events(), std::vector<std::string>(4, "kUMSiftSureClick"));
  // calls still holds the last round. At its close the criteria had the price of the round before,
  // "200", and "500" came after it.
  EXPECT_NE(host->calls[0].lowPrice.stringValue(), "500") << "written after the close";
}

TEST_F(SearchPanelTest, SignChipsGiveTheFlagLeafAndTheYesNoFilters) {
  tapTab(2);
  tapChip(siftPage(), 1, 2);  // "!"
  tapChip(siftPage(), 1, 4);  // "~"
  confirm();
  // The chosen signs are joined into one string, which travels as a single flag leaf.
  EXPECT_EQ(host->criteria->Flag.stringValue(), "!~");
  EXPECT_TRUE(host->criteria->hasNoStockAssurIcon.isNil());
  Json sent = body(*host->criteria);
  ASSERT_EQ(leaves(sent, "flag").size(), 1u);
  EXPECT_EQ(leaves(sent, "flag")[0]["value"], "!~");
  EXPECT_EQ(leaves(sent, "flag")[0]["relation"], 0);
  EXPECT_TRUE(leaves(sent, "hasnostockassuricon").empty());

  tapTab(2);
  // The page reads the signs back from Flag, so chips 2 and 4 are already chosen when it opens.
  EXPECT_EQ(chosen(siftPage(), 1), (std::vector<long>{102, 104}));
  tapChip(siftPage(), 1, 0);
  tapChip(siftPage(), 1, 1);
  // This chip was chosen, so the tap takes it back and leaves "!" alone. The two chips tapped
  // before it do not add to Flag but fill fields of their own, each sent as a separate leaf.
  tapChip(siftPage(), 1, 4);
  confirm();
  EXPECT_EQ(host->criteria->Flag.stringValue(), "!");
  sent = body(*host->criteria);
  EXPECT_EQ(leaves(sent, "hasnostockassuricon").at(0)["value"], "1");
  EXPECT_EQ(leaves(sent, "accountcomplete").at(0)["value"], "10");
  EXPECT_EQ(leaves(sent, "flag").at(0)["value"], "!");

  // The marketplace narrows the search by them: fewer offers than without any filter.
  auto count = [&](const std::shared_ptr<SearchDataModel>& criteria) {
    // Raised from the host's 15, at which both lists could be cut to the same length and the
    // comparison would show nothing. This changes the criteria passed in.
    criteria->limit = 100;
    criteria->setOffset(1);
    auto request = NetRestDoBaseModel::create<NetSearchModel>();
    auto outcome = run(request, request->getParaInfoWithSearchModel(criteria));
    EXPECT_EQ(outcome->successes, 1);
    // A reply without a result or list counts as 0 offers.
    return request->resultModel && request->resultModel->list ? request->resultModel->list->size() : 0u;
  };
  const std::size_t filtered = count(host->criteria);
  // The limit and offset set for the count must leave the query tree as it was.
  EXPECT_EQ(received("zamet.mobileservice.search.post").back()["lstQuery"], sent["lstQuery"]);
  // Without this, a query that matched nothing at all would pass the check below.
  EXPECT_GT(filtered, 0u);
  EXPECT_LT(filtered, count(std::make_shared<SearchDataModel>()));
}

TEST_F(SearchPanelTest, ACategoryAndItsSubCategoryNarrowTheSearch) {
  host->criteria->GameId = "101";
  host->criteria->setBasicType(14);
  openSiftPage();
  ASSERT_EQ(chipTitles(2), (std::vector<std::string>{"装备", "游戏币", "帐号"}));

  tapChip(siftPage(), 2, 0);
  // The tap sets the panel's own fields; the criteria get them at the confirm. It also starts the
  // sub-category request that the next wait is for.
  EXPECT_EQ(panel().cate.stringValue(), "5001");
  EXPECT_EQ(panel().basicType.intValue(), 0);
  EXPECT_EQ(panel().subCateTitle.stringValue(), "装备分类");
  waitForReplies();
  ASSERT_EQ(subCategoryRequests().size(), 1u);
  EXPECT_EQ(subCategoryRequests()[0]["BizCate"], "5001");
  ASSERT_EQ(rowTitles(siftPage()).size(), 4u);
  EXPECT_EQ(rowTitles(siftPage())[3], "装备分类");
  EXPECT_EQ(siftPage().dataArr[3]->chipCount(), 3u);
  // The id comes from the marketplace's reply, so it is read from the chip and compared later.
  const std::string subId = siftPage().dataArr[3]->chipAt(1)["subCateId"].stringValue();
  // The new row is scrolled to the top.
  auto table = siftPage().tableView.lock();
  // The table cannot scroll past its end, so the expected offset is the row's top or the greatest
  // offset possible, whichever is smaller.
  EXPECT_DOUBLE_EQ(table->contentOffset().y,
                   std::min(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(3, 0)).y(),
                            table->contentSize().height - table->bounds().height()));

  tapChip(siftPage(), 3, 1);
  EXPECT_EQ(panel().subCate.stringValue(), subId);
  EXPECT_EQ(panel().subCateIndx.intValue(), 101);
  confirm();
  const auto& criteria = *host->criteria;
  EXPECT_EQ(criteria.cate.stringValue(), "5001");
  // The index fields hold chip tags: 100 for the first category and 101 for the second
  // sub-category. Opening the page again finds the chips by them.
  EXPECT_EQ(criteria.cateIndex.intValue(), 100);
  EXPECT_EQ(criteria.subCate.stringValue(), subId);
  EXPECT_EQ(criteria.subCateIndex.intValue(), 101);
  EXPECT_EQ(criteria.BasicType.intValue(), 0);
  // With the row's data kept in the criteria, the page can be filled again without a second
  // sub-category request.
  EXPECT_EQ(criteria.subCateDict, panel().subCateDict);
  const Json sent = body(criteria);
  const auto category = leaves(sent, "gametyperealid");
  ASSERT_EQ(category.size(), 1u);
  EXPECT_EQ(category[0]["value"], "5001");
  EXPECT_EQ(category[0]["relation"], 0);
  ASSERT_EQ(leaves(sent, "gamesubtyperealid").size(), 1u);
  EXPECT_EQ(leaves(sent, "gamesubtyperealid")[0]["value"], subId);
  // The sort page now offers the options of equipment.
  SearchOrderDetail1View equipment;
  equipment.setDataArrWithBasicType(0);
  EXPECT_EQ(panel().view1->dataArr, equipment.dataArr);

  // Opening again shows the choice from the criteria, without asking the server again.
  openSiftPage();
  EXPECT_EQ(siftPage().dataArr.size(), 4u);
  EXPECT_EQ(chosen(siftPage(), 2), (std::vector<long>{100}));
  EXPECT_EQ(chosen(siftPage(), 3), (std::vector<long>{101}));
  EXPECT_EQ(categoryRequests().size(), 1u);
  EXPECT_EQ(subCategoryRequests().size(), 1u);

  // Undoing the category takes the sub-categories away and goes back to all kinds.
  tapChip(siftPage(), 2, 0);
  // Tapping a chosen chip undoes it, so the fourth row goes. Kind 14, set at the start of the
  // test, comes back.
  EXPECT_EQ(siftPage().dataArr.size(), 3u);
  EXPECT_EQ(panel().basicType.intValue(), 14);
  EXPECT_TRUE(panel().cate.isNil());
  EXPECT_TRUE(panel().subCate.isNil());
}

TEST_F(SearchPanelTest, PreSelectionFromTheCriteria) {
  host->criteria->GameId = "101";
  host->criteria->lowPrice = "75";
  host->criteria->highPrice = "80";
  host->criteria->Flag = "!~x";
  host->criteria->accountComplete = "";
  host->criteria->setBasicType(0);
  // Two categories joined by a bar match no single chip, so none is chosen and no sub-categories
  // are requested.
  host->criteria->cate = "5001|5002";
  openSiftPage();
  EXPECT_TRUE(chosen(siftPage(), 0).empty()) << "75 is no chip";
  // Prices that fit no chip are still held by the panel, so opening the page does not lose them.
  EXPECT_EQ(panel().lowPrice.stringValue(), "75");
  EXPECT_EQ(panel().highPrice.stringValue(), "80");
  // "!" and "~" select 102 and 104, and accountComplete selects 101. The "x" has no chip, yet it
  // stays in the panel's Flag.
  EXPECT_EQ(chosen(siftPage(), 1), (std::vector<long>{101, 102, 104}));
  EXPECT_EQ(panel().Flag.stringValue(), "!~x");
  EXPECT_TRUE(chosen(siftPage(), 2).empty());
  EXPECT_TRUE(subCategoryRequests().empty());
}

TEST_F(SearchPanelTest, ASingleCategoryInTheCriteriaBringsItsSubCategories) {
  host->criteria->GameId = "101";
  host->criteria->setBasicType(0);
  host->criteria->cate = "5001";
  openSiftPage();
  // A second wait, because 5001 has to be matched to a category chip before its sub-categories can
  // be shown.
  waitForReplies();
  // The test set only cate; the panel looked up the matching chip and wrote its tag into the
  // criteria.
  EXPECT_EQ(host->criteria->cateIndex.intValue(), 100);
  EXPECT_EQ(chosen(siftPage(), 2), (std::vector<long>{100}));
  ASSERT_EQ(siftPage().dataArr.size(), 4u);
  EXPECT_EQ(rowTitles(siftPage())[3], "装备分类");
  // No confirm has been tapped: the sub-category row goes into the criteria as soon as it arrives.
  EXPECT_EQ(host->criteria->subCateDict, panel().subCateDict) << "kept at once";
  EXPECT_EQ(host->criteria->subCateDict["itemCount"].intValue(), 3);
}

TEST_F(SearchPanelTest, ResetThenConfirmClearsTheSiftCriteria) {
  host->criteria->GameId = "101";
  openSiftPage();
  tapChip(siftPage(), 0, 2);
  tapChip(siftPage(), 1, 0);
  tapChip(siftPage(), 2, 0);
  // The fourth row exists only once the sub-categories are in, so the tap on it has to wait.
  waitForReplies();
  tapChip(siftPage(), 3, 0);
  confirm();
  ASSERT_EQ(host->criteria->cate.stringValue(), "5001");
  // A copy taken before the reset, to compare with what the criteria hold at the end.
  const Value lastRow = panel().subCateDict;
  ASSERT_FALSE(lastRow.isNil());

  openSiftPage();
  auto reset = std::dynamic_pointer_cast<ui::Button>(siftPage().resetView()->find("resetButton"));
  siftPage().tableView.lock()->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(3, 0),
                                                      ui::TableViewScrollPosition::Bottom, false);
  ASSERT_TRUE(reset->tap());
  EXPECT_EQ(host->criteria->cate.stringValue(), "5001") << "untouched until the confirm";
  confirm();
  const auto& criteria = *host->criteria;
  for (const Value* field : {&criteria.lowPrice, &criteria.highPrice, &criteria.Flag, &criteria.hasNoStockAssurIcon,
                             &criteria.accountComplete, &criteria.cate, &criteria.subCate, &criteria.subCateIndex,
                             &criteria.cateIndex})
    EXPECT_TRUE(field->isNil()) << field->description();
  EXPECT_EQ(criteria.BasicType.intValue(), 14);
  // The row's data outlives the reset, although the chosen sub-category and its index are cleared.
  EXPECT_EQ(criteria.subCateDict, lastRow);
  const Json sent = body(criteria);
  EXPECT_TRUE(leaves(sent, "unitprice").empty());
  EXPECT_TRUE(leaves(sent, "gametyperealid").empty());
  // The game is no choice of the sift page, so its leaf stays in the query.
  EXPECT_EQ(leaves(sent, "gamerealid").at(0)["value"], "101");
}

TEST_F(SearchPanelTest, AChoiceLeftUnconfirmedIsNotAppliedLater) {
  // No game is set, so the page has its two bundle rows and there are no replies to wait for.
  tapTab(2);
  tapChip(siftPage(), 0, 1);
  tapChip(siftPage(), 1, 2);
  // Closed without confirming: the criteria keep no price.
  tapTab(2);
  EXPECT_TRUE(host->criteria->lowPrice.isNil());
  // Opened again, the page shows no price chosen, and a confirm applies none.
  tapTab(2);
  EXPECT_TRUE(chosen(siftPage(), 0).empty());
  EXPECT_TRUE(chosen(siftPage(), 1).empty());
  // The confirm writes what the page now shows. If the dropped taps were still held somewhere,
  // they would reach the criteria here.
  confirm();
  EXPECT_TRUE(host->criteria->lowPrice.isNil());
  EXPECT_TRUE(host->criteria->Flag.isNil());
  EXPECT_TRUE(leaves(body(*host->criteria), "unitprice").empty());
}

TEST_F(SearchPanelTest, ThePanelGoesWithItsScreen) {
  host->criteria->GameId = "101";
  openSiftPage();
  // Uses the panel fully before letting it go: both requests answered and both pages opened. A
  // reply handler or delegate that still held the panel strongly would keep the weak pointers
  // below from expiring.
  tapChip(siftPage(), 2, 0);
  waitForReplies();
  tapTab(1);
  std::weak_ptr<SearchOrderView> weakPanel = host->panel;
  std::weak_ptr<SearchOrderDetail3View> weakPage = host->panel->view3;
  // The screen is held by this pointer and by the window as its root, so both are released before
  // the check.
  host.reset();
  window->setRootViewController(nullptr);
  window.reset();
  finishAnimations(clock());  // what an animation under way holds, it lets go at its end
  EXPECT_TRUE(weakPanel.expired());
  EXPECT_TRUE(weakPage.expired());
}

TEST_F(SearchPanelTest, TheOpenSiftPageShowsInTheRenderedScreen) {
  host->criteria->GameId = "101";
  openSiftPage();
  tapChip(siftPage(), 0, 1);
  const std::string screen = shown();
  for (const char* expected :
       {"SearchOrderDetail3View view3 tag=302", "Label title \"价格区间\"", "Button \"50-100元\" tag=101 selected",
        "Label title \"商品类型\"", "Button \"装备\" tag=100", "Button confirmBtn \"确定\""})
    EXPECT_NE(screen.find(expected), std::string::npos) << expected << "\n" << screen;
  // Opening the sift page left the sort page at no height, so it must be missing from the rendered
  // text.
  EXPECT_EQ(screen.find("SearchOrderDetail1View"), std::string::npos) << "closed pages do not show";
}

}  // namespace
}  // namespace vorn::test

/*
 * Builds the three filter pages from nibs, opens and folds them, and keeps the sift page's rows in
 * step with the search criteria. Opening the sift page leads, once the animation ends, to a
 * category request or straight to configShaiXuanUI, which copies the criteria into the working
 * values and marks the chips. Taps change the working values through the key table, and
 * configSearchModel carries them back. The page's dataArr has a fixed order of price, signs,
 * categories and sub-categories, so its size tells which server rows are present. Replies are
 * matched against the current game or category before they touch the rows.
 */
#include "search/filters/SearchOrderView.h"

#include <string>

#include "catalogue/requests/NetBizcategoryCateModel.h"
#include "catalogue/requests/NetBizcategorySubCateModel.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "search/filters/SearchNibs.h"
#include "search/filters/SearchOrderDetail1View.h"
#include "search/filters/SearchOrderDetail2View.h"
#include "search/filters/SearchOrderDetail3View.h"
#include "search/filters/SiftPanel.h"
#include "search/records/SearchDataModel.h"

namespace vorn {

namespace {

using platform::Json;
using platform::Value;

using sift::choose;
using sift::isSet;
using sift::kFirstChip;

// Kinds of goods whose categories the sift page does not offer.
bool isSkippedKind(long long kind) { return kind == 3 || kind == 5 || kind == 7 || kind == 8 || kind == 11; }

// The sift page's keys. The kind of goods is not among them: a reset sets it to 14 (all kinds)
// and a confirm hands it to the criteria's setter, which picks the sort of that kind.
const sift::Keys<SearchOrderView, SearchDataModel>& siftKeys() {
  using Panel = SearchOrderView;
  using Record = SearchDataModel;
  // The order of `rows` must match the order of the page's dataArr, because sift::take uses the
  // tapped row's number as an index here: row 2 runs siftCateAreaWithItems. With these flag
  // letters a flag of "v" stands for the chip kFirstChip + 3.
  static const sift::Keys<Panel, Record> keys{
      .price = {{{"lowPrice", &Panel::lowPrice, &Record::lowPrice}, {"highPrice", &Panel::highPrice, &Record::highPrice}}},
      .signs = {{{"hasNoStockAssurIcon", &Panel::hasNoStockAssurIcon, &Record::hasNoStockAssurIcon},
                 {"accountComplete", &Panel::accountComplete, &Record::accountComplete}}},
      .flag = {"Flag", &Panel::Flag, &Record::Flag},
      .flagLetters = u"!v~",
      .subCategory = {{{"subCateId", &Panel::subCate, &Record::subCate}, {"index", &Panel::subCateIndx, &Record::subCateIndex}}},
      .more = {{"cateId", &Panel::cate, &Record::cate}, {"index", &Panel::cateIndex, &Record::cateIndex}},
      .rows = {&Panel::siftPriceAreaWithItems, &Panel::siftSignServerAreaWithItems, &Panel::siftCateAreaWithItems,
               &Panel::siftSubCateAreaWithItems},
  };
  return keys;
}

}  // namespace

SearchOrderView::SearchOrderView(const ui::Rect& frame) : SiftPanelView(frame) {}

SearchOrderView::~SearchOrderView() = default;

void SearchOrderView::addPages() {
  configDetailView();
  // Until a page opens the panel must leave the list below it alone.
  setHidden(true);
}

void SearchOrderView::configDetailView() {
  // The pages' nibs are this library's own: registered here if start-up has not.
  if (!ui::Nib::hasNib("SearchOrderDetail3View")) registerSearchNibs();
  auto chooserViews = ui::Nib::loadNibNamed("SearchOrderDetail2View", nullptr);
  // The cast leaves view2 null when the nib holds another type, so the uses of a page have to
  // allow for a null one.
  if (!chooserViews.empty()) view2 = std::dynamic_pointer_cast<SearchOrderDetail2View>(chooserViews.back());
  if (view2) {
    view2->setTag(kChooserTag);
    view2->setName("view2");
    view2->UIConfig();
  }
  auto sortViews = ui::Nib::loadNibNamed("SearchOrderDetail1View", nullptr);
  if (!sortViews.empty()) view1 = std::dynamic_pointer_cast<SearchOrderDetail1View>(sortViews.back());
  if (view1) {
    view1->setTag(kSortTag);
    view1->setName("view1");
  }
  view3 = ui::Nib::loadFirst<SearchOrderDetail3View>("SearchOrderDetail3View");
  if (view3) {
    view3->setTag(kSiftTag);
    view3->setName("view3");
    view3->setSiftType(1);
  }
  // A page that failed to load is skipped by addFolded; the others start with no height, which is
  // how foldOpenPages tells a closed page from an open one.
  sift::addFolded(*this, view1);
  sift::addFolded(*this, view2);
  sift::addFolded(*this, view3);
}

void SearchOrderView::setGoodType(long long type) {
  // Set-up comes first because a page that is still null here would be passed over and miss the
  // kind.
  setUpOnce();
  goodType = type;
  if (view1) view1->setGoodType(type);
  if (view3) view3->setGoodType(type);
  if (view2) view2->setGoodType(type);
}

std::shared_ptr<SearchOrderBaseDetailView> SearchOrderView::pageWithTag(long tag) {
  switch (tag) {
    case kChooserTag: return view2;
    case kSortTag: return view1;
    case kSiftTag: return view3;
    default: return nullptr;
  }
}

// An unknown type returns before anything changes, so the page now open stays open. The page's
// content is refreshed only after the drop-down animation, through showSiftViewWithSearchType.
void SearchOrderView::showOrHideSearchOrderViewWithOrderType(long long type, bool IsShow) {
  setUpOnce();
  if (IsShow) {
    // The types run parallel to the tags: type 2 gives 300 + 2 = 302, the sift page.
    auto page = pageWithTag(kChooserTag + static_cast<long>(type));
    if (!page) return;
    sift::dropDownPage(*this, page, 0, [type](SearchOrderView& self) { self.showSiftViewWithSearchType(type); });
    return;
  }
  sift::fadeOut(*this, 0);
}

// Called by both dropDownPage and fadeOut before they animate. dropDownPage reads the page's frame
// afterwards and adds the full height to it, so without this fold a page opened twice would grow
// to double height.
void SearchOrderView::getCurrentShowDetailView() {
  sift::foldOpenPages({view2, view1, view3});
}

void SearchOrderView::showSiftViewWithSearchType(long long type) {
  if (type == 2) {
    siftShaiXuanSeleted();
  } else if (type == 1) {
    // A kind already held as a working value wins; the criteria's kind only fills an empty one.
    if (!isSet(basicType) && searchModel) basicType = searchModel->BasicType;
    if (view1) view1->setGoodType(basicType.intValue());
  }
}

void SearchOrderView::closeCurrentSearchView() {
  // Holds the panel alive until the owner returns, since the owner may drop its last reference to
  // it during the call.
  auto keep = weak_from_this().lock();
  if (auto owner = delegate.lock()) owner->closeCurrentSearchOrderView();
}

void SearchOrderView::reloadTableView() {
  auto keep = weak_from_this().lock();
  if (auto owner = delegate.lock()) owner->tableViewBeginRefreshing();
}

void SearchOrderView::seletedSortWithName(const std::string& name) {
  auto owner = superview();
  if (!owner) return;
  if (auto label = std::dynamic_pointer_cast<ui::Label>(owner->viewWithTag(kSortLabelTag))) label->setText(name);
}

void SearchOrderView::clearBaiscType() {
  // The criteria and the working values are cleared together: if the working ones stayed, the next
  // confirm would write the old game's category back.
  if (searchModel) {
    searchModel->cate = Value();
    searchModel->cateIndex = Value();
    searchModel->subCate = Value();
    searchModel->subCateIndex = Value();
    searchModel->setBasicType(14);
  }
  cate = Value();
  cateIndex = Value();
  subCate = Value();
  subCateIndx = Value();
  basicType = 14;
}

void SearchOrderView::removeView3SiftDataArr() {
  if (!view3) return;
  while (view3->dataArr.size() > 2) view3->dataArr.pop_back();
}

void SearchOrderView::reloadSiftPage() {
  if (!view3) return;
  if (auto table = view3->tableView.lock()) table->reloadData();
}

void SearchOrderView::removeLastSiftRow() {
  // Takes off whichever row is last, so callers that mean the sub-category row first check that
  // there are four rows.
  if (view3 && !view3->dataArr.empty()) view3->dataArr.pop_back();
}

// ---- the sift page's server rows

void SearchOrderView::siftShaiXuanSeleted() {
  // Three cases: with no game the server rows go, since there is nothing to ask for; with more
  // than two rows the categories are already there and are not asked for again; otherwise they are
  // requested. The first two mark the chips at once, the third when the reply or the failure
  // arrives.
  if (!searchModel || !view3) return;
  if (!isSet(searchModel->GameId)) {
    removeView3SiftDataArr();
    reloadSiftPage();
    configShaiXuanUI();
    return;
  }
  if (view3->dataArr.size() > 2) {
    configShaiXuanUI();
    return;
  }
  downloadBizCategoryCate();
}

void SearchOrderView::downloadBizCategoryCate() {
  if (!searchModel) return;
  auto request = NetRestDoBaseModel::create<NetBizcategoryCateModel>();
  request->view = superview();
  // The categories of a game the criteria have since left are no row of the sift page.
  const std::string gameId = searchModel->GameId.stringValue();
  // Compares the game asked for, copied as text when the request starts, with the one in the
  // criteria when the reply comes. A reply for another game changes nothing.
  auto forTheGame = [gameId](const SearchOrderView& self) {
    return self.searchModel && self.searchModel->GameId.stringValue() == gameId;
  };
  startGuardedRequest(
      requests_, *this, request, request->getParaInfoWithGameID(searchModel->GameId),
      [forTheGame](SearchOrderView& self, const auto& request) {
        if (!forTheGame(self)) return;
        if (request->cateArr && !request->cateArr->empty()) {
          self.codeBizCateDataWithCateArr(*request->cateArr);
        } else {
          self.configShaiXuanUI();
        }
      },
      [forTheGame](SearchOrderView& self) {
        // A failed request still marks the chips, so the price and sign rows show the criteria
        // without a category row.
        if (forTheGame(self)) self.configShaiXuanUI();
      });
}

// Adds the category row and, when the criteria already name one category, finds its chip and asks
// for its sub-categories.
void SearchOrderView::codeBizCateDataWithCateArr(const std::vector<std::shared_ptr<DataCategoryCateModel>>& cateArr) {
  if (!view3) return;
  Json chips = Json::array();
  long count = 0;
  for (const auto& category : cateArr) {
    if (!category || isSkippedKind(category->BasicType.intValue())) continue;
    // The number counts kept categories, not positions in the reply: for kinds 1, 3 and 2 the
    // second is skipped, and the others get kFirstChip and kFirstChip + 1 with no gap.
    chips.push_back(returnItemDictWithCateWithCategoryModel(*category, count).json());
    ++count;
  }
  // With nothing to offer no row is added, so the page keeps two rows and the next opening asks
  // again.
  if (count > 0) {
    Json row = {{"isMultipleSelected", false}, {"itemCount", count}, {"title", "商品类型"}, {"itemArr", chips}};
    view3->dataArr.push_back(view3->configSiftModelWithDict(row));
    reloadSiftPage();
  }
  // A category value containing "|" is not looked up, as it cannot be matched to one chip.
  if (searchModel && isSet(searchModel->cate) && isSet(searchModel->BasicType) &&
      searchModel->BasicType.intValue() != 14 && !platform::text::contains(searchModel->cate.stringValue(), "|")) {
    const std::string chosen = searchModel->cate.stringValue();
    for (const auto& entry : chips) {
      const Value chip(entry);
      const Value cateId = chip["cateId"];
      if (cateId.stringValue() != chosen) continue;
      // Goes into the criteria, not the working value, because configShaiXuanUI below overwrites
      // the working values from the criteria. That call also fills `cate`, against which the
      // sub-category reply is checked.
      searchModel->cateIndex = chip["index"];
      subCateTitle = chip["title"].stringValue() + "分类";
      downloadSubCateDataWithCateId(cateId, true);
    }
  }
  configShaiXuanUI();
}

Value SearchOrderView::returnItemDictWithCateWithCategoryModel(const DataCategoryCateModel& category, long index) {
  return Json{{"title", category.Name.json()},
              {"basicType", category.BasicType.json()},
              {"cateId", category.Id.json()},
              {"index", kFirstChip + index}};
}

// With catchSubDict the resulting row is stored in the criteria at once, for a category that is
// already confirmed; without it the row stays a working value until confirm.
void SearchOrderView::downloadSubCateDataWithCateId(const Value& cateId, bool catchSubDict) {
  auto request = NetRestDoBaseModel::create<NetBizcategorySubCateModel>();
  request->view = superview();
  // The sub-categories of a category no longer chosen are no row of the sift page.
  auto forTheCategory = [asked = cateId.stringValue()](const SearchOrderView& self) {
    return self.cate.stringValue() == asked;
  };
  // Shared by an empty reply and a failure: both drop the row left from an earlier category, which
  // is present only when there are four rows.
  auto noSubCategories = [forTheCategory](SearchOrderView& self) {
    if (!forTheCategory(self)) return;
    self.subCateDict = Value();
    if (self.view3 && self.view3->dataArr.size() == 4) {
      self.removeLastSiftRow();
      self.reloadSiftPage();
    }
  };
  startGuardedRequest(
      requests_, *this, request, request->getParaInfoWithCate(cateId),
      [catchSubDict, forTheCategory, noSubCategories](SearchOrderView& self, const auto& request) {
        if (request->subCateArr && !request->subCateArr->empty()) {
          if (forTheCategory(self)) self.codeSubCateArray(*request->subCateArr, catchSubDict);
        } else {
          noSubCategories(self);
        }
      },
      [noSubCategories](SearchOrderView& self) { noSubCategories(self); });
}

void SearchOrderView::codeSubCateArray(const std::vector<std::shared_ptr<DataCategorySubCateModel>>& subCateArr,
                                       bool catchSubDict) {
  if (!view3) return;
  // The old sub-category row is replaced, not joined by a second one; this keeps the page at four
  // rows at most.
  if (view3->dataArr.size() == 4) removeLastSiftRow();
  if (!isSet(subCateTitle)) subCateTitle = "子类";
  subCateDict = returnSubCateDictWithSubCateArr(subCateArr, subCateTitle);
  if (catchSubDict && searchModel) searchModel->subCateDict = subCateDict;
  view3->dataArr.push_back(view3->configSiftModelWithDict(subCateDict));
  if (auto table = view3->tableView.lock()) {
    table->reloadData();
    // Row 3 is the row just added, after price, signs and categories.
    table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(3, 0), ui::TableViewScrollPosition::Top, true);
  }
}

Value SearchOrderView::returnSubCateDictWithSubCateArr(
    const std::vector<std::shared_ptr<DataCategorySubCateModel>>& subCateArr, const Value& title) {
  return sift::subCategoryRow(subCateArr, title);
}

// ---- pre-selection, row handlers, reset and confirm

void SearchOrderView::configShaiXuanUI() {
  // Rebuilds what the sift page shows from the criteria. The order matters: follow fills the
  // working values first, then the rows are adjusted, and the selections are shown last, since
  // they are assigned to rows by position.
  if (!searchModel || !view3) return;
  const SearchDataModel& criteria = *searchModel;
  // A choice left unconfirmed when the page closed does not linger unseen.
  const auto chosen = sift::follow(*this, criteria, siftKeys());
  // Copied by hand, as follow covers only the values in the key table.
  basicType = criteria.BasicType;
  Json category = Json::object();
  Json subCategory = Json::object();
  if (isSet(criteria.BasicType) && criteria.BasicType.intValue() != 14 && view3->dataArr.size() > 2) {
    // The row may belong to a choice that was never confirmed, so it is taken off and rebuilt from
    // the criteria's own subCateDict, if there is one.
    if (view3->dataArr.size() == 4) removeLastSiftRow();
    if (isSet(cateIndex)) choose(category, cateIndex.intValue());
    if (isSet(criteria.subCateDict)) view3->dataArr.push_back(view3->configSiftModelWithDict(criteria.subCateDict));
  }
  // Without a fourth row there is no chip to mark, and the selection stays empty.
  if (isSet(criteria.subCateIndex) && view3->dataArr.size() > 3) choose(subCategory, subCateIndx.intValue());
  sift::showSelections(*view3, {chosen[0], chosen[1], category, subCategory});
}

void SearchOrderView::currentSelectedItems(const Value& items, std::optional<ui::IndexPath> indexPath) {
  sift::take(*this, items, indexPath, siftKeys());
}

void SearchOrderView::siftPriceAreaWithItems(const Value& items) { sift::takePrice(*this, items, siftKeys()); }

void SearchOrderView::siftSignServerAreaWithItems(const Value& items) { sift::takeSigns(*this, items, siftKeys()); }

void SearchOrderView::siftCateAreaWithItems(const Value& items) {
  // Everything is cleared first, so that deselecting the chip leaves no category, and a new
  // category does not keep the sub-category of the old one.
  cate = Value();
  cateIndex = Value();
  basicType = 14;
  subCateIndx = Value();
  subCate = Value();
  if (items.count() > 0) {
    const Value chip = items[0];
    if (isSet(chip["cateId"])) cate = chip["cateId"].stringValue();
    cateIndex = chip["index"];
    basicType = chip["basicType"];
    subCateTitle = chip["title"].stringValue() + "分类";
    // Must follow the assignment of `cate`: the reply is dropped unless `cate` still equals the id
    // asked for. Until then an earlier sub-category row stays on the page.
    if (isSet(cate)) downloadSubCateDataWithCateId(cate, false);
    return;
  }
  // No category chosen means no sub-categories to offer, so the fourth row goes.
  if (view3 && view3->dataArr.size() == 4) {
    removeLastSiftRow();
    reloadSiftPage();
  }
}

void SearchOrderView::siftSubCateAreaWithItems(const Value& items) { sift::takeSubCategory(*this, items, siftKeys()); }

void SearchOrderView::clearModelWithSift() {
  sift::clear(*this, siftKeys());
  // The kind is outside the key table, so sift::clear leaves it alone.
  basicType = 14;
}

void SearchOrderView::configSearchModel() {
  if (!searchModel) return;
  // Copies empty values too, which is how a reset followed by a confirm clears the criteria. The
  // kind goes in afterwards through its setter, and the sort page is then given the same kind.
  sift::confirm(*this, *searchModel, siftKeys());
  searchModel->subCateDict = subCateDict;
  searchModel->setBasicType(basicType);
  if (view1) view1->setGoodType(basicType.intValue());
}

}  // namespace vorn

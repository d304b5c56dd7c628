/*
 * Runs the goods list's filter panel: it builds a sort page and a sift page, opens or folds them
 * by tag, and carries choices between the pages and the selection record. The owner hands over the
 * record through setModel, which passes its kind to the sort page and may start a sub-category
 * request. A sort choice is written to the record at once, while sift choices gather in the
 * panel's working values until configModel writes them. The sift steps share one key table, which
 * ties each key to a panel field and a record field.
 */
#include "search/filters/CommoditySiftView.h"

#include <array>
#include <string>

#include "catalogue/requests/NetBizcategorySubCateModel.h"
#include "catalogue/records/DataGameListModel.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "search/filters/SearchNibs.h"
#include "search/filters/SearchOrderDetail1View.h"
#include "search/filters/SearchOrderDetail3View.h"
#include "search/filters/SiftPanel.h"

namespace vorn {

namespace {

using platform::Json;
using platform::Value;

// The sift page's keys: the goods list's record names its fields as its server method does.
const sift::Keys<CommoditySiftView, DataGameListModel>& commoditySiftKeys() {
  using Panel = CommoditySiftView;
  using Record = DataGameListModel;
  // Built once, on the first call. The order of rows is price, signs, sub-category, so the
  // sub-category is third here, as it is in the list siftShaiXuanSeleted hands to the page.
  static const sift::Keys<Panel, Record> keys{
      .price = {{{"lp", &Panel::lp, &Record::lp}, {"hp", &Panel::hp, &Record::hp}}},
      .signs = {{{"Nakedico", &Panel::Nakedico, &Record::Nakedico}, {"Retrieveico", &Panel::Retrieveico, &Record::Retrieveico}}},
      .flag = {"Flag", &Panel::Flag, &Record::Flag},
      .flagLetters = u"ahf",
      .subCategory = {{{"subCateId", &Panel::subCate, &Record::subcate}, {"index", &Panel::subCateIndex, &Record::subCateIndex}}},
      .more = {},
      .rows = {&Panel::siftPriceAreaWithItems, &Panel::siftSignServerAreaWithItems, &Panel::siftSubCateAreaWithItems},
  };
  return keys;
}

}  // namespace

CommoditySiftView::CommoditySiftView(const ui::Rect& frame) : SiftPanelView(frame) {}

CommoditySiftView::~CommoditySiftView() = default;

// Testing one nib name is enough after registerSearchNibs, because that call registers both page
// names together.
void CommoditySiftView::addPages() {
  // The pages' nibs are this library's own: registered here if start-up has not.
  if (!ui::Nib::hasNib("SearchOrderDetail3View")) registerSearchNibs();
  auto sortViews = ui::Nib::loadNibNamed("SearchOrderDetail1View", nullptr);
  // The sort page is the last object of its nib. A failed cast leaves leftView null, which is why
  // later uses test it.
  if (!sortViews.empty()) leftView = std::dynamic_pointer_cast<SearchOrderDetail1View>(sortViews.back());
  rightView = ui::Nib::loadFirst<SearchOrderDetail3View>("SearchOrderDetail3View");
  if (rightView) rightView->setSiftType(2);
  if (leftView) {
    leftView->setTag(kSortTag);
    leftView->setName("leftView");
  }
  sift::addFolded(*this, leftView);
  if (rightView) {
    rightView->setTag(kSiftTag);
    rightView->setName("rightView");
  }
  sift::addFolded(*this, rightView);
}

void CommoditySiftView::tapClick(ui::GestureRecognizer&) { closeCurrentSiftView(); }

void CommoditySiftView::setModel(const std::shared_ptr<DataGameListModel>& listModel) {
  UIConfig();
  // A null record is stored too, so later confirms and sort choices find no record and write
  // nothing.
  model = listModel;
  if (!model) return;
  const long long kind = model->basictype.intValue();
  // The record must already be stored here: the sort page reads its sort text back through this
  // panel. It may also answer by choosing an option, which closes the panel and asks the owner to
  // reload the list during this call.
  if (leftView) leftView->setGoodType(kind);
  // Sub-categories belong to a category: without one there is nothing to ask the server for.
  const bool hasCategory = !model->cate.isNilOrNull() && !model->cate.stringValue().empty();
  if (kind == 0 && hasCategory) downloadSubCateDataWithCateId(model->cate);
}

void CommoditySiftView::downloadSubCateDataWithCateId(const Value& cateId) {
  auto request = NetRestDoBaseModel::create<NetBizcategorySubCateModel>();
  // The reply arrives later and replaces subCateDict only when it holds entries; an empty reply
  // leaves the value as it was. The request is recorded in requests_, which isLoadingSubCategories
  // reads.
  startGuardedRequest(
      requests_, *this, request, request->getParaInfoWithCate(cateId),
      [](CommoditySiftView& self, const auto& request) {
        if (request->subCateArr && !request->subCateArr->empty()) {
          self.subCateDict = self.returnSubCateDictWithSubCateArr(*request->subCateArr);
        }
      });
}

Value CommoditySiftView::returnSubCateDictWithSubCateArr(
    const std::vector<std::shared_ptr<DataCategorySubCateModel>>& subCateArr) {
  return sift::subCategoryRow(subCateArr, "装备分类");
}

std::shared_ptr<SearchOrderBaseDetailView> CommoditySiftView::pageWithTag(long tag) {
  if (tag == kSortTag) return leftView;
  if (tag == kSiftTag) return rightView;
  return nullptr;
}

void CommoditySiftView::showOrHideSiftViewWithType(long long type, bool isShow) {
  UIConfig();
  if (isShow) {
    auto page = pageWithTag(static_cast<long>(type));
    // An unknown tag, or a page that did not load, ends here and nothing opens.
    if (!page) return;
    // The callback captures only the type and gets the panel as an argument, so it holds no
    // pointer to the panel itself.
    sift::dropDownPage(*this, page, ui::AnimationOption::TransitionFlipFromTop,
                       [type](CommoditySiftView& self) { self.showSiftViewType(type); });
    return;
  }
  // Closing takes no notice of the type.
  sift::fadeOut(*this, ui::AnimationOption::TransitionFlipFromBottom);
}

void CommoditySiftView::getCurrentShowDetailView() {
  sift::foldOpenPages({leftView, rightView});
}

void CommoditySiftView::showSiftViewType(long long type) {
  if (type == kSiftTag) siftShaiXuanSeleted();
}

void CommoditySiftView::siftShaiXuanSeleted() {
  if (!rightView) return;
  // The size test keeps the sub-category row from being added twice: with two rows it passes and
  // the push makes three, so the next opening skips it.
  if (sift::isSet(subCateDict) && rightView->dataArr.size() <= 2) {
    rightView->dataArr.push_back(rightView->configSiftModelWithDict(subCateDict));
  }
  std::array<Json, 2> chosen{Json::object(), Json::object()};
  Json subCategory = Json::object();
  if (model) {
    chosen = sift::follow(*this, *model, commoditySiftKeys());
    // The sub-category is remembered by its index. When the record has none, the third selection
    // stays an empty object.
    if (sift::isSet(model->subCateIndex)) sift::choose(subCategory, model->subCateIndex.intValue());
  }
  sift::showSelections(*rightView, {chosen[0], chosen[1], subCategory});
}

void CommoditySiftView::closeCurrentSiftView() {
  // The strong reference keeps the panel alive until the method returns, even if the owner lets go
  // of it during the call.
  auto keep = weak_from_this().lock();
  if (auto owner = delegate.lock()) owner->closeCurrentSiftView();
}

void CommoditySiftView::reloadTableView() {
  auto keep = weak_from_this().lock();
  if (auto owner = delegate.lock()) owner->refreshTableView();
}

void CommoditySiftView::zoHeSelectedItem(const Value& option) {
  auto keep = weak_from_this().lock();
  const std::string sort = option["sort"].stringValue();
  // An option without a sort text clears the record's sort instead of storing an empty string.
  if (model) model->sort = option["sort"].isString() ? Value(sort) : Value();
  platform::outside::Analytics::shared()->event(sort);
  if (auto owner = superview()) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(owner->viewWithTag(kSortLabelTag))) {
      label->setText(option["title"].stringValue());
    }
  }
  // The reload comes last, so the owner finds the new sort already in the record.
  reloadTableView();
}

void CommoditySiftView::currentSelectedItems(const Value& items, std::optional<ui::IndexPath> indexPath) {
  sift::take(*this, items, indexPath, commoditySiftKeys());
}

void CommoditySiftView::siftPriceAreaWithItems(const Value& items) { sift::takePrice(*this, items, commoditySiftKeys()); }

void CommoditySiftView::siftSignServerAreaWithItems(const Value& items) { sift::takeSigns(*this, items, commoditySiftKeys()); }

void CommoditySiftView::siftSubCateAreaWithItems(const Value& items) { sift::takeSubCategory(*this, items, commoditySiftKeys()); }

void CommoditySiftView::clearModelWithSift() { sift::clear(*this, commoditySiftKeys()); }

void CommoditySiftView::configModel() {
  if (model) sift::confirm(*this, *model, commoditySiftKeys());
}

// The order matters: the working values are emptied first, then confirmed, which carries the
// emptiness into the record. Confirming first would write the old choices. The sort has no entry
// in the key table, so it is cleared separately.
void CommoditySiftView::clearSiftInfo() {
  clearModelWithSift();
  configModel();
  if (model) model->sort = Value();
}

}  // namespace vorn

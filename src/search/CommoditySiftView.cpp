/*
 * Shows a sort page and a sift page over a dimming cover and writes what the user picks into a
 * shared DataGameListModel. The owner hands in the record with setModel and opens a page by its
 * tag. Opening the sift page copies the record's choices into working members and marks them in
 * the rows; picks then change only those members until configModel writes them back. A sort pick
 * skips that step and goes straight to the record. The delegate is told to reload or close, and
 * does the work itself.
 */
#include "search/CommoditySiftView.h"

#include <string>

#include "catalogue/NetBizcategorySubCateModel.h"
#include "catalogue/records/DataGameListModel.h"
#include "platform/core/Json.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "search/SearchNibs.h"
#include "search/SearchOrderDetail1View.h"
#include "search/SearchOrderDetail3View.h"
#include "search/SiftPanel.h"

namespace vorn {

namespace {

using platform::Json;
using platform::Value;

using sift::choose;
using sift::collapsedFrame;
using sift::isSet;
using sift::kFirstChip;

}  // namespace

CommoditySiftView::CommoditySiftView(const ui::Rect& frame) : ui::View(frame) {}

CommoditySiftView::~CommoditySiftView() = default;

void CommoditySiftView::awakeFromNib() {
  ui::View::awakeFromNib();
  UIConfig();
}

// A second chance to build the pages: a view made in code gets no awakeFromNib, and the shared
// owner that UIConfig needs does not exist yet during construction.
void CommoditySiftView::didMoveToSuperview() {
  ui::View::didMoveToSuperview();
  UIConfig();
}

void CommoditySiftView::UIConfig() {
  // Runs once, when the panel is owned: its pages link back to it as their host.
  if (configured_ || weak_from_this().expired()) return;
  configured_ = true;
  setBackgroundColor(ui::Color::clearColor());
  cover_ = sift::makeCover(0.1);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(this, &CommoditySiftView::tapClick);
  cover_->addGestureRecognizer(tap);

  // The pages' nibs are this library's own: registered here if start-up has not.
  if (!ui::Nib::hasNib("SearchOrderDetail3View")) registerSearchNibs();
  auto sortViews = ui::Nib::loadNibNamed("SearchOrderDetail1View", nullptr);
  // Takes the last object of the nib, and the cast leaves leftView null if it is of another type;
  // later uses therefore test for null.
  if (!sortViews.empty()) leftView = std::dynamic_pointer_cast<SearchOrderDetail1View>(sortViews.back());
  rightView = ui::Nib::loadFirst<SearchOrderDetail3View>("SearchOrderDetail3View");
  if (rightView) rightView->setSiftType(2);

  // Added before the pages so that it lies beneath them and does not take their touches.
  addSubview(cover_);
  if (leftView) {
    leftView->setTag(kSortTag);
    leftView->setName("leftView");
    leftView->setFrame(collapsedFrame());
    leftView->setAlpha(0);
    addSubview(leftView);
  }
  if (rightView) {
    rightView->setTag(kSiftTag);
    rightView->setName("rightView");
    rightView->setFrame(collapsedFrame());
    rightView->setAlpha(0);
    addSubview(rightView);
  }
}

void CommoditySiftView::tapClick(ui::GestureRecognizer&) { closeCurrentSiftView(); }

void CommoditySiftView::setModel(const std::shared_ptr<DataGameListModel>& listModel) {
  // The pages must exist before the record's kind is passed to the sort page below.
  UIConfig();
  model = listModel;
  if (!model) return;
  const long long kind = model->basictype.intValue();
  if (leftView) leftView->setGoodType(kind);
  // Sub-categories belong to a category: without one there is nothing to ask the server for.
  const bool hasCategory = !model->cate.isNilOrNull() && !model->cate.stringValue().empty();
  if (kind == 0 && hasCategory) downloadSubCateDataWithCateId(model->cate);
}

void CommoditySiftView::downloadSubCateDataWithCateId(const Value& cateId) {
  auto request = NetRestDoBaseModel::create<NetBizcategorySubCateModel>();
  // Counts replies still awaited. Both callbacks take one off, so a request that fails does not
  // leave the count raised.
  ++requestsUnderWay_;
  std::weak_ptr<ui::View> weak = weak_from_this();
  request->modelLoadInfoWithPamaInfo(
      request->getParaInfoWithCate(cateId),
      [weak, request] {
        auto self = std::static_pointer_cast<CommoditySiftView>(weak.lock());
        if (!self) return;
        --self->requestsUnderWay_;
        if (request->subCateArr && !request->subCateArr->empty()) {
          self->subCateDict = self->returnSubCateDictWithSubCateArr(*request->subCateArr);
        }
      },
      [weak] {
        if (auto self = std::static_pointer_cast<CommoditySiftView>(weak.lock())) --self->requestsUnderWay_;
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
    // The type doubles as the page's tag; a type that matches neither page opens nothing.
    auto page = pageWithTag(static_cast<long>(type));
    if (!page) return;
    sift::dropDownPage(*this, page, ui::AnimationOption::TransitionFlipFromTop,
                       [type](CommoditySiftView& self) { self.showSiftViewType(type); });
    return;
  }
  sift::fadeOut(*this, ui::AnimationOption::TransitionFlipFromBottom);
}

void CommoditySiftView::getCurrentShowDetailView() {
  sift::foldOpenPages({leftView, rightView});
}

void CommoditySiftView::showSiftViewType(long long type) {
  if (type == kSiftTag) siftShaiXuanSeleted();
}

// Brings the sift page in line with the record each time it is shown, which also drops picks that
// were never confirmed.
void CommoditySiftView::siftShaiXuanSeleted() {
  if (!rightView) return;
  // The size test keeps the sub-category row from being added twice: with two rows it becomes the
  // third, and at the next showing the size is 3 and nothing is added. If the sub-categories
  // arrive after the page was shown, the row appears the next time it is opened.
  if (isSet(subCateDict) && rightView->dataArr.size() <= 2) {
    rightView->dataArr.push_back(rightView->configSiftModelWithDict(subCateDict));
  }
  Json price = Json::object();
  Json signs = Json::object();
  Json subCategory = Json::object();
  if (model) {
    const DataGameListModel& record = *model;
    // The working values follow the record, held or not, so that a confirm applies only what
    // the page shows as chosen.
    lp = record.lp;
    hp = record.hp;
    sift::choosePrice(price, record.lp);
    Nakedico = record.Nakedico;
    Retrieveico = record.Retrieveico;
    Flag = record.Flag;
    if (isSet(record.Nakedico)) choose(signs, kFirstChip);
    if (isSet(record.Retrieveico)) choose(signs, kFirstChip + 1);
    sift::chooseFlagLetters(signs, record.Flag, u"ahf");
    subCateIndex = record.subCateIndex;
    subCate = record.subcate;
    if (isSet(record.subCateIndex)) choose(subCategory, record.subCateIndex.intValue());
  }
  // The order here must match the rows of the page and the switch in currentSelectedItems: price,
  // signs, sub-category. Without a record all three are empty, which clears the marks.
  const Json selections[] = {price, signs, subCategory};
  for (std::size_t row = 0; row < rightView->dataArr.size() && row < 3; ++row) {
    rightView->dataArr[row]->selectedItem = selections[row];
  }
  if (auto table = rightView->tableView.lock()) table->reloadData();
}

void CommoditySiftView::closeCurrentSiftView() {
  // Holds the view until the method ends, since the delegate may drop its last other reference
  // during the call.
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
  // An option whose sort is not text clears the record's order. This is set before reloadTableView
  // below, so the delegate already finds the new order in the record.
  if (model) model->sort = option["sort"].isString() ? Value(sort) : Value();
  platform::outside::Analytics::shared()->event(sort);
  if (auto owner = superview()) {
    // The label belongs to the view that contains this panel, so it is looked up by tag and left
    // alone if absent.
    if (auto label = std::dynamic_pointer_cast<ui::Label>(owner->viewWithTag(kSortLabelTag))) {
      label->setText(option["title"].stringValue());
    }
  }
  reloadTableView();
}

// A pick changes only the working members; the record stays as it was until configModel.
void CommoditySiftView::currentSelectedItems(const Value& items, std::optional<ui::IndexPath> indexPath) {
  if (!indexPath) return;
  switch (indexPath->row) {
    case 0: siftPriceAreaWithItems(items); break;
    case 1: siftSignServerAreaWithItems(items); break;
    case 2: siftSubCateAreaWithItems(items); break;
    default: break;
  }
}

void CommoditySiftView::siftPriceAreaWithItems(const Value& items) {
  sift::takePrice(items, "lp", "hp", lp, hp);
}

void CommoditySiftView::siftSignServerAreaWithItems(const Value& items) {
  // Items are taken as the full set of chosen chips, so the old values go first and an empty set
  // leaves all three unset. Flags add up over the chips, while for the other two the last chip
  // that carries a value wins.
  Flag = Value();
  Nakedico = Value();
  Retrieveico = Value();
  for (std::size_t i = 0; i < items.count(); ++i) {
    const Value chip = items[i];
    sift::appendFlag(Flag, chip);
    if (isSet(chip["Nakedico"])) Nakedico = chip["Nakedico"];
    if (isSet(chip["Retrieveico"])) Retrieveico = chip["Retrieveico"];
  }
}

void CommoditySiftView::siftSubCateAreaWithItems(const Value& items) {
  sift::takeSubCategory(items, subCate, subCateIndex);
}

// Empties the working members only; the record keeps its filters until configModel runs.
void CommoditySiftView::clearModelWithSift() {
  lp = Value();
  hp = Value();
  Flag = Value();
  Nakedico = Value();
  Retrieveico = Value();
  subCate = Value();
  subCateIndex = Value();
}

// Writes through the shared pointer, so every holder of the record sees the new filters. No reload
// is asked for here.
void CommoditySiftView::configModel() {
  if (!model) return;
  DataGameListModel& record = *model;
  record.lp = lp;
  record.hp = hp;
  record.Flag = Flag;
  record.Nakedico = Nakedico;
  record.Retrieveico = Retrieveico;
  record.subcate = subCate;
  record.subCateIndex = subCateIndex;
}

void CommoditySiftView::clearSiftInfo() {
  // Clearing must come first, because configModel copies whatever the working members hold at that
  // moment.
  clearModelWithSift();
  configModel();
  // The sort order has no working member, so it is cleared in the record directly.
  if (model) model->sort = Value();
}

}  // namespace vorn

/*
 * Shows rows of option chips in a table above a confirm button and hands what the user does to the
 * panel the page lies in. Row dictionaries from a bundled property list become models in dataArr,
 * and those models feed the table's row count, heights and cells. Chip taps, reset and confirm end
 * in superview(), tried first as a CommoditySiftView and then as a SearchOrderView; under another
 * parent they go no further. awakeFromNib() ties the table to the page, so that the reload in
 * setSiftType() finds its rows.
 */
#include "search/filters/SearchOrderDetail3View.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "search/filters/CommoditySiftView.h"
#include "search/filters/SearchOrderDetail3CellModel.h"
#include "search/filters/SearchOrderView.h"

namespace vorn {

SearchOrderDetail3View::SearchOrderDetail3View(const ui::Rect& frame) : SearchOrderBaseDetailView(frame) {}

void SearchOrderDetail3View::awakeFromNib() {
  SearchOrderBaseDetailView::awakeFromNib();
  // The table is given the page as a shared pointer, so one must already own the page here;
  // otherwise self is null and the table gets neither data source nor delegate.
  auto self = std::dynamic_pointer_cast<SearchOrderDetail3View>(weak_from_this().lock());
  if (auto table = tableView.lock(); table && self) {
    table->setDataSource(self);
    table->setDelegate(self);
  }
  if (auto button = confirmBtn.lock()) {
    button->addTarget(this, &SearchOrderDetail3View::confirmOrCommitClick, ui::ControlEvent::TouchUpInside);
  }
}

std::shared_ptr<ui::View> SearchOrderDetail3View::resetView() {
  if (resetView_) return resetView_;
  const double width = ui::screenWidth();
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, kResetHeight});
  footer->setName("resetView");
  footer->setBackgroundColor(ui::Color::clearColor());
  auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, width, kResetHeight});
  button->setName("resetButton");
  button->setTitle("重置");
  button->setTitleColor(ui::Color::rgb255(74, 74, 74));
  // The page owns the footer, which owns the button and with it this handler; a strong pointer to
  // the page would close a ring and keep it alive.
  button->addTarget(
      [weak = std::weak_ptr<ui::View>(weak_from_this())](ui::Control&) {
        if (auto self = std::dynamic_pointer_cast<SearchOrderDetail3View>(weak.lock())) self->resetClick();
      },
      ui::ControlEvent::TouchUpInside, this);
  // At y -0.5 the hairline lies just above the footer's top edge and takes no height from the
  // button.
  auto line = std::make_shared<ui::View>(ui::Rect{0, -0.5, width, 0.5});
  line->setBackgroundColor(ui::Color::rgb255(215, 217, 215));
  footer->addSubview(button);
  footer->addSubview(line);
  resetView_ = footer;
  return resetView_;
}

void SearchOrderDetail3View::setSiftType(unsigned long long type) {
  siftType = type;
  // This also drops rows the panel appended, so the panel has to add its own after this call.
  dataArr.clear();
  platform::Value profile;
  if (auto path = platform::Bundle::main()->pathForResource("searchConditionProfile", "plist")) {
    profile = platform::PropertyList::read(*path);
  }
  // The key is the type in decimal: type 2 reads the array under "2". Without an array there, the
  // table shows the footer alone.
  const platform::Value rows = profile[std::to_string(type)];
  if (rows.isArray()) {
    for (std::size_t i = 0; i < rows.count(); ++i) dataArr.push_back(configSiftModelWithDict(rows[i]));
  }
  if (auto table = tableView.lock()) {
    table->setTableFooterView(resetView());
    table->reloadData();
  }
}

std::shared_ptr<SearchOrderDetail3CellModel> SearchOrderDetail3View::configSiftModelWithDict(const platform::Value& dict) {
  auto model = std::make_shared<SearchOrderDetail3CellModel>();
  model->setValuesForKeysWithDictionary(dict);
  // Needs the chips, so it runs after the keys are filled: five chips take two lines, 60 + 2 * 33
  // = 126.
  model->computeCellHeight();
  model->selectedItem = nlohmann::json::object();
  return model;
}

ui::Size SearchOrderDetail3View::getSize() {
  // Down to the foot of the panel, which fills the list's view below its bar: above the tab bar
  // where one shows.
  if (auto panel = superview()) {
    // A panel 600 high with the page's top at 40 gives 560; a page that starts below the panel's
    // foot gives 0, not a negative height.
    return {panel->bounds().width(), std::max(0.0, panel->bounds().height() - frame().minY())};
  }
  const auto screen = ui::Screen::mainScreen().bounds();
  return {screen.width(), screen.height() - 104};
}

void SearchOrderDetail3View::resetClick() {
  auto keep = weak_from_this().lock();
  for (const auto& model : dataArr) model->selectedItem = nlohmann::json::object();
  if (auto table = tableView.lock()) table->reloadData();
  auto host = superview();
  if (auto goods = std::dynamic_pointer_cast<CommoditySiftView>(host)) {
    goods->clearModelWithSift();
  } else if (auto search = std::dynamic_pointer_cast<SearchOrderView>(host)) {
    search->clearModelWithSift();
  }
}

void SearchOrderDetail3View::confirmOrCommitClick(ui::Button&) {
  // Closing the panel may release the page, so this pointer holds it until the method ends.
  auto keep = weak_from_this().lock();
  platform::outside::Analytics::shared()->event("kUMSiftSureClick");
  auto host = superview();
  if (auto goods = std::dynamic_pointer_cast<CommoditySiftView>(host)) {
    goods->closeCurrentSiftView();
    // The criteria are written before the reload, or the list would load with the old ones.
    goods->configModel();
    goods->reloadTableView();
  } else if (auto search = std::dynamic_pointer_cast<SearchOrderView>(host)) {
    search->closeCurrentSearchView();
    search->configSearchModel();
    search->reloadTableView();
  }
}

long SearchOrderDetail3View::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArr.size()); }

std::shared_ptr<ui::TableViewCell> SearchOrderDetail3View::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<SearchOrderDetail3Cell>(
      table.dequeueReusableCellWithIdentifier(SearchOrderDetail3Cell::kReuseIdentifier));
  if (!cell) {
    auto views = ui::Nib::loadNibNamed("SearchOrderDetail3View", nullptr);
    // The nib's first object is the page itself, the second the cell.
    if (views.size() > 1) cell = std::dynamic_pointer_cast<SearchOrderDetail3Cell>(views[1]);
    if (!cell) cell = std::make_shared<SearchOrderDetail3Cell>();
    cell->delegate = std::dynamic_pointer_cast<SearchOrderDetail3View>(weak_from_this().lock());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row < dataArr.size()) {
    cell->setModel(dataArr[row]);
    cell->loadDataWithModel(dataArr[row]);
  }
  return cell;
}

double SearchOrderDetail3View::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  // A negative row turns into a huge unsigned number, so this one comparison covers both ends.
  const auto row = static_cast<std::size_t>(indexPath.row);
  return row < dataArr.size() ? dataArr[row]->CellHeight : 0;
}

void SearchOrderDetail3View::currentSeletedItems(const platform::Value& items, std::optional<ui::IndexPath> indexPath) {
  auto host = superview();
  if (auto goods = std::dynamic_pointer_cast<CommoditySiftView>(host)) {
    goods->currentSelectedItems(items, indexPath);
  } else if (auto search = std::dynamic_pointer_cast<SearchOrderView>(host)) {
    search->currentSelectedItems(items, indexPath);
  }
}

void SearchOrderDetail3View::updateRowHeightWithIndexPath(ui::IndexPath) {
  if (auto table = tableView.lock()) {
    // As in UIKit, an empty update pair makes the table ask for row heights again without
    // rebuilding the cells. The model's CellHeight must be up to date by then.
    table->beginUpdates();
    table->endUpdates();
  }
}

void SearchOrderDetail3View::layoutSubviews() {
  const double width = bounds().width();
  const double height = bounds().height();
  // With a height of 500 the table gets 456 and the button starts at y 456.
  if (auto table = tableView.lock()) table->setFrame({0, 0, width, std::max(0.0, height - kConfirmHeight)});
  if (auto button = confirmBtn.lock()) button->setFrame({0, height - kConfirmHeight, width, kConfirmHeight});
}

}  // namespace vorn

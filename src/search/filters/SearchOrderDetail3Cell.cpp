/*
 * Builds a row's chips from its model and keeps the choice in the model's selectedItem, an object
 * whose keys and values are both chip tags as text. loadDataWithModel discards the old chips and
 * makes new ones, reading the choice back from there; itemClick changes it, recolours the chips
 * and reports to the delegate. The choice has to live in the model because cells are reused and
 * chips remade. The cell holds model and delegate weakly, so others must keep them alive.
 */
#include "search/filters/SearchOrderDetail3Cell.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "search/filters/SearchOrderDetail3CellModel.h"
#include "search/filters/SearchOrderDetail3View.h"

namespace vorn {

namespace {

const ui::Color kChipTitle = ui::Color::rgb255(74, 74, 74);
const ui::Color kChipBackground = ui::Color::rgb255(242, 242, 242);
const ui::Color kChipChosen = ui::Color::rgb255(255, 102, 0);

// The selected state switches the title colour by itself, but the background has to be set by
// hand, so both change together here.
void showChosen(ui::Button& chip, bool chosen) {
  chip.setSelected(chosen);
  chip.setBackgroundColor(chosen ? kChipChosen : kChipBackground);
}

}  // namespace

SearchOrderDetail3Cell::SearchOrderDetail3Cell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void SearchOrderDetail3Cell::awakeFromNib() {
  ui::TableViewCell::awakeFromNib();
  setClipsToBounds(true);
  if (auto container = containerView.lock()) container->setClipsToBounds(true);
}

// On a screen 375 wide a chip is (375 - 51) / 4 = 81 wide. Index 5 is the second chip of the
// second line: its centre is at x 135.5 and y 46, so its frame starts at 95, 33.
ui::Rect SearchOrderDetail3Cell::chipFrame(long index, double screenWidth) {
  const double width = (screenWidth - 51) / 4;
  const double centreX = width / 2 + 7 + static_cast<double>(index % 4) * (width + 7);
  const double centreY = 13 + kLineHeight * static_cast<double>(index / 4);
  return {centreX - width / 2, centreY - kChipHeight / 2, width, kChipHeight};
}

void SearchOrderDetail3Cell::loadDataWithModel(const std::shared_ptr<SearchOrderDetail3CellModel>& rowModel) {
  model = rowModel;
  // With a null model the former title and chips stay in view, but a tap on them does nothing.
  if (!rowModel) return;
  isMultipleSelected = rowModel->isMultipleSelected;
  auto container = containerView.lock();
  if (container) {
    // A reused cell still holds its former row's chips. The loop walks a copy of the list, as each
    // removal changes the container's own.
    auto chips = container->subviews();
    for (const auto& chip : chips) chip->removeFromSuperview();
  }
  if (auto label = title.lock()) label->setText(rowModel->title.stringValue());
  if (!container) return;

  const double screenWidth = ui::screenWidth();
  const std::size_t count = rowModel->chipCount();
  for (std::size_t i = 0; i < count; ++i) {
    const long tag = SearchOrderDetail3CellModel::kFirstChipTag + static_cast<long>(i);
    auto chip = std::make_shared<ui::Button>(chipFrame(static_cast<long>(i), screenWidth));
    chip->setTag(tag);
    chip->setTitle(rowModel->chipAt(i)["title"].stringValue());
    chip->setTitleColor(kChipTitle);
    chip->setTitleColor(ui::Color::whiteColor(), ui::ControlStates::Selected);
    chip->titleLabel()->setFont(ui::Font::systemFontOfSize(12));
    chip->setCornerRadius(13);
    chip->setClipsToBounds(true);
    const bool chosen = rowModel->selectedItem.isObject() && !rowModel->selectedItem[std::to_string(tag)].isNil();
    showChosen(*chip, chosen);
    chip->addTarget(this, &SearchOrderDetail3Cell::itemClick, ui::ControlEvent::TouchDown);
    container->addSubview(chip);
  }
}

void SearchOrderDetail3Cell::itemClick(ui::Button& item) {
  // Keeps the cell alive until the end, since the reload or the delegate may let go of the last
  // other reference to it.
  auto keep = weak_from_this().lock();
  auto rowModel = model.lock();
  if (!rowModel) return;
  auto container = containerView.lock();
  const long count = static_cast<long>(rowModel->chipCount());
  // The tapped chip is skipped in the loop because its selected state is read further down.
  // Tapping the chosen chip of a single-choice row therefore turns it off and leaves nothing
  // chosen.
  if (!rowModel->isMultipleSelected) {
    rowModel->selectedItem = nlohmann::json::object();
    for (long tag = SearchOrderDetail3CellModel::kFirstChipTag;
         container && tag < SearchOrderDetail3CellModel::kFirstChipTag + count; ++tag) {
      if (tag == item.tag()) continue;
      if (auto other = std::dynamic_pointer_cast<ui::Button>(container->viewWithTag(tag))) showChosen(*other, false);
    }
  }
  // A choice that was not set yet may not be an object, and the edits by key below need one.
  if (!rowModel->selectedItem.isObject()) rowModel->selectedItem = nlohmann::json::object();
  const std::string key = std::to_string(item.tag());
  if (item.isSelected()) {
    showChosen(item, false);
    rowModel->selectedItem.mutableJson().erase(key);
  } else {
    showChosen(item, true);
    rowModel->selectedItem.mutableJson()[key] = key;
  }

  auto target = delegate.lock();
  if (!target) return;
  std::optional<ui::IndexPath> indexPath;
  if (auto page = std::dynamic_pointer_cast<SearchOrderDetail3View>(target)) {
    if (auto table = page->tableView.lock()) {
      // Looked up before the reload, after which this cell may have left the table or stand for
      // another row.
      indexPath = table->indexPathForCell(*this);
      if (indexPath) table->reloadData();
    }
  }
  target->currentSeletedItems(getCurrentSelectedItem(), indexPath);
}

platform::Value SearchOrderDetail3Cell::getCurrentSelectedItem() {
  nlohmann::json items = nlohmann::json::array();
  auto rowModel = model.lock();
  if (!rowModel || !rowModel->selectedItem.isObject()) return items;
  rowModel->selectedItem.forEachEntry([&](const std::string&, const platform::Value& tag) {
    const long long position = tag.intValue() - SearchOrderDetail3CellModel::kFirstChipTag;
    // Tags that match no current chip are left out: with 3 chips only positions 0 to 2 count, so a
    // choice kept from a longer list cannot index past the end.
    if (position < 0 || static_cast<std::size_t>(position) >= rowModel->chipCount()) return;
    items.push_back(rowModel->chipAt(static_cast<std::size_t>(position)).json());
  });
  return items;
}

void SearchOrderDetail3Cell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = bounds().width();
  if (auto label = title.lock()) label->setFrame({15, 12, width - 30, 20});
  if (auto container = containerView.lock()) {
    // A row lower than kContainerTop (44) would give a negative height, hence the limit at 0; a
    // row 93 high leaves 49 for the chips.
    container->setFrame({kSideMargin, kContainerTop, width - 2 * kSideMargin,
                         std::max(0.0, bounds().height() - kContainerTop)});
  }
}

}  // namespace vorn

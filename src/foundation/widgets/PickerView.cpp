/*
 * Feeds a wheel from pickerData and reports the user's answer to the delegate. awakeFromNib
 * connects the wheel, which then asks for its row count, sizes and titles and reports turns to
 * didSelectRow. On confirm, successClick asks the wheel afresh which row it shows. modelType
 * decides which alternative of the row variant is read throughout, so it has to match what
 * pickerData holds.
 */
#include "foundation/widgets/PickerView.h"

#include <algorithm>

#include "recharge/records/DataGameCategoryModel.h"
#include "platform/ui/Button.h"

namespace vorn {

PickerView::PickerView(const ui::Rect& frame) : ui::View(frame) {}

void PickerView::awakeFromNib() {
  ui::View::awakeFromNib();
  // Locking the weak pointer gives null when no shared_ptr owns the panel, where shared_from_this
  // would throw; the wheel is then left unconnected.
  auto self = std::static_pointer_cast<PickerView>(weak_from_this().lock());
  if (auto wheel = pickerView.lock()) {
    if (self) {
      wheel->setDelegate(self);
      wheel->setDataSource(self);
    }
    wheel->setShowsSelectionIndicator(true);
  }
  setBorderWidth(0.5);
  setBorderColor(ui::Color::grayColor());
}

void PickerView::showPickView() { setHidden(false); }

void PickerView::cancelClick(ui::Button&) {
  auto keep = weak_from_this().lock();
  if (auto target = delegate.lock()) target->cancelButtonClick();
}

// The row pointer leads into pickerData, so the value is copied to a member before the delegate
// hears of it; the delegate may then refill the list. An empty text counts as no row and ends as a
// cancel, whatever qqType says.
void PickerView::successClick(ui::Button&) {
  auto keep = weak_from_this().lock();
  auto target = delegate.lock();
  const PickerViewRow* row = shownRow();
  if (modelType == kNumberType) {
    const auto* text = row ? std::get_if<std::string>(row) : nullptr;
    if (!text || text->empty()) {
      if (target) target->cancelButtonClick();
      return;
    }
    seletedData = *text;
    if (!target) return;
    if (type) {
      target->sureButtonTypeClick(seletedData);
    } else {
      target->sureButtonClick(seletedData);
    }
  } else if (modelType == kCategoryType) {
    const auto* record = row ? std::get_if<std::shared_ptr<DataGameCategoryModel>>(row) : nullptr;
    // Covers three cases alike: no row shown, a row that holds a text instead of a record, and a
    // null record.
    if (!record || !*record) {
      if (!target) return;
      if (qqType) {
        target->QQsureButtonClick();
      } else {
        target->cancelButtonClick();
      }
      return;
    }
    gameCateModel = *record;
    if (!target) return;
    if (type) {
      target->sureButtonTypeClick(gameCateModel);
    } else {
      target->sureButtonClick(gameCateModel);
    }
  }
}

long PickerView::numberOfComponentsInPickerView(ui::PickerView&) {
  // The wheel asks this on every reload, that is for every new list: what was turned to in the
  // list before must not be taken for a row of this one.
  seletedData.clear();
  gameCateModel.reset();
  return 1;
}

long PickerView::numberOfRowsInComponent(ui::PickerView&, long) { return static_cast<long>(pickerData.size()); }

double PickerView::widthForComponent(ui::PickerView&, long) { return bounds().width(); }

double PickerView::rowHeightForComponent(ui::PickerView&, long) { return kRowHeight; }

// For records `type` wins over `pointType`, and CateName is used when both are off. A row whose
// kind does not fit modelType has no title.
std::optional<std::string> PickerView::titleForRow(ui::PickerView&, long row, long) {
  const PickerViewRow* entry = rowAt(row);
  if (!entry) return std::nullopt;
  if (modelType == kNumberType) {
    if (const auto* text = std::get_if<std::string>(entry)) return *text;
    return std::nullopt;
  }
  if (modelType == kCategoryType) {
    const auto* record = std::get_if<std::shared_ptr<DataGameCategoryModel>>(entry);
    if (!record || !*record) return std::nullopt;
    const auto& model = **record;
    if (type) return model.GameName.stringValue();
    if (pointType) return model.Name.stringValue();
    return model.CateName.stringValue();
  }
  return std::nullopt;
}

// A row out of range or of the wrong kind leaves the remembered choice as it was.
void PickerView::didSelectRow(ui::PickerView&, long row, long) {
  const PickerViewRow* entry = rowAt(row);
  if (!entry) return;
  if (modelType == kNumberType) {
    if (const auto* text = std::get_if<std::string>(entry)) seletedData = *text;
  } else if (modelType == kCategoryType) {
    if (const auto* record = std::get_if<std::shared_ptr<DataGameCategoryModel>>(entry)) gameCateModel = *record;
  }
}

void PickerView::layoutSubviews() {
  const double width = bounds().width();
  if (auto cancel = cancelBtn.lock()) cancel->setFrame({0, 0, 70, kButtonBarHeight});
  if (auto confirm = successBtn.lock()) confirm->setFrame({width - 70, 0, 70, kButtonBarHeight});
  if (auto wheel = pickerView.lock()) {
    // A panel 300 high leaves the wheel 256 below the button bar. The lower bound of 0 prevents a
    // negative height when the panel is shorter than the bar.
    wheel->setFrame({0, kButtonBarHeight, width, std::max(0.0, bounds().height() - kButtonBarHeight)});
  }
}

// The pointer is good until pickerData changes; null stands for a row outside the list.
const PickerViewRow* PickerView::rowAt(long row) const {
  if (row < 0 || row >= static_cast<long>(pickerData.size())) return nullptr;
  return &pickerData[static_cast<std::size_t>(row)];
}

const PickerViewRow* PickerView::shownRow() {
  auto wheel = pickerView.lock();
  if (!wheel) return nullptr;
  // Going through rowAt turns a wheel position that the current list does not have, such as row 0
  // of an empty list, into null.
  return rowAt(wheel->selectedRowInComponent(0));
}

}  // namespace vorn

/*
 * Feeds the wheel from `pickerData` and turns a tap on either button into a delegate call. The
 * caller fills `pickerData` and `modelType` first, since the row count and the titles are read
 * from them. Turning the wheel stores only the dictionary in `seletedData`; `selectIndex` follows
 * on a confirm, so a cancelled turn does not change the row the panel opens on next.
 */
#include "recharge/mobile/RechargePickerView.h"

#include <algorithm>

#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Nib.h"

namespace vorn {

RechargePickerView::RechargePickerView(const ui::Rect& frame) : ui::View(frame) {}

RechargePickerView::~RechargePickerView() = default;

void RechargePickerView::awakeFromNib() {
  ui::View::awakeFromNib();
  // `weak_from_this()` gives null until a shared_ptr owns the panel, so the wheel cannot be wired
  // in the constructor; `pickerView` is also set only after construction.
  auto self = std::static_pointer_cast<RechargePickerView>(weak_from_this().lock());
  if (auto wheel = pickerView.lock()) {
    wheel->setDelegate(self);
    wheel->setDataSource(self);
    wheel->setShowsSelectionIndicator(true);
  }
  setBorderWidth(0.5);
  setBorderColor(ui::Color::grayColor());
}

// For any other `modelType` the result is null: rows are still counted, but they get no title and
// turning to one is ignored.
const char* RechargePickerView::titleKey() const {
  if (modelType == kFlowType) return "number";
  if (modelType == kRangeType) return "Area";
  return nullptr;
}

void RechargePickerView::showPickView() {
  // A list that became shorter than the row confirmed last opens on its first row.
  if (selectIndex < 0 || static_cast<std::size_t>(selectIndex) >= pickerData.size()) selectIndex = 0;
  if (auto wheel = pickerView.lock(); wheel && !pickerData.empty()) wheel->selectRow(selectIndex, 0, false);
  setHidden(false);
}

void RechargePickerView::cancelClick() {
  // The delegate may drop the panel's last owner in reply, so `keep` holds it until the call
  // returns.
  auto keep = weak_from_this().lock();
  if (auto target = delegate.lock()) target->cancelButtonClick();
}

void RechargePickerView::successClick() {
  auto keep = weak_from_this().lock();
  // Without a turn of the wheel, the remembered row stands in. An empty list then reports nothing
  // to the delegate.
  if (!seletedData) {
    // The list may have become shorter since the row was confirmed: then its first row.
    if (pickerData.empty()) return;
    if (selectIndex < 0 || static_cast<std::size_t>(selectIndex) >= pickerData.size()) selectIndex = 0;
    seletedData = pickerData[static_cast<std::size_t>(selectIndex)];
  }
  // The row is found by value, so of two equal dictionaries at rows 1 and 3 the stored index is 1.
  // If the dictionary has left the list, `selectIndex` stays as it was, yet the choice is still
  // reported.
  const auto at = std::find(pickerData.begin(), pickerData.end(), *seletedData);
  if (at != pickerData.end()) selectIndex = static_cast<long>(at - pickerData.begin());
  if (auto target = delegate.lock()) target->sureButtonClick(*seletedData);
}

long RechargePickerView::numberOfRowsInComponent(ui::PickerView&, long) { return static_cast<long>(pickerData.size()); }

std::optional<std::string> RechargePickerView::titleForRow(ui::PickerView&, long row, long) {
  const char* key = titleKey();
  if (!key || row < 0 || static_cast<std::size_t>(row) >= pickerData.size()) return std::nullopt;
  return pickerData[static_cast<std::size_t>(row)][key].stringValue();
}

void RechargePickerView::didSelectRow(ui::PickerView&, long row, long) {
  if (!titleKey() || row < 0 || static_cast<std::size_t>(row) >= pickerData.size()) return;
  seletedData = pickerData[static_cast<std::size_t>(row)];
}

void RechargePickerView::layoutSubviews() {
  const double width = bounds().width();
  if (auto cancel = cancelBtn.lock()) cancel->setFrame({0, 0, 70, kButtonBarHeight});
  if (auto confirm = successBtn.lock()) confirm->setFrame({width - 70, 0, 70, kButtonBarHeight});
  // The wheel takes what the bar leaves: 216 of the nib's 260. A panel 30 high gives 0 instead of
  // -14.
  if (auto wheel = pickerView.lock())
    wheel->setFrame({0, kButtonBarHeight, width, std::max(0.0, bounds().height() - kButtonBarHeight)});
}

void RechargePickerView::registerNib() {
  ui::Nib::registerNib("RechargePickerView", [](const std::shared_ptr<void>&) {
    auto panel = std::make_shared<RechargePickerView>(ui::Rect{0, 0, 320, 260});
    panel->setBackgroundColor(ui::Color::whiteColor());
    auto cancel = std::make_shared<ui::Button>();
    cancel->setName("cancelBtn");
    cancel->setTitle("取消");
    cancel->setTitleColor(ui::Color::rgb255(106, 106, 106));
    // The panel owns its buttons and they own these handlers, so a strong capture would be a cycle
    // that keeps the panel alive forever.
    std::weak_ptr<RechargePickerView> weak = panel;
    cancel->addTarget([weak](ui::Control&) {
      if (auto self = weak.lock()) self->cancelClick();
    }, ui::ControlEvent::TouchUpInside, panel.get());
    auto confirm = std::make_shared<ui::Button>();
    confirm->setName("successBtn");
    confirm->setTitle("确定");
    confirm->setTitleColor(ui::Color::rgb255(255, 102, 0));
    confirm->addTarget([weak](ui::Control&) {
      if (auto self = weak.lock()) self->successClick();
    }, ui::ControlEvent::TouchUpInside, panel.get());
    auto wheel = std::make_shared<ui::PickerView>();
    wheel->setName("pickerView");
    panel->addSubview(wheel);
    panel->addSubview(cancel);
    panel->addSubview(confirm);
    panel->pickerView = wheel;
    panel->cancelBtn = cancel;
    panel->successBtn = confirm;
    // Layout reaches the three views through the weak fields, so it has to come after they are
    // set.
    panel->layoutIfNeeded();
    return std::vector<std::shared_ptr<ui::View>>{panel};
  });
}

}  // namespace vorn

#include "order/place/cells/OrderFillIndemnityCell.h"

#include "order/place/records/OrderConfigModel.h"
#include "order/place/records/OrderFillCoordinate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"

namespace vorn {

OrderFillIndemnityCell::OrderFillIndemnityCell(const std::string& reuseIdentifier) : OrderFillBaseCell(reuseIdentifier) {
  const double width = ui::screenWidth();
  auto label = std::make_shared<ui::Label>(ui::Rect(15, 14, width - 90, 20));
  label->setName("indemnityPriceLabel");
  label->setFont(ui::Font::systemFontOfSize(15));
  label->setTextColor(ui::Color::rgb255(74, 74, 74));
  auto toggle = std::make_shared<ui::Switch>(ui::Rect(width - 66, 8, 51, 31));
  toggle->setName("indemnitySwitch");
  toggle->setOn(false);
  toggle->addTarget(this, &OrderFillIndemnityCell::indemnityStatusChanged, ui::ControlEvent::ValueChanged);
  contentView()->addSubview(label);
  contentView()->addSubview(toggle);
  indemnityPriceLabel = label;
  indemnitySwitch = toggle;
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kOderFillIdIncrementUpdateStatus, [this](const platform::Notification& note) { updateSwitch(note.object); });
}

OrderFillIndemnityCell::~OrderFillIndemnityCell() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void OrderFillIndemnityCell::setModel(const std::shared_ptr<OrderConfigModel>& record) {
  OrderFillBaseCell::setModel(record);
  auto label = indemnityPriceLabel.lock();
  auto toggle = indemnitySwitch.lock();
  if (!record || !label) return;
  if (record->Quantity.isNilOrNull()) record->Quantity = "1";
  // A reused cell shows the record's choice, not the switch state of the row it showed before.
  if (cellTag == OrderFillCoordinate::kIndemnityTag && record->isIndemnity) {
    label->setText("交易保险：￥" + record->countIndemnityPrice(record->goodsAmount()).text());
    if (toggle) toggle->setOn(record->isPostSaleIndemnity);
  } else if (cellTag > OrderFillCoordinate::kFirstIncrementTag - 1) {
    const auto index = cellTag - OrderFillCoordinate::kFirstIncrementTag;
    if (index < 0 || index >= static_cast<std::int64_t>(record->IncrementConfigArray.size())) return;
    auto service = record->IncrementConfigArray[static_cast<std::size_t>(index)];
    idIncrementModel = service;
    label->setText(service->Name.stringValue() + "：￥" + service->price().text());
    if (toggle) toggle->setOn(service->isSeletedIncrement);
  }
}

void OrderFillIndemnityCell::indemnityStatusChanged() {
  auto toggle = indemnitySwitch.lock();
  if (!toggle) return;
  auto target = delegate.lock();
  if (cellTag == OrderFillCoordinate::kIndemnityTag) {
    if (model) model->isPostSaleIndemnity = toggle->isOn();
    if (target) target->orderIndemnityStatus(toggle->isOn());
    return;
  }
  auto service = idIncrementModel.lock();
  if (toggle->isOn()) {
    // The switch turns on only once the value-added form has confirmed the service.
    toggle->setOn(false);
    if (target) target->changeIncrementSwitch(service, true);
  } else if (target) {
    target->changeIncrementSwitch(service, false);
  }
}

void OrderFillIndemnityCell::updateSwitch(const std::shared_ptr<void>& object) {
  auto confirmed = std::static_pointer_cast<OrderIdIncrementModel>(object);
  auto service = idIncrementModel.lock();
  auto toggle = indemnitySwitch.lock();
  if (!confirmed || !service || !toggle) return;
  if (confirmed->Id == service->Id) toggle->setOn(true);
}

}  // namespace vorn

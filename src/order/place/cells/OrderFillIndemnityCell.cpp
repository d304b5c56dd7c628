/*
 * Runs a switch row that stands for either the order's insurance or one value-added service, told
 * apart by the cell's tag. Insurance takes effect at once: the record is written and the delegate
 * told. A service takes a longer way: the switch falls back to off, the delegate is asked, and the
 * confirming notification turns it on through updateSwitch. The tag must be set before setModel,
 * which also ties the row to its service.
 */
#include "order/place/cells/OrderFillIndemnityCell.h"

#include "foundation/Money.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/records/OrderFillCoordinate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextMetrics.h"

namespace vorn {

namespace {

// The row's line: the name, then "：￥" and the price. The price is what the buyer agrees to, so
// it shows whole; a name too long for the row gives way, its end cut off for "…".
std::string nameWithPrice(const std::string& name, Money price, const ui::Font& font, double room) {
  const std::string priced = "：￥" + price.text();
  if (ui::TextMetrics::sizeWithFont(name + priced, font).width <= room) return name + priced;
  const std::string ellipsis = "…";
  // Ellipsis and price are set aside first and the name gets the rest. With 230 points of room and
  // 80 for those two, 150 remain, enough for ten characters of 15. If nothing remains, the loop
  // stops at once and only "…" and the price show.
  double left = room - ui::TextMetrics::sizeWithFont(ellipsis + priced, font).width;
  std::string kept;
  for (const auto& item : ui::TextMetrics::items(name, font)) {
    if (item.width > left) break;
    left -= item.width;
    kept += item.text;
  }
  return kept + ellipsis + priced;
}

}  // namespace

OrderFillIndemnityCell::OrderFillIndemnityCell(const std::string& reuseIdentifier) : OrderFillBaseCell(reuseIdentifier) {
  const double width = ui::screenWidth();
  // On a 320-point screen the label ends at 245 and the switch begins at 254, so a fitted line
  // never runs under it.
  auto label = std::make_shared<ui::Label>(ui::Rect(15, 14, width - 90, 20));
  label->setName("indemnityPriceLabel");
  label->setFont(ui::Font::systemFontOfSize(15));
  label->setTextColor(ui::Color::rgb255(74, 74, 74));
  label->setFixedSize(true);  // its text is fitted to the room beside the switch
  auto toggle = std::make_shared<ui::Switch>(ui::Rect(width - 66, 8, 51, 31));
  toggle->setName("indemnitySwitch");
  toggle->setOn(false);
  toggle->addTarget(this, &OrderFillIndemnityCell::indemnityStatusChanged, ui::ControlEvent::ValueChanged);
  contentView()->addSubview(label);
  contentView()->addSubview(toggle);
  indemnityPriceLabel = label;
  indemnitySwitch = toggle;
  // The callback holds a bare this, so it must not outlive the cell; the destructor removes it.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kOderFillIdIncrementUpdateStatus, [this](const platform::Notification& note) { updateSwitch(note.object); });
}

OrderFillIndemnityCell::~OrderFillIndemnityCell() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void OrderFillIndemnityCell::setModel(const std::shared_ptr<OrderConfigModel>& record) {
  OrderFillBaseCell::setModel(record);
  auto label = indemnityPriceLabel.lock();
  auto toggle = indemnitySwitch.lock();
  if (!record || !label) return;
  // Writes the default into the shared record itself, before the amounts below are asked from it.
  if (record->Quantity.isNilOrNull()) record->Quantity = "1";
  // A reused cell shows the record's choice, not the switch state of the row it showed before.
  if (cellTag == OrderFillCoordinate::kIndemnityTag && record->isIndemnity) {
    label->setText(nameWithPrice("交易保险", record->countIndemnityPrice(record->goodsAmount()), label->font(),
                                 label->frame().width()));
    if (toggle) toggle->setOn(record->isPostSaleIndemnity);
  } else if (cellTag > OrderFillCoordinate::kFirstIncrementTag - 1) {
    // The tag's distance from the first service tag is the array index: 20151107 is the service at
    // 2. An insurance row whose record has isIndemnity false also comes here, with index 99, and
    // normally leaves at the bounds check.
    const auto index = cellTag - OrderFillCoordinate::kFirstIncrementTag;
    if (index < 0 || index >= static_cast<std::int64_t>(record->IncrementConfigArray.size())) return;
    auto service = record->IncrementConfigArray[static_cast<std::size_t>(index)];
    idIncrementModel = service;
    label->setText(nameWithPrice(service->Name.stringValue(), service->price(), label->font(), label->frame().width()));
    if (toggle) toggle->setOn(service->isSeletedIncrement);
  }
}

void OrderFillIndemnityCell::indemnityStatusChanged() {
  auto toggle = indemnitySwitch.lock();
  if (!toggle) return;
  auto target = delegate.lock();
  if (cellTag == OrderFillCoordinate::kIndemnityTag) {
    // The record is updated before the delegate hears of it, so a delegate reading the record
    // finds the new choice.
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
    // Turning off needs no confirmation: the switch stays off and the delegate is told. This cell
    // does not write the service's own selected flag.
    target->changeIncrementSwitch(service, false);
  }
}

void OrderFillIndemnityCell::updateSwitch(const std::shared_ptr<void>& object) {
  // The cast is unchecked, so whoever posts this notification must send an OrderIdIncrementModel
  // as its object.
  auto confirmed = std::static_pointer_cast<OrderIdIncrementModel>(object);
  auto service = idIncrementModel.lock();
  auto toggle = indemnitySwitch.lock();
  if (!confirmed || !service || !toggle) return;
  // Every living cell of this kind gets the notification; the Id picks the row concerned, and the
  // others keep their state.
  if (confirmed->Id == service->Id) toggle->setOn(true);
}

}  // namespace vorn

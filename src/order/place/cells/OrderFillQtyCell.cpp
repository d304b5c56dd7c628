/*
 * Steps the order quantity with a three-part control whose middle title is both the display and
 * the number the next step starts from. setModel has to run first, to put the record's quantity
 * there; a step then writes the record, tells the delegate and updates the title.
 */
#include "order/place/cells/OrderFillQtyCell.h"

#include "order/place/records/OrderConfigModel.h"
#include "platform/core/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

namespace vorn {

OrderFillQtyCell::OrderFillQtyCell(const std::string& reuseIdentifier) : OrderFillBaseCell(reuseIdentifier) {
  auto title = std::make_shared<ui::Label>(ui::Rect(15, 14, 70, 20));
  title->setText("数量");
  title->setFont(ui::Font::systemFontOfSize(15));
  title->setTextColor(ui::Color::rgb255(154, 154, 154));
  contentView()->addSubview(title);
  auto segment = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"-", "1", "+"}, ui::Rect(85, 9, 120, 30));
  segment->setName("qtySegment");
  segment->setTitleFont(ui::Font::systemFontOfSize(15));
  segment->setTitleColor(ui::Color::rgb255(74, 74, 74));
  segment->addTarget(this, &OrderFillQtyCell::qtySegmentChanged, ui::ControlEvent::ValueChanged);
  contentView()->addSubview(segment);
  qtySegment = segment;
}

void OrderFillQtyCell::setModel(const std::shared_ptr<OrderConfigModel>& record) {
  OrderFillBaseCell::setModel(record);
  auto segment = qtySegment.lock();
  if (!record || !segment) return;
  // No quantity yet counts as one, and this is written back so that record and title agree.
  if (record->Quantity.isNilOrNull()) record->Quantity = "1";
  const long long quantity = record->Quantity.intValue();
  // With 3 on offer, minus is off at 1, both are on at 2 and plus is off at 3. With 1 on offer the
  // whole control is off.
  segment->setEnabled(quantity != 1, 0);
  segment->setEnabled(quantity < record->commodityQty, 2);
  segment->setEnabled(record->commodityQty != 1);
  segment->setTitle(record->Quantity.stringValue(), 1);
}

void OrderFillQtyCell::qtySegmentChanged() {
  auto segment = qtySegment.lock();
  if (!segment || !model) return;
  const long long q = platform::Value(segment->titleForSegmentAtIndex(1)).intValue();
  auto target = delegate.lock();
  switch (segment->selectedSegmentIndex()) {
    case 0:
      segment->setEnabled(true, 2);
      // From 2, minus gives 1 and turns itself off.
      if (q - 1 <= 1) segment->setEnabled(false, 0);
      // The record comes before the call, as the form works its total out from the record.
      model->Quantity = std::to_string(q - 1);
      if (target) target->orderQtyReduce();
      segment->setTitle(std::to_string(q - 1), 1);
      break;
    case 2:
      segment->setEnabled(true, 0);
      // With 3 on offer, plus from 2 gives 3 and turns itself off.
      if (q + 1 >= model->commodityQty) segment->setEnabled(false, 2);
      model->Quantity = std::to_string(q + 1);
      if (target) target->orderQtyIncrease();
      segment->setTitle(std::to_string(q + 1), 1);
      break;
    default:
      // A tap on the number itself leaves the record alone.
      segment->setTitle(std::to_string(q), 1);
      break;
  }
}

}  // namespace vorn

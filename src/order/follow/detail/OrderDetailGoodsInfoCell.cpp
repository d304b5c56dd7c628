#include "order/follow/detail/OrderDetailGoodsInfoCell.h"

#include "foundation/OperationHelp.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

OrderDetailGoodsInfoCell::OrderDetailGoodsInfoCell() {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, 100});
  const char* names[] = {"goodTitleLabel", "goodTitleInfoLabel", "goodDescribeLabel", "goodDescribeInfoLabel",
                         "goodTypeLabel", "goodTypeInfoLabel"};
  std::weak_ptr<ui::Label>* slots[] = {&goodTitleLabel, &goodTitleInfoLabel, &goodDescribeLabel, &goodDescribeInfoLabel,
                                       &goodTypeLabel, &goodTypeInfoLabel};
  for (int i = 0; i < 6; ++i) {
    const bool info = i % 2 == 1;
    auto label = std::make_shared<ui::Label>(ui::Rect{info ? 90.0 : 15.0, 10.0 + 28 * (i / 2), info ? width - 105 : 70, 20});
    label->setName(names[i]);
    label->setFont(ui::Font::systemFontOfSize(14));
    contentView()->addSubview(label);
    *slots[i] = label;
  }
}

void OrderDetailGoodsInfoCell::setModel(const std::shared_ptr<OrderDetailModel>& order) {
  OrderDetailBaseCell::setModel(order);
  if (!order) return;
  std::string typeInfo;
  switch (order->BasicType.isNilOrNull() ? -1 : order->BasicType.intValue()) {
    case 0: typeInfo = "装备"; break;
    case 1: typeInfo = "游戏币"; break;
    case 2: typeInfo = "帐号"; break;
    case 5:
    case 7: typeInfo = "点卡"; break;
    case 9: typeInfo = "手机充值卡"; break;
    default: break;
  }
  configGoodTitle("商品标题", typeInfo.empty() ? "" : "商品类型", typeInfo, order);
}

void OrderDetailGoodsInfoCell::configGoodTitle(const std::string& title, const std::string& typeTitle,
                                               const std::string& typeInfo, const std::shared_ptr<OrderDetailModel>& order) {
  if (auto label = goodTitleLabel.lock()) label->setText(title);
  if (auto label = goodTitleInfoLabel.lock()) label->setText(order->Name.stringValue());
  if (auto label = goodDescribeLabel.lock()) label->setText("游戏区服");
  if (auto label = goodDescribeInfoLabel.lock())
    label->setText(OperationHelp::getGameInfo(order->GameName.stringValue(), order->AreaName.stringValue(),
                                              order->ServerName.stringValue(), "", ">"));
  if (auto label = goodTypeLabel.lock()) label->setText(typeTitle);
  if (auto label = goodTypeInfoLabel.lock()) label->setText(typeInfo);
}

}  // namespace vorn

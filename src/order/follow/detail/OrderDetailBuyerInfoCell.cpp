#include "order/follow/detail/OrderDetailBuyerInfoCell.h"

#include "foundation/widgets/CustomImageView.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

OrderDetailBuyerInfoCell::OrderDetailBuyerInfoCell() {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, 110});
  auto make = [&](const char* name, ui::Rect frame, double size) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(size));
    contentView()->addSubview(label);
    return label;
  };
  buyerInfoTitle = make("buyerInfoTitle", {15, 10, width - 30, 20}, 15);
  buyerInfoContent = make("buyerInfoContent", {15, 35, width - 110, 18}, 14);
  deliverPlaceName = make("deliverPlaceName", {15, 58, width - 110, 18}, 14);
  auto picture = std::make_shared<CustomImageView>(ui::Rect{width - 85, 35, 70, 70});
  picture->setName("deliverPlaceImageUrl");
  contentView()->addSubview(picture);
  deliverPlaceImageUrl = picture;
}

void OrderDetailBuyerInfoCell::awakeFromNib() {
  if (auto picture = deliverPlaceImageUrl.lock()) picture->addTarget(this, &OrderDetailBuyerInfoCell::tapImageRespond);
}

void OrderDetailBuyerInfoCell::setModel(const std::shared_ptr<OrderDetailModel>& order) {
  OrderDetailBaseCell::setModel(order);
  if (!order) return;
  if (auto title = buyerInfoTitle.lock()) title->setText("收货信息");
  const std::string role = order->BuyerGameRole.stringValue();
  const std::string receiver = role.empty() ? order->RoleName.stringValue() : role;
  const long long kind = order->BasicType.intValue();
  if (auto content = buyerInfoContent.lock())
    content->setText(((kind == 9 || kind == 5) ? "充值号码：" : "收货角色：") + receiver);
  if (auto place = deliverPlaceName.lock()) place->setText(order->DeliverPlaceName.stringValue());
  if (auto picture = deliverPlaceImageUrl.lock()) {
    const std::string url = order->DeliverPlaceImageUrl.stringValue();
    if (url.empty()) picture->setImage(nullptr);
    else picture->setImageWithURL(url, ui::Image::imageNamed("placeholderImage"));
  }
}

void OrderDetailBuyerInfoCell::tapImageRespond(CustomImageView&) {
  if (auto target = delegate.lock()) target->showJSReceiveInfoDeliverPlaceImageUrl();
}

}  // namespace vorn

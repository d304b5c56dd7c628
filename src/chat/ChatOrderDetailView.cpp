/*
 * Shows an order in five stacked labels above a send button. The constructor makes the views,
 * awakeFromNib adds the decoration, and returnSizeLoadUIDataWithOrderDetailModel fills the labels,
 * sums their heights into the panel's size and forces a layout. That sum and layoutSubviews both
 * measure through labelHeight, so the two must keep using the same width.
 */
#include "chat/ChatOrderDetailView.h"

#include <limits>

#include "foundation/OperationHelp.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

const ui::Color kOrderLineColor = ui::Color::rgb255(215, 217, 215);
constexpr double kSide = 15;
constexpr double kLabelGap = 10;
constexpr double kButtonGap = 13;
constexpr double kButtonHeight = 40;

std::shared_ptr<ui::Label> makeLabel(const char* name) {
  auto label = std::make_shared<ui::Label>();
  label->setName(name);
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setNumberOfLines(0);
  return label;
}

}  // namespace

ChatOrderDetailView::ChatOrderDetailView() {
  setBackgroundColor(ui::Color::whiteColor());
  // The members are weak, so this array keeps the labels alive until addSubview makes the panel
  // their owner. Its order must match the assignments below.
  std::shared_ptr<ui::Label> labels[] = {makeLabel("orderName"), makeLabel("qufuStr"), makeLabel("countLabel"),
                                         makeLabel("priceLabel"), makeLabel("orderStatus")};
  for (const auto& label : labels) addSubview(label);
  orderName = labels[0];
  qufuStr = labels[1];
  countLabel = labels[2];
  priceLabel = labels[3];
  orderStatus = labels[4];
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->setName("orderClick");
  button->setTitle("发送订单");
  button->setTitleColor(ui::Color::rgba(1.0, 0.4, 0.0));
  addSubview(button);
  orderClick = button;
}

void ChatOrderDetailView::awakeFromNib() {
  ui::View::awakeFromNib();
  if (auto button = orderClick.lock()) {
    button->setCornerRadius(3);
    button->setBorderWidth(0.5);
    button->setBorderColor(kOrderLineColor);
    button->setClipsToBounds(true);
  }
  layer().shadowColor = kOrderLineColor;
  layer().shadowOffset = ui::Size{0, 4};
  layer().shadowOpacity = 0.8;
  layer().shadowRadius = 4;
}

void ChatOrderDetailView::registerNib() {
  // Each load of the nib builds a new panel; the owner passed in is ignored.
  ui::Nib::registerNib(kNibName, [](const std::shared_ptr<void>&) {
    return std::vector<std::shared_ptr<ui::View>>{std::make_shared<ChatOrderDetailView>()};
  });
}

double ChatOrderDetailView::labelHeight(const ui::Label& label) const {
  // Taken from the screen rather than the bounds, because heights are needed before the panel has
  // its new frame. Once it is screen-wide, layoutSubviews arrives at the same width.
  const double width = ui::screenWidth() - 2 * kSide;
  return label.sizeThatFits(ui::Size{width, std::numeric_limits<double>::max()}).height;
}

ui::Size ChatOrderDetailView::returnSizeLoadUIDataWithOrderDetailModel(const std::shared_ptr<OrderDetailModel>& model,
                                                                        ui::Control::Action action) {
  orderDetailModel = model;
  // A null model is shown as a blank order: the captions stay and the values come from a
  // default-made model.
  const OrderDetailModel empty;
  const OrderDetailModel& order = model ? *model : empty;
  const std::string area = "游戏区服: " + OperationHelp::getGameInfo(order.GameName.stringValue(), order.AreaName.stringValue(),
                                                                   order.ServerName.stringValue(), "", "/");
  const std::string count = "数量: " + order.Qty.stringValue() + "件";
  const std::string price = "价格 :￥" + order.TotalPrice.stringValue();
  const std::string status = "付款状态";
  const std::string id = "订单号:" + order.OrderId.stringValue();
  // The card text starts with the order number, which none of the labels shows.
  totalStr = id + "\n" + order.Name.stringValue() + "\n" + area + "\n" + count + "\n" + price + "\n" + status;

  double labels = 0;
  const std::pair<std::weak_ptr<ui::Label>, std::string> texts[] = {
      {orderName, order.Name.stringValue()}, {qufuStr, area}, {countLabel, count}, {priceLabel, price}, {orderStatus, status}};
  for (const auto& [weakLabel, text] : texts) {
    if (auto label = weakLabel.lock()) {
      // The text must be set before measuring, or the height would be that of the previous order.
      label->setText(text);
      labels += labelHeight(*label);
    }
  }
  if (auto button = orderClick.lock()) {
    // Earlier targets are dropped first, so filling the panel again does not leave an old action
    // to run beside the new one. An empty action leaves the button without one.
    button->removeTarget(nullptr);
    if (action) button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside);
  }
  // Five labels of 17 give 85 + 187 = 272. The button then spans 153 to 193, which leaves 79 free
  // below it.
  const ui::Size size{ui::screenWidth(), labels + kFixedHeight};
  setFrame(ui::Rect{frame().origin, size});
  layoutIfNeeded();
  return size;
}

void ChatOrderDetailView::layoutSubviews() {
  const double width = bounds().width() - 2 * kSide;
  double y = kSide;
  for (const auto& weakLabel : {orderName, qufuStr, countLabel, priceLabel, orderStatus}) {
    auto label = weakLabel.lock();
    if (!label) continue;
    const double height = labelHeight(*label);
    label->setFrame(ui::Rect{kSide, y, width, height});
    y += height + kLabelGap;
  }
  // The loop has already left a gap of 10 under the last label, so only 3 more are needed to reach
  // kButtonGap.
  y += kButtonGap - kLabelGap;
  if (auto button = orderClick.lock()) button->setFrame(ui::Rect{kSide, y, width, kButtonHeight});
}

}  // namespace vorn

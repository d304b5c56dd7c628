/*
 * Draws the progress of a paid account order as three numbered steps with a picture and a prompt
 * below. The constructor builds the fixed views. Each setModel call first restores base colours,
 * then maps the order's flow status to one of three cases and adds the colours, text and
 * screenshots of that case. Taps on the picture go to the screen through the weak delegate.
 */
#include "order/follow/detail/OrderDetailAccountStatusCell.h"

#include "foundation/OperationHelp.h"
#include "order/follow/detail/OrderDetailStatusCell.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

namespace {

const ui::Color kGrey = ui::Color::rgb255(215, 217, 215);
const ui::Color kOrange = ui::Color::rgb255(255, 121, 32);
const ui::Color kLightOrange = ui::Color::rgb255(255, 199, 162);
const ui::Color kPaleOrange = ui::Color::rgb255(255, 248, 243);
constexpr const char* kVerifyImage = "Order_AccountStatus_Verify";
constexpr double kTitleMiddle = 30;  // the status picture's middle

// Adds the label to its parent, which then owns it; the cell itself keeps only weak references to
// these labels.
std::shared_ptr<ui::Label> label(ui::View& parent, const char* name, ui::Rect frame, const std::string& text = {}) {
  auto view = std::make_shared<ui::Label>(frame);
  view->setName(name);
  view->setText(text);
  view->setFont(ui::Font::systemFontOfSize(13));
  view->setTextAlignment(ui::TextAlignment::Center);
  parent.addSubview(view);
  return view;
}

}  // namespace

// Lays everything out from the screen width, with fixed vertical positions. Later updates change
// texts, colours and pictures, and of the frames only the title's.
OrderDetailAccountStatusCell::OrderDetailAccountStatusCell() {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, kHeight});
  auto& content = *contentView();
  auto image = std::make_shared<ui::ImageView>(ui::Rect{15, 15, 30, 30});
  image->setName("orderStatusImage");
  content.addSubview(image);
  orderStatusImage = image;
  auto title = label(content, "orderStatusTitle", {55, kTitleMiddle - 10, width - 70, 20});
  title->setTextAlignment(ui::TextAlignment::Left);
  title->setFont(ui::Font::systemFontOfSize(16));
  title->setFixedSize(true);  // placed by setModel beside the picture
  orderStatusTitle = title;
  // The three steps: marks at a quarter, half and three quarters of the width, lines between.
  const double step = width / 4;
  const char* points[] = {"orderPoint1", "orderPoint2", "orderPoint3"};
  const char* names[] = {"orderStatus1", "orderStatus2", "orderStatus3"};
  const char* stepNames[] = {"付款成功", "验证帐号", "提取帐号"};
  std::weak_ptr<ui::Label>* pointSlots[] = {&orderPoint1, &orderPoint2, &orderPoint3};
  std::weak_ptr<ui::Label>* nameSlots[] = {&orderStatus1, &orderStatus2, &orderStatus3};
  for (int i = 0; i < 3; ++i) {
    // Each mark is 20 wide and centred on its step: at a width of 360 the step is 90 and the marks
    // start at 80, 170 and 260. The corner radius of 10 makes them round.
    auto point = label(content, points[i], {step * (i + 1) - 10, 70, 20, 20}, std::to_string(i + 1));
    point->setCornerRadius(10);
    point->setBorderWidth(1);
    point->setBorderColor(kOrange);
    *pointSlots[i] = point;
    *nameSlots[i] = label(content, names[i], {step * (i + 1) - 40, 95, 80, 18}, stepNames[i]);
  }
  const char* lines[] = {"orderLine1", "orderLine2", "orderLine3", "orderLine4"};
  std::weak_ptr<ui::Label>* lineSlots[] = {&orderLine1, &orderLine2, &orderLine3, &orderLine4};
  // The lines fill the gaps between the marks and keep 15 points free at both ends. At a width of
  // 360 they run from 15 to 80, 100 to 170, 190 to 260 and 280 to 345. Their top of 79 and height
  // of 2 put them on the middle of the marks, at 80.
  const double lineXs[] = {15, step + 10, step * 2 + 10, step * 3 + 10};
  const double lineWidths[] = {step - 25, step - 20, step - 20, width - step * 3 - 25};
  for (int i = 0; i < 4; ++i) {
    auto line = label(content, lines[i], {lineXs[i], 79, lineWidths[i], 2});
    // The lines up to the second mark start orange, because payment is already done when this row
    // shows.
    line->setBackgroundColor(i < 2 ? kOrange : kGrey);
    *lineSlots[i] = line;
  }
  auto prompt = std::make_shared<ui::ImageView>(ui::Rect{15, 130, width - 30, 160});
  prompt->setName("orderStatusPromptImage");
  content.addSubview(prompt);
  orderStatusPromptImage = prompt;
  // Sits 5 points inside the top right corner of the prompt picture and carries the picture count.
  auto badge = std::make_shared<ui::ImageView>(ui::Rect{width - 60, 135, 40, 15});
  badge->setName("orderStatusPromptNumImage");
  content.addSubview(badge);
  orderStatusPromptNumImage = badge;
  // Has the same frame as the prompt picture and is added after it, so it lies on top and receives
  // the taps.
  auto button = std::make_shared<ui::Button>(ui::Rect{15, 130, width - 30, 160});
  button->setName("showAccountImage");
  button->addTarget(this, &OrderDetailAccountStatusCell::showAccountImage, ui::ControlEvent::TouchUpInside);
  content.addSubview(button);
  showAccountImageButton = button;
  auto text = label(content, "orderStatusPromptContent", {15, 300, width - 30, 45});
  text->setNumberOfLines(0);
  text->setTextAlignment(ui::TextAlignment::Left);
  orderStatusPromptContent = text;
}

// Creates the count label on first use. The cell owns it, unlike the other labels, because it has
// no parent until showAccountImagesWithModel puts it on the badge.
std::shared_ptr<ui::Label> OrderDetailAccountStatusCell::countLabel() {
  if (!orderInfoSubscriptImageCountLabel) {
    auto label = std::make_shared<ui::Label>(ui::Rect{20, 0, 25, 15});
    label->setName("orderInfoSubscriptImageCountLabel");
    label->setFont(ui::Font::systemFontOfSize(12));
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    orderInfoSubscriptImageCountLabel = label;
  }
  return orderInfoSubscriptImageCountLabel;
}

void OrderDetailAccountStatusCell::setModel(const std::shared_ptr<OrderDetailModel>& order) {
  OrderDetailBaseCell::setModel(order);
  if (!order) return;
  // The wait-pay row this one replaces on its screen stops counting; other screens' rows go on.
  if (auto screen = delegate.lock()) {
    // The sender is the address of the whole screen object, which dynamic_cast to void gives
    // whatever base class the delegate pointer has. Observers that filter by screen need this same
    // address. The pointer also shares ownership, so the screen stays alive during the post.
    platform::NotificationCenter::defaultCenter().post(
        OrderDetailStatusCell::kCloseNotification, platform::Value(),
        std::shared_ptr<void>(screen, const_cast<void*>(dynamic_cast<const void*>(screen.get()))));
  }
  if (auto image = orderStatusImage.lock()) image->setImage(ui::Image::imageNamed("Order_SuccessPay"));
  if (auto title = orderStatusTitle.lock()) {
    const std::string text = order->OrderFlowStatus.stringValue();
    title->setText(text.empty() ? "付款完成，等待发货" : text);
    // Up to two lines beside the picture, above the steps.
    const double height = OrderDetailStatusCell::fitTitle(*title, OrderDetailStatusCell::kTitleLines);
    const ui::Rect frame = title->frame();
    // Keeps the title centred on the status picture: a height of 20 spans 20 to 40, a height of 40
    // spans 10 to 50, still above the marks at 70.
    title->setFrame({frame.minX(), kTitleMiddle - height / 2, frame.width(), height});
  }
  // Hidden until showAccountImagesWithModel finds a picture list, so a count from an earlier order
  // does not linger.
  if (auto badge = orderStatusPromptNumImage.lock()) badge->setHidden(true);
  // The base look.
  for (const auto* line : {&orderLine3, &orderLine4})
    if (auto view = line->lock()) view->setBackgroundColor(kGrey);
  if (auto point = orderPoint1.lock()) point->setBorderColor(kOrange);
  if (auto point = orderPoint3.lock()) {
    point->setBorderColor(kGrey);
    point->setTextColor(kGrey);
  }
  if (auto name = orderStatus3.lock()) name->setTextColor(kGrey);

  auto prompt = orderStatusPromptContent.lock();
  // Case 0 means the account is still being verified and leaves step 3 grey. Cases 1 and 2 both
  // tick step 2 and highlight step 3; they differ in the prompt and in the last line's colour.
  switch (OperationHelp::accountStatusOfPaidWithOrderFlowStatus(order->OrderFlowStatusValue)) {
    case 0:
      if (prompt) prompt->setText("亲！客服人员正帮您验证帐号信息，并上传角色截图，请耐心等待-");
      if (auto image = orderStatusPromptImage.lock()) image->setImage(ui::Image::imageNamed(kVerifyImage));
      break;
    case 1:
      validateAccountSuccessConfigUI();
      if (prompt) prompt->setText("亲！若您对帐号满意，请联系客服提取帐号\n若您不满意，可联系客服退款");
      showAccountImagesWithModel(order);
      break;
    case 2:
      validateAccountSuccessConfigUI();
      // Has to follow validateAccountSuccessConfigUI, which paints this line grey.
      if (auto line = orderLine4.lock()) line->setBackgroundColor(kLightOrange);
      if (prompt) prompt->setText("亲！点击提取帐号完成交易");
      showAccountImagesWithModel(order);
      break;
    default: break;
  }
}

// Applies the look shared by both verified cases: step 2 gets a tick in place of its number, and
// step 3 is filled to stand out as the next one.
void OrderDetailAccountStatusCell::validateAccountSuccessConfigUI() {
  const ui::Color orange = kOrange;
  if (auto line = orderLine3.lock()) line->setBackgroundColor(kLightOrange);
  if (auto point = orderPoint2.lock()) {
    point->setText("✔︎");
    point->setTextColor(orange);
    point->setBackgroundColor(kPaleOrange);
    point->setBorderColor(orange);
  }
  if (auto name = orderStatus2.lock()) name->setTextColor(orange);
  if (auto point = orderPoint3.lock()) {
    point->setTextColor(ui::Color::whiteColor());
    point->setBackgroundColor(orange);
    point->setBorderColor(orange);
  }
  if (auto name = orderStatus3.lock()) name->setTextColor(orange);
  if (auto line = orderLine4.lock()) line->setBackgroundColor(kGrey);
}

// An order without a list shows the verify picture and no badge. An empty list is different: the
// badge appears with 0 over the verify picture.
void OrderDetailAccountStatusCell::showAccountImagesWithModel(const std::shared_ptr<OrderDetailModel>& order) {
  auto image = orderStatusPromptImage.lock();
  auto badge = orderStatusPromptNumImage.lock();
  if (!order || !order->accountImagesList) {
    if (image) image->setImage(ui::Image::imageNamed(kVerifyImage));
    if (badge) badge->setHidden(true);
    return;
  }
  const auto& list = *order->accountImagesList;
  auto count = countLabel();
  if (badge) {
    badge->setHidden(false);
    // The label is attached once; later calls find it on the badge and change only its text.
    if (count->superview().get() != badge.get()) badge->addSubview(count);
  }
  count->setText(std::to_string(list.size()));
  if (!image) return;
  // The first screenshot stands for the whole set. A null first entry falls back to the verify
  // picture, although the badge still counts it.
  if (!list.empty() && list.front()) {
    image->setImageWithURL(list.front()->ThumbnailsUrl.value_or(""), ui::Image::imageNamed(kVerifyImage));
  } else {
    image->setImage(ui::Image::imageNamed(kVerifyImage));
  }
}

// Without a live delegate the tap has no effect.
void OrderDetailAccountStatusCell::showAccountImage() {
  if (auto target = delegate.lock()) target->showAccountImages();
}

}  // namespace vorn

/*
 * Shows who receives the goods and where, in a row whose height follows its text. The constructor
 * builds the views, setModel fills them, and layoutLines stacks the two wrapping labels for the
 * current width. The inherited cellHeight reads the frames, so layoutLines has to run after a text
 * changes and before the row is measured. A tap on the picture is passed on to the delegate.
 */
#include "order/follow/detail/OrderDetailBuyerInfoCell.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/widgets/CustomImageView.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

// The receiver and the delivery place one under the other, left of the place's picture.
constexpr double kBuyerLinesX = 15;
constexpr double kBuyerLinesTop = 35;
constexpr double kBuyerLineHeight = 18;
constexpr double kBuyerLineGap = 5;
// At a row width of 320 the lines run from 15 to 225 and the picture from 235 to 305, which leaves
// 10 between them and 15 at the right edge.
constexpr double kBuyerPictureColumn = 110;  // the picture and the margins around it

}  // namespace

OrderDetailBuyerInfoCell::OrderDetailBuyerInfoCell() {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, 110});
  // The content view owns each label; the members hold them weakly, so a label must be added
  // before its local pointer goes.
  auto make = [&](const char* name, ui::Rect frame, double size) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setName(name);
    label->setFont(ui::Font::systemFontOfSize(size));
    contentView()->addSubview(label);
    return label;
  };
  buyerInfoTitle = make("buyerInfoTitle", {15, 10, width - 30, 20}, 15);
  // A long role name or place wraps, and the line below it moves down.
  const std::pair<std::weak_ptr<ui::Label>*, const char*> lines[] = {{&buyerInfoContent, "buyerInfoContent"},
                                                                     {&deliverPlaceName, "deliverPlaceName"}};
  for (const auto& [slot, name] : lines) {
    // The frame stays empty here because layoutLines sets it at the end of the constructor.
    auto label = make(name, {}, 14);
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::WordWrapping);
    *slot = label;
  }
  auto picture = std::make_shared<CustomImageView>(ui::Rect{width - 85, 35, 70, 70});
  picture->setName("deliverPlaceImageUrl");
  contentView()->addSubview(picture);
  deliverPlaceImageUrl = picture;
  layoutLines();
}

void OrderDetailBuyerInfoCell::layoutLines() {
  // A row narrower than the picture column gives the lines a width of 0 instead of a negative one.
  const double width = std::max(0.0, bounds().width() - kBuyerPictureColumn);
  double y = kBuyerLinesTop;
  for (const auto* slot : {&buyerInfoContent, &deliverPlaceName}) {
    auto label = slot->lock();
    if (!label) continue;
    double height = kBuyerLineHeight;
    // Rounded up so that a fraction of a point cannot cut the last line; an empty text keeps 18. A
    // role 36 high fills 35 to 71 and puts the place at 76.
    if (!label->text().empty()) height = std::max(height, std::ceil(label->sizeThatFits({width, 0}).height));
    label->setFrame({kBuyerLinesX, y, width, height});
    y += height + kBuyerLineGap;
  }
}

// A new width wraps the texts differently, so the lines are placed again on each layout pass.
void OrderDetailBuyerInfoCell::layoutSubviews() {
  OrderDetailBaseCell::layoutSubviews();
  layoutLines();
}

void OrderDetailBuyerInfoCell::awakeFromNib() {
  if (auto picture = deliverPlaceImageUrl.lock()) picture->addTarget(this, &OrderDetailBuyerInfoCell::tapImageRespond);
}

void OrderDetailBuyerInfoCell::setModel(const std::shared_ptr<OrderDetailModel>& order) {
  OrderDetailBaseCell::setModel(order);
  if (!order) return;
  if (auto title = buyerInfoTitle.lock()) title->setText("收货信息");
  const std::string role = order->BuyerGameRole.stringValue();
  // BuyerGameRole comes first; RoleName stands in when it is empty.
  const std::string receiver = role.empty() ? order->RoleName.stringValue() : role;
  const long long kind = order->BasicType.intValue();
  if (auto content = buyerInfoContent.lock())
    content->setText(((kind == 9 || kind == 5) ? "充值号码：" : "收货角色：") + receiver);
  if (auto place = deliverPlaceName.lock()) place->setText(order->DeliverPlaceName.stringValue());
  // The row's height is read from where its lines lie.
  layoutLines();
  if (auto picture = deliverPlaceImageUrl.lock()) {
    const std::string url = order->DeliverPlaceImageUrl.stringValue();
    // Clears the picture an earlier order may have left. The view itself is not hidden, so its
    // bottom at 105 still counts and the row stays at least 117 high.
    if (url.empty()) picture->setImage(nullptr);
    else picture->setImageWithURL(url, ui::Image::imageNamed("placeholderImage"));
  }
}

void OrderDetailBuyerInfoCell::tapImageRespond(CustomImageView&) {
  if (auto target = delegate.lock()) target->showJSReceiveInfoDeliverPlaceImageUrl();
}

}  // namespace vorn

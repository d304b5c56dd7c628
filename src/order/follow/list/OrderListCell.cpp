/*
 * Draws one order in a row that grows with its title. setOrderModel() fills the texts, picks the
 * icon, shows the button or the mark by group and asks for layout; layoutSubviews() then moves the
 * lower parts down by the title's overflow. heightForOrder() adds the same overflow to the row's
 * height without needing a cell, so the two must stay in step. awakeFromNib() has to run before
 * use, as it sets the date format and the button's action.
 */
#include "order/follow/list/OrderListCell.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/Calendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace vorn {

namespace {

// The title's place: from 45 points down, two lines of 15 points, across the row.
constexpr double kTitleTop = 45;
constexpr double kTitleHeight = 40;
constexpr double kTitleFontSize = 15;

// How much taller than its place the title is at the row's width.
double titleOverflow(const std::string& title, double rowWidth) {
  // The 30 points are the margins of 15 on both sides. They must match the title's frame in
  // layoutSubviews(), or the text would be measured at another width than it is drawn at.
  const double height =
      ui::TextMetrics::boundingSize(title, ui::Font::systemFontOfSize(kTitleFontSize), {rowWidth - 30, 0}).height;
  // A text 58 points high gives 58 - 40 = 18; one of 36 gives 0, so a short title does not shrink
  // the row.
  return std::max(0.0, height - kTitleHeight);
}

}  // namespace

OrderListCell::OrderListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, kHeight});
  auto& content = *contentView();
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 12, 20, 20});
  icon->setName("basicTypeIcon");
  content.addSubview(icon);
  basicTypeIcon = icon;
  auto label = [&](const char* name, ui::Rect frame, double size) {
    auto view = std::make_shared<ui::Label>(frame);
    view->setName(name);
    view->setFont(ui::Font::systemFontOfSize(size));
    content.addSubview(view);
    return view;
  };
  basicTypeTitle = label("basicTypeTitle", {40, 12, 100, 20}, 14);
  auto time = label("orderTime", {width - 135, 12, 120, 20}, 12);
  time->setTextAlignment(ui::TextAlignment::Right);
  orderTime = time;
  auto title = label("orderTitle", {15, kTitleTop, width - 30, kTitleHeight}, kTitleFontSize);
  title->setFixedSize(true);  // the row places it by its text
  title->setNumberOfLines(0);
  orderTitle = title;
  orderPrice = label("orderPrice", {15, 100, width - 130, 22}, 16);
  auto button = std::make_shared<ui::Button>(ui::Rect{width - 95, 110, 80, 30});
  button->setName("orderButton");
  button->setTitleColor(ui::Color::rgb255(255, 102, 0));
  content.addSubview(button);
  orderButton = button;
  // The mark covers part of the button's place: at width 320 the button spans 225 to 305 across
  // and the mark 245 to 305. setOrderModel() therefore shows at most one of them.
  auto mark = std::make_shared<ui::ImageView>(ui::Rect{width - 75, 90, 60, 60});
  mark->setName("orderMark");
  content.addSubview(mark);
  orderMark = mark;
}

void OrderListCell::awakeFromNib() {
  // timeText() reads the order's date in this format, with slashes, and gives an empty text when
  // it does not fit.
  dateFormatter = platform::DateFormatter("yyyy/MM/dd HH:mm:ss");
  if (auto button = orderButton.lock()) {
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    button->setBorderWidth(0.5);
    button->setBorderColor(ui::Color::rgb255(255, 102, 0));
    button->setBackgroundColor(ui::Color::rgb255(255, 247, 242));
    // Connected here, once for the cell, and not in setOrderModel(), which runs again on reuse.
    // What a tap does changes through type, model and the two blocks.
    button->addTarget(this, &OrderListCell::orderButtonClick, ui::ControlEvent::TouchUpInside);
  }
}

void OrderListCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  auto title = orderTitle.lock();
  if (!title) return;
  // What lies below the title moves down by what it takes beyond its place.
  const double width = bounds().width();
  const double more = titleOverflow(title->text(), width);
  // With an overflow of 18 the title becomes 58 high, the price moves from 100 to 118, the button
  // from 110 to 128 and the mark from 90 to 108.
  title->setFrame({15, kTitleTop, width - 30, kTitleHeight + more});
  if (auto price = orderPrice.lock()) price->setFrame({15, 100 + more, width - 130, 22});
  if (auto button = orderButton.lock()) button->setFrame({width - 95, 110 + more, 80, 30});
  if (auto mark = orderMark.lock()) mark->setFrame({width - 75, 90 + more, 60, 60});
}

double OrderListCell::heightForOrder(const OrderListDataModel* order) {
  // Measured at the screen's width, since no cell is at hand; this agrees with layoutSubviews() as
  // long as the row is that wide. An overflow of 18 gives 158 + 18 = 176.
  return order ? kHeight + titleOverflow(order->Name.stringValue(), ui::screenWidth()) : kHeight;
}

void OrderListCell::registerNib() {
  ui::Nib::registerNib(kIdentifier, [](const std::shared_ptr<void>&) {
    auto cell = std::make_shared<OrderListCell>();
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

std::string OrderListCell::timeText(const std::string& createdDate) const {
  const auto created = dateFormatter.dateFromString(createdDate);
  if (!created) return "";
  const platform::Calendar calendar;
  const auto c = calendar.components(*created);
  const auto now = calendar.components(platform::Date::now());
  char text[32];
  // On 15 March 2024, an order of that day shows its time, one of 2 March 2024 shows "3-2", and
  // one of 2 March 2023 shows "2023-3-2". The month is compared too, so a date in a later month of
  // this year also carries its year.
  if (c.year == now.year && c.month == now.month && c.day == now.day)
    std::snprintf(text, sizeof text, "%02d:%02d", c.hour, c.minute);
  else if (c.year == now.year && c.month <= now.month)
    std::snprintf(text, sizeof text, "%d-%d", c.month, c.day);
  else
    std::snprintf(text, sizeof text, "%d-%d-%d", c.year, c.month, c.day);
  return text;
}

void OrderListCell::setOrderModel(const std::shared_ptr<OrderListDataModel>& order, long long orderType) {
  // Both are stored for the button's tap, which comes later and reads them to choose the block and
  // its argument.
  type = orderType;
  model = order;
  if (!order) return;
  struct Kind {
    long long basicType;
    const char* icon;
    const char* title;
  };
  static const Kind kinds[] = {{0, "OrderBasicType_Equipment", "装备"},     {1, "OrderBasicType_Money", "金币"},
                               {2, "OrderBasicType_BusId", "帐号"},         {5, "OrderBasicType_Card", "点卡"},
                               {7, "OrderBasicType_MBCard", "密保卡"},      {8, "OrderBasicType_ActivationCode", "激活码"},
                               {9, "OrderBasicType_MobileCard", "手机充值卡"}, {11, "OrderBasicType_YuanBao", "元宝"}};
  // 0 is a kind of its own, so a missing value is ruled out before numbers are compared.
  if (!order->BasicType.isNilOrNull()) {
    for (const auto& kind : kinds) {
      if (kind.basicType != order->BasicType.intValue()) continue;
      if (auto icon = basicTypeIcon.lock()) icon->setImage(ui::Image::imageNamed(kind.icon));
      if (auto title = basicTypeTitle.lock()) title->setText(kind.title);
    }
  }
  auto button = orderButton.lock();
  auto mark = orderMark.lock();
  // A reused cell may still show the button or mark of its former order, so both are hidden before
  // the group decides. A group outside 0 to 3 shows neither.
  if (button) button->setHidden(true);
  if (mark) mark->setHidden(true);
  if (auto price = orderPrice.lock()) price->setText(order->RawSum.stringValue());
  if (auto title = orderTitle.lock()) title->setText(order->Name.stringValue());
  // The new title may need another height even when the cell's own frame stays the same, so the
  // positions are worked out again.
  setNeedsLayout();
  switch (orderType) {
    case 0:
    case 1:
      if (button) {
        button->setHidden(false);
        button->setTitle(orderType == 0 ? "去付款" : "客服");
      }
      break;
    case 2:
    case 3:
      if (mark) {
        mark->setHidden(false);
        mark->setImage(ui::Image::imageNamed(orderType == 2 ? "Order_StatusSuccess" : "Order_StatusFail"));
      }
      break;
    default: break;
  }
  if (auto time = orderTime.lock()) time->setText(timeText(order->CreatedDate.stringValue()));
}

// Replaces the blocks of the cell's former use. Either may be empty; orderButtonClick() checks
// before calling.
void OrderListCell::payClick(Block pay, Block linkServerChat) {
  payBlock = std::move(pay);
  serverChatBlock = std::move(linkServerChat);
}

void OrderListCell::orderButtonClick(ui::Button&) {
  if (type == 0 && payBlock) payBlock(model);
  else if (type == 1 && serverChatBlock) serverChatBlock(model);
}

}  // namespace vorn

/*
 * Shows three name-and-text lines whose heights follow the wrapped text. The constructor makes the
 * six labels, setModel picks the wording for the kind of goods, and configGoodTitle writes the
 * texts. layoutLines then stacks the lines, and runs again on each layout pass because a new row
 * width changes where the texts wrap. The label members are weak, so each use locks them first.
 */
#include "order/follow/detail/OrderDetailGoodsInfoCell.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/OperationHelp.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

// Three lines of a name and its text: the names in a column on the left, the texts beside them.
constexpr double kGoodsNameX = 15;
// The name column ends at 15 + 70 = 85, which leaves 5 points before the texts start at 90.
constexpr double kGoodsNameWidth = 70;
constexpr double kGoodsInfoX = 90;
constexpr double kGoodsRightMargin = 15;
constexpr double kGoodsTop = 10;
constexpr double kGoodsOneLine = 20;
constexpr double kGoodsLineGap = 8;

}  // namespace

OrderDetailGoodsInfoCell::OrderDetailGoodsInfoCell() {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, 100});
  const char* names[] = {"goodTitleLabel", "goodTitleInfoLabel", "goodDescribeLabel", "goodDescribeInfoLabel",
                         "goodTypeLabel", "goodTypeInfoLabel"};
  std::weak_ptr<ui::Label>* slots[] = {&goodTitleLabel, &goodTitleInfoLabel, &goodDescribeLabel, &goodDescribeInfoLabel,
                                       &goodTypeLabel, &goodTypeInfoLabel};
  // Names and slots run in parallel, with a line's name at an even index and its text at the odd
  // index after it; the i % 2 test below relies on that order.
  for (int i = 0; i < 6; ++i) {
    auto label = std::make_shared<ui::Label>();
    label->setName(names[i]);
    label->setFont(ui::Font::systemFontOfSize(14));
    // A goods name or a server path of any length shows whole: the text wraps and the lines
    // below it move down.
    if (i % 2 == 1) {
      label->setNumberOfLines(0);
      label->setLineBreakMode(ui::LineBreakMode::WordWrapping);
    }
    contentView()->addSubview(label);
    *slots[i] = label;
  }
  layoutLines();
}

void OrderDetailGoodsInfoCell::layoutLines() {
  // A row 320 wide gives the texts 320 - 90 - 15 = 215. The max keeps the width from going
  // negative while the row is narrower than the margins.
  const double infoWidth = std::max(0.0, bounds().width() - kGoodsInfoX - kGoodsRightMargin);
  const std::pair<std::weak_ptr<ui::Label>*, std::weak_ptr<ui::Label>*> lines[] = {
      {&goodTitleLabel, &goodTitleInfoLabel}, {&goodDescribeLabel, &goodDescribeInfoLabel}, {&goodTypeLabel, &goodTypeInfoLabel}};
  double y = kGoodsTop;
  for (const auto& [nameSlot, infoSlot] : lines) {
    double height = kGoodsOneLine;
    if (auto info = infoSlot->lock()) {
      // An empty text still takes one line of 20. Rounding up keeps a fractional height from
      // cutting the last line: 33.4 becomes 34.
      if (!info->text().empty()) height = std::max(height, std::ceil(info->sizeThatFits({infoWidth, 0}).height));
      info->setFrame({kGoodsInfoX, y, infoWidth, height});
    }
    if (auto name = nameSlot->lock()) name->setFrame({kGoodsNameX, y, kGoodsNameWidth, kGoodsOneLine});
    // With one-line texts the lines start at 10, 38 and 66. If the first text needs 34, the second
    // line starts at 10 + 34 + 8 = 52 instead.
    y += height + kGoodsLineGap;
  }
}

void OrderDetailGoodsInfoCell::layoutSubviews() {
  OrderDetailBaseCell::layoutSubviews();
  layoutLines();
}

void OrderDetailGoodsInfoCell::setModel(const std::shared_ptr<OrderDetailModel>& order) {
  OrderDetailBaseCell::setModel(order);
  if (!order) return;
  std::string typeInfo;
  // A nil type becomes -1, which has no case, so it ends with an empty text just like an unlisted
  // number.
  switch (order->BasicType.isNilOrNull() ? -1 : order->BasicType.intValue()) {
    case 0: typeInfo = "装备"; break;
    case 1: typeInfo = "游戏币"; break;
    case 2: typeInfo = "帐号"; break;
    case 5:
    case 7: typeInfo = "点卡"; break;
    case 9: typeInfo = "手机充值卡"; break;
    default: break;
  }
  // Without a known kind the third line loses its name as well as its text, so no name stands
  // alone.
  configGoodTitle("商品标题", typeInfo.empty() ? "" : "商品类型", typeInfo, order);
}

// The order must not be null here, since its fields are read directly; setModel returns early for
// that reason.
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
  // The row's height is read from where its lines lie.
  layoutLines();
}

}  // namespace vorn

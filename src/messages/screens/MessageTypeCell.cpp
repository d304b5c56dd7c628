/*
 * Builds a message centre row and sizes it to its newest message. The table asks heightForItem for
 * the row's height before a cell is filled, and layoutSubviews later places the text inside the
 * cell; both measure through subTitleHeight, so the text fits the row only while they use the same
 * margins, font and width.
 */
#include "messages/screens/MessageTypeCell.h"

#include <algorithm>
#include <string>

#include "foundation/DateHelper.h"
#include "messages/records/MessageItem.h"
#include "messages/screens/MessageBaseCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace vorn {

namespace {
constexpr double kDotSize = 9;
// The newest message: below the name, from the picture's right to 10 points from the row's edge.
constexpr double kSubTitleLeft = 64;
constexpr double kSubTitleTop = 34;
constexpr double kSubTitleLine = 20;
constexpr double kSubTitleRight = 10;

// The lines of the newest message at the row's width.
double subTitleHeight(const std::string& text, const ui::Font& font, double rowWidth) {
  // On a 320 point row this gives 320 - 64 - 10 = 246, the width the constructor starts with. The
  // floor of 1 keeps the measuring width positive on a very narrow row.
  const double width = std::max(1.0, rowWidth - kSubTitleLeft - kSubTitleRight);
  return ui::TextMetrics::boundingSize(text, font, {width, 0}).height;
}
}  // namespace

MessageTypeCell::MessageTypeCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  auto& content = *contentView();
  headImage = MessageBaseCell::part<ui::ImageView>(content, "headImage", {10, 10, 44, 44});
  mainTitle = MessageBaseCell::part<ui::Label>(content, "mainTitle", {64, 10, 150, 22});
  timeLabel = MessageBaseCell::part<ui::Label>(content, "timeLabel", {214, 10, 96, 22});
  timeLabel->setTextAlignment(ui::TextAlignment::Right);
  subTitle = MessageBaseCell::part<ui::Label>(content, "subTitle", {kSubTitleLeft, kSubTitleTop, 246, kSubTitleLine});
  subTitle->setFixedSize(true);  // the row places it by its text
  subTitle->setNumberOfLines(0);
  stateView = MessageBaseCell::part<ui::View>(content, "stateView", {50, 6, kDotSize, kDotSize});
  stateView->setBackgroundColor(ui::Color::redColor());
  // Half the side as corner radius, 4.5 of 9, turns the square view into a round dot.
  stateView->setCornerRadius(kDotSize / 2);
  stateView->setHidden(true);
}

void MessageTypeCell::loadDataWithViewModel(const MessageItem& item) {
  mainTitle->setText(item.itemName);
  subTitle->setText(item.lastMessageContent);
  // A reused cell may keep its bounds while its text changes, so the layout is asked for
  // explicitly; otherwise subTitle would keep the previous text's height.
  setNeedsLayout();
  timeLabel->setText(item.time ? DateHelper::formattedTime(*item.time) : std::string());
  // The picture is chosen by number: category 2 loads "Message_Type_Cell_2".
  headImage->setImage(ui::Image::imageNamed("Message_Type_Cell_" + std::to_string(item.category)));
  setIsHaveNewMessage(item.isHavedNewMessage);
}

void MessageTypeCell::setIsHaveNewMessage(bool isNew) { stateView->setHidden(!isNew); }

void MessageTypeCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = bounds().width();
  // Never lower than one line of 20 points, even for an empty message.
  subTitle->setFrame({kSubTitleLeft, kSubTitleTop, std::max(0.0, width - kSubTitleLeft - kSubTitleRight),
                      std::max(kSubTitleLine, subTitleHeight(subTitle->text(), subTitle->font(), width))});
}

double MessageTypeCell::heightForItem(const MessageItem& item, double width) {
  // Has to match the font subTitle draws with, as layoutSubviews measures with the label's own
  // font. A text of three lines gives 64 plus two line heights.
  const ui::Font font = ui::Font::systemFontOfSize(17);
  // One line keeps the row's own height; each further line adds its own.
  return kHeight + std::max(0.0, subTitleHeight(item.lastMessageContent, font, width) - ui::TextMetrics::lineHeight(font));
}

}  // namespace vorn

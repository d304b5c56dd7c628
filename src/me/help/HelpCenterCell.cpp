/*
 * Shows one help question that opens and closes in place. The open state lives in the model, not
 * in the cell, so it survives reuse: setEntityModel blanks the texts and picture of a closed
 * question, and layoutForWidth gives blank parts no height. The same layout serves measuring and
 * display, which keeps the row's height and its content in step.
 */
#include "me/help/HelpCenterCell.h"

#include <algorithm>

#include "me/help/HelpCenterModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr double kMargin = 15;
constexpr double kTop = 12;
constexpr double kGap = 8;
constexpr double kButtonSide = 30;
constexpr double kPictureHeight = 150;

std::shared_ptr<ui::Label> multilineLabel(const char* name, double fontSize) {
  auto label = std::make_shared<ui::Label>();
  label->setName(name);
  label->setFont(ui::Font::systemFontOfSize(fontSize));
  label->setNumberOfLines(0);
  return label;
}

double labelHeight(const ui::Label& label, double width) {
  // Zero for an empty text lets layoutForWidth drop the part together with the gap above it.
  if (label.text().empty()) return 0;
  return label.sizeThatFits({width, 0}).height;
}

}  // namespace

HelpCenterCell::HelpCenterCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  title_ = multilineLabel("titleLabel", 15);
  content_ = multilineLabel("contentLabel", 13);
  describe_ = multilineLabel("describeLabel", 12);
  image_ = std::make_shared<ui::ImageView>();
  image_->setName("contentImage");
  button_ = std::make_shared<ui::Button>();
  button_->setName("showContentButton");
  button_->addTarget(this, &HelpCenterCell::showContentButtonClick, ui::ControlEvent::TouchUpInside);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{title_, content_, image_, describe_, button_})
    contentView()->addSubview(view);
  titleLabel = title_;
  contentLabel = content_;
  contentImage = image_;
  describeLabel = describe_;
  showContentButton = button_;
  // A loaded cell spans the screen, so the measuring cell and the shown ones agree.
  setFrame(ui::Rect{0, 0, ui::screenWidth(), 44});
}

void HelpCenterCell::setEntityModel(const std::shared_ptr<HelpCenterModel>& model) {
  entityModel = model;
  const bool open = model && model->isShowDetail;
  title_->setText(model ? model->title.stringValue() : "");
  content_->setText(open ? model->content.stringValue() : "");
  const std::string picture = open ? model->image.stringValue() : "";
  image_->setImage(picture.empty() ? nullptr : ui::Image::imageNamed(picture));
  describe_->setText(open ? model->descriptionInfo.stringValue() : "");
  button_->setImage(ui::Image::imageNamed(open ? "helpHideDetailButtonImage" : "helpShowDetailButtonImage"));
  setNeedsLayout();
}

void HelpCenterCell::showContentButtonClick(ui::Control&) {
  if (!entityModel) return;
  // The cell does not redraw itself. The owner's callback reloads the row, which brings the
  // changed model back through setEntityModel.
  entityModel->isShowDetail = !entityModel->isShowDetail;
  if (refreshTableView) refreshTableView(entityModel);
}

double HelpCenterCell::layoutForWidth(double width) const {
  // At a width of 320 the text gets 320 - 30 - 30 - 8 = 252 and ends at 267, 8 points before the
  // button at 275. The maximum keeps very narrow widths from giving a negative size.
  const double textWidth = std::max(0.0, width - 2 * kMargin - kButtonSide - kGap);
  double y = kTop;
  // At least the button's height, so that the answer starts below the button even under a one-line
  // question.
  const double titleHeight = std::max(labelHeight(*title_, textWidth), kButtonSide);
  title_->setFrame({kMargin, y, textWidth, titleHeight});
  button_->setFrame({width - kMargin - kButtonSide, y, kButtonSide, kButtonSide});
  y += titleHeight;
  const double contentHeight = labelHeight(*content_, textWidth);
  if (contentHeight > 0) y += kGap;
  content_->setFrame({kMargin, y, textWidth, contentHeight});
  y += contentHeight;
  const double pictureHeight = image_->image() ? kPictureHeight : 0;
  if (pictureHeight > 0) y += kGap;
  image_->setFrame({kMargin, y, textWidth, pictureHeight});
  y += pictureHeight;
  const double noteHeight = labelHeight(*describe_, textWidth);
  if (noteHeight > 0) y += kGap;
  describe_->setFrame({kMargin, y, textWidth, noteHeight});
  y += noteHeight;
  // A closed one-line question takes 12 + 30 + 12 = 54; an answer 40 high adds 8 + 40 and makes it
  // 102.
  return y + kTop;
}

// Measuring also moves the subviews, although the method is const; layoutSubviews sets them again
// for the cell's real width.
ui::Size HelpCenterCell::sizeThatFits(ui::Size size) const { return {size.width, layoutForWidth(size.width)}; }

void HelpCenterCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  layoutForWidth(bounds().width());
}

}  // namespace vorn

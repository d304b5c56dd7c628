/*
 * Shows one title with a wrapping text or a fixed-size picture, and works out how tall the row
 * must be. setModel fills the views and records the picture address in currentImageUrl.
 * layoutForWidth then serves both measuring and real layout, so the reported height and the placed
 * labels agree. A tap on the picture passes all the pictures of the data and the tapped one's
 * position to showTapImage.
 */
#include "order/follow/buyer/OrderExtractIDInfoCell.h"

#include <algorithm>
#include <cmath>

#include "foundation/widgets/CustomImageView.h"
#include "order/follow/buyer/OrderExtractModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

namespace {

// The title column on the left, the value (or picture) beside it; both start one margin from the top.
constexpr double kExtractTitleX = 15;
constexpr double kExtractTitleWidth = 100;
constexpr double kExtractValueX = 120;
constexpr double kExtractRightMargin = 15;
constexpr double kExtractTop = 12;
constexpr double kExtractOneLine = 20;
constexpr double kExtractPictureTop = 10;
constexpr double kExtractPictureSize[] = {120, 80};
// A text row is at least as tall as one line between its margins; a picture row as its picture.
constexpr double kExtractTextRow = kExtractTop + kExtractOneLine + kExtractTop;
// The picture runs from 10 to 90, which leaves the same 10 points below it as above.
constexpr double kExtractPictureRow = 100;

std::shared_ptr<ui::Label> extractLabel(const char* name, const ui::Rect& frame) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setName(name);
  label->setFont(ui::Font::systemFontOfSize(14));
  // What the buyer paid for is read whole: a long value wraps and its row grows.
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrapping);
  return label;
}

// The height of a label's text wrapped at `width`, never below one line.
double extractTextHeight(const ui::Label& label, double width) {
  // An empty label still counts as one line, so a row without a value keeps its normal height.
  if (label.text().empty()) return kExtractOneLine;
  // Rounded up, because a fraction of a point lost here could clip the last line.
  return std::max(kExtractOneLine, std::ceil(label.sizeThatFits({width, 0}).height));
}

}  // namespace

// The label frames set here are only a start for the screen's width; layoutForWidth replaces them.
// The picture's frame stays as given.
OrderExtractIDInfoCell::OrderExtractIDInfoCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, kExtractTextRow});
  auto title = extractLabel("titleLabel", {kExtractTitleX, kExtractTop, kExtractTitleWidth, kExtractOneLine});
  auto describe = extractLabel("describeLabel", {kExtractValueX, kExtractTop, width - kExtractValueX - kExtractRightMargin,
                                                 kExtractOneLine});
  auto picture = std::make_shared<CustomImageView>(
      ui::Rect{kExtractValueX, kExtractPictureTop, kExtractPictureSize[0], kExtractPictureSize[1]});
  picture->setName("describeImage");
  contentView()->addSubview(title);
  contentView()->addSubview(describe);
  contentView()->addSubview(picture);
  titleLabel = title;
  describeLabel = describe;
  describeImage = picture;
}

// Must run once after construction; the tap on the picture is connected only here.
void OrderExtractIDInfoCell::awakeFromNib() {
  if (auto picture = describeImage.lock()) picture->addTarget(this, &OrderExtractIDInfoCell::tapImageRespond);
}

// Being const, it can serve sizeThatFits as well, yet it does move the labels, which are reached
// through weak pointers. With a title of 20 and a value of 51 points the height is 12 + 51 + 12 =
// 75; a picture row with the same texts stays at 100.
double OrderExtractIDInfoCell::layoutForWidth(double width) const {
  double bottom = currentImageUrl.empty() ? kExtractTextRow : kExtractPictureRow;
  if (auto title = titleLabel.lock()) {
    const double height = extractTextHeight(*title, kExtractTitleWidth);
    title->setFrame({kExtractTitleX, kExtractTop, kExtractTitleWidth, height});
    bottom = std::max(bottom, kExtractTop + height + kExtractTop);
  }
  if (auto describe = describeLabel.lock()) {
    // A row 375 wide leaves 375 - 120 - 15 = 240 for the value. Below 135 the result would be
    // negative, hence the floor of zero.
    const double valueWidth = std::max(0.0, width - kExtractValueX - kExtractRightMargin);
    const double height = extractTextHeight(*describe, valueWidth);
    describe->setFrame({kExtractValueX, kExtractTop, valueWidth, height});
    bottom = std::max(bottom, kExtractTop + height + kExtractTop);
  }
  return bottom;
}

ui::Size OrderExtractIDInfoCell::sizeThatFits(ui::Size size) const { return {size.width, layoutForWidth(size.width)}; }

void OrderExtractIDInfoCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  layoutForWidth(bounds().width());
}

void OrderExtractIDInfoCell::setModel(const std::shared_ptr<OrderExtractModel>& model) {
  extractModel = model;
  if (!model) return;
  if (auto label = titleLabel.lock()) label->setText(model->Key);
  if (auto label = describeLabel.lock()) label->setText(model->Value);
  setNeedsLayout();
  auto picture = describeImage.lock();
  if (!model->imageUrl.empty()) {
    if (picture) {
      picture->setHidden(false);
      picture->setImageWithURL(model->imageUrl, ui::Image::imageNamed("placeholderImage"));
    }
    currentImageUrl = model->imageUrl;
  } else {
    if (picture) {
      // A reused cell may still show another row's picture, so it is removed as well as hidden.
      picture->setImage(nullptr);
      picture->setHidden(true);
    }
    // The row height depends on this address; a leftover one would give a text row the height of a
    // picture row.
    currentImageUrl.clear();
  }
}

void OrderExtractIDInfoCell::tapImageRespond(CustomImageView&) {
  if (!showTapImage || !extractModel) return;
  const auto& list = extractModel->imageUrlList;
  const auto found = std::find(list.begin(), list.end(), currentImageUrl);
  // With addresses a, b, c and b on display, the page is 1. An address that is not in the list
  // opens the first page.
  const long long page = found == list.end() ? 0 : static_cast<long long>(found - list.begin());
  std::vector<std::shared_ptr<DataTCImagePathModel>> pictures;
  for (const auto& url : list) {
    auto entry = std::make_shared<DataTCImagePathModel>();
    entry->OriginalUrl = url;
    pictures.push_back(std::move(entry));
  }
  showTapImage(page, pictures);
}

}  // namespace vorn

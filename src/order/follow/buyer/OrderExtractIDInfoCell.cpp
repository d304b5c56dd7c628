#include "order/follow/buyer/OrderExtractIDInfoCell.h"

#include <algorithm>

#include "foundation/widgets/CustomImageView.h"
#include "order/follow/buyer/OrderExtractModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

OrderExtractIDInfoCell::OrderExtractIDInfoCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, 44});
  auto title = std::make_shared<ui::Label>(ui::Rect{15, 12, 100, 20});
  title->setName("titleLabel");
  title->setFont(ui::Font::systemFontOfSize(14));
  auto describe = std::make_shared<ui::Label>(ui::Rect{120, 12, width - 135, 20});
  describe->setName("describeLabel");
  describe->setFont(ui::Font::systemFontOfSize(14));
  auto picture = std::make_shared<CustomImageView>(ui::Rect{120, 10, 120, 80});
  picture->setName("describeImage");
  contentView()->addSubview(title);
  contentView()->addSubview(describe);
  contentView()->addSubview(picture);
  titleLabel = title;
  describeLabel = describe;
  describeImage = picture;
}

void OrderExtractIDInfoCell::awakeFromNib() {
  if (auto picture = describeImage.lock()) picture->addTarget(this, &OrderExtractIDInfoCell::tapImageRespond);
}

ui::Size OrderExtractIDInfoCell::sizeThatFits(ui::Size size) const {
  // A picture row is as tall as its picture; a text row as its line.
  return {size.width, currentImageUrl.empty() ? 44.0 : 100.0};
}

void OrderExtractIDInfoCell::setModel(const std::shared_ptr<OrderExtractModel>& model) {
  extractModel = model;
  if (!model) return;
  if (auto label = titleLabel.lock()) label->setText(model->Key);
  if (auto label = describeLabel.lock()) label->setText(model->Value);
  auto picture = describeImage.lock();
  if (!model->imageUrl.empty()) {
    if (picture) {
      picture->setHidden(false);
      picture->setImageWithURL(model->imageUrl, ui::Image::imageNamed("placeholderImage"));
    }
    currentImageUrl = model->imageUrl;
  } else {
    if (picture) {
      picture->setImage(nullptr);
      picture->setHidden(true);
    }
    currentImageUrl.clear();
  }
}

void OrderExtractIDInfoCell::tapImageRespond(CustomImageView&) {
  if (!showTapImage || !extractModel) return;
  const auto& list = extractModel->imageUrlList;
  const auto found = std::find(list.begin(), list.end(), currentImageUrl);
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

/*
 * Fills the row that pairs an offer's first picture with its title. The constructor builds the
 * fixed views once, and setModel refills them for each offer, so a reused cell must have both
 * picture and count written again even when the offer has no pictures. The view members are weak,
 * while the count label is owned by the cell.
 */
#include "storefront/detail/CommodityDetailEquipmentTitleCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

CommodityDetailEquipmentTitleCell::CommodityDetailEquipmentTitleCell(const std::string& reuseIdentifier)
    : CommodityDetailBaseCell(reuseIdentifier) {
  const double width = ui::screenWidth();
  auto image = std::make_shared<ui::ImageView>(ui::Rect{15, 10, 80, 60});
  image->setName("equipmentImage");
  image->setContentMode(ui::ContentMode::ScaleAspectFill);
  image->setClipsToBounds(true);
  contentView()->addSubview(image);
  equipmentImage = image;
  // The badge sits in the picture's lower right corner: the picture spans 15 to 95 across and 10
  // to 70 down, and the badge ends at 95 and 70 too.
  auto badge = std::make_shared<ui::ImageView>(ui::Rect{50, 55, 45, 15});
  badge->setName("equipmentSubscriptImage");
  badge->setImage(ui::Image::imageNamed("EquipmentSubscript"));
  contentView()->addSubview(badge);
  equipmentSubscriptImage = badge;
  auto title = addLabel("equipmentTitle", ui::Rect{105, 10, width - 120, 60}, 15);
  title->setNumberOfLines(0);
  equipmentTitle = title;
}

void CommodityDetailEquipmentTitleCell::setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) {
  CommodityDetailBaseCell::setModel(offer);
  if (!equipmentImageCountLabel) {
    equipmentImageCountLabel = std::make_shared<ui::Label>(ui::Rect{20, 0, 25, 15});
    equipmentImageCountLabel->setName("equipmentImageCountLabel");
    equipmentImageCountLabel->setFont(ui::Font::systemFontOfSize(12));
    equipmentImageCountLabel->setTextColor(ui::Color::whiteColor());
    equipmentImageCountLabel->setTextAlignment(ui::TextAlignment::Center);
  }
  auto badge = equipmentSubscriptImage.lock();
  // The superview test keeps a reused cell from adding the label again.
  if (badge && equipmentImageCountLabel->superview() != badge) badge->addSubview(equipmentImageCountLabel);
  auto image = equipmentImage.lock();
  const auto nothing = ui::Image::imageNamed("NothingImage");
  if (offer && !offer->TCImagePaths.empty()) {
    equipmentImageCountLabel->setText(std::to_string(offer->TCImagePaths.size()));
    // The list may hold a null entry, which gives an empty address.
    const auto& first = offer->TCImagePaths.front();
    if (image) image->setImageWithURL(first ? first->ThumbnailUrl.value_or("") : "", nothing);
  } else {
    equipmentImageCountLabel->setText("0");
    if (image) {
      // A load begun for an earlier offer could otherwise finish late and replace the placeholder.
      image->cancelCurrentImageLoad();
      image->setImage(nothing);
    }
  }
  if (auto title = equipmentTitle.lock()) title->setText(offer ? offer->Title.value_or("") : "");
}

}  // namespace vorn

/*
 * Rebuilds a row of tappable pictures from a module and puts a "New" badge on some of them.
 * layoutShowInfo tags each picture with its element's position plus 1, and imageViewClick takes
 * the 1 off again before reporting.
 */
#include "storefront/home/IndexImageViewCell.h"

#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/CustomImageView.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/Font.h"
#include "storefront/home/IndexModuleDataModel.h"

namespace vorn {

void IndexImageViewCell::layoutShowInfo(const std::shared_ptr<IndexModuleDataModel>& module) {
  // This takes old badges away too, as they are subviews of the pictures.
  UIKitHelper::removeAllSubViewsWithView(contentView());
  takeModule(module);
  if (!model) return;
  const auto& elements = model->Element;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const auto& element = elements[i];
    auto picture = std::make_shared<CustomImageView>(elementFrame(i, elements.size()));
    showPicture(*picture, element->PicUrl.stringValue());
    picture->setTag(static_cast<long>(i) + 1);
    picture->setName("indexImage" + std::to_string(i + 1));
    picture->addTarget(this, &IndexImageViewCell::imageViewClick);
    contentView()->addSubview(picture);
    // Both conditions must hold: an element marked isNewQuestion but with another action gets no
    // badge.
    if (element->Action.intValue() == kQuestionnaireAction && element->isNewQuestion) {
      showNewViewWithCustomView(picture);
    }
  }
}

void IndexImageViewCell::imageViewClick(CustomImageView& imageView) { report(imageView.tag() - 1); }

void IndexImageViewCell::showNewViewWithCustomView(const std::shared_ptr<CustomImageView>& imageView) {
  auto badge = UIKitHelper::getPebbleBadgeViewFrame(ui::Rect{0, 0, 12, 10}, "New", 4);
  badge->setName("newBadge");
  imageView->addSubview(badge);
  badge->setFont(ui::Font::systemFontOfSize(8));
  badge->setHorizontalAlignment(ui::BadgeHorizontalAlignment::Right);
  // The frame is read back after the font and alignment are set, so the shift starts from wherever
  // they leave the badge: an origin of 88, 0 would become 66, 5.
  auto frame = badge->frame();
  frame.origin.x -= 22;
  frame.origin.y += 5;
  badge->setFrame(frame);
}

}  // namespace vorn

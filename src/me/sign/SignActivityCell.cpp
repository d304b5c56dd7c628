/*
 * Builds one activity row by hand, an icon on the left and a title beside it, and fills it from
 * the model passed to setModel. The view tree owns both subviews; the outlets only watch them.
 */
#include "me/sign/SignActivityCell.h"

#include "me/sign/SignActivityModel.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

namespace vorn {

SignActivityCell::SignActivityCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 15, 40, 40});
  icon->setName("iconImage");
  auto title = std::make_shared<ui::Label>(ui::Rect{70, 0, 230, 70});
  title->setName("titleLabel");
  addSubview(icon);
  addSubview(title);
  iconImage = icon;
  titleLabel = title;
}

// A null model leaves the row as it was, with whatever icon and title it showed before.
void SignActivityCell::setModel(const std::shared_ptr<SignActivityModel>& model) {
  if (!model) return;
  if (auto icon = iconImage.lock()) icon->setImage(ui::Image::imageNamed(model->iconImage.stringValue()));
  if (auto title = titleLabel.lock()) title->setText(model->title.stringValue());
}

void SignActivityCell::registerNib() { ui::Nib::registerView<SignActivityCell>(kIdentifier); }

}  // namespace vorn

/*
 * Gives a text field an icon that stays visible. The 15-point image starts 5 points in, so it ends
 * flush with the 20-point holder (5 + 15 = 20).
 */
#include "search/results/SearchFieldIcon.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

namespace vorn {

void showSearchIcon(ui::TextField& field) {
  auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 20, 15});
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{5, 0, 15, 15});
  icon->setImage(ui::Image::imageNamed("searchBar_icong"));
  holder->addSubview(icon);
  field.setLeftView(holder);
  field.setLeftViewMode(ui::TextFieldViewMode::Always);
}

}  // namespace vorn

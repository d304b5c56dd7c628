/*
 * Builds one channel row in code and fills it in two separate steps: loadDataWithNewsItem sets the
 * name and the "new" mark, setIsSelected the tick. Neither touches the other's part, so a reused
 * cell needs both calls.
 */
#include "news/screens/NewsItemCell.h"

#include "news/records/NewsItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

namespace {

// Makes a named view and adds it to the parent; the returned pointer lets the cell keep its own
// share of it.
template <class T>
std::shared_ptr<T> part(ui::View& parent, const char* name, ui::Rect frame) {
  auto view = std::make_shared<T>(frame);
  view->setName(name);
  parent.addSubview(view);
  return view;
}

}  // namespace

NewsItemCell::NewsItemCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto& content = *contentView();
  itemTitle = part<ui::Label>(content, "itemTitle", {15, 12, 180, 20});
  itemIsNew = part<ui::ImageView>(content, "itemIsNew", {200, 14, 28, 16});
  itemIsNew->setImage(ui::Image::imageNamed("NewsItemNew"));
  itemIsNew->setHidden(true);
  itemSelectBtn = part<ui::Button>(content, "itemSelectBtn", {270, 7, 30, 30});
  itemSelectBtn->setImage(ui::Image::imageNamed("NewsItemUnselected"));
  itemSelectBtn->setImage(ui::Image::imageNamed("NewsItemSelected"), ui::ControlStates::Selected);
  // The button just displays the tick; a touch on it goes to the row, so the table handles the
  // tap.
  itemSelectBtn->setUserInteractionEnabled(false);
}

void NewsItemCell::loadDataWithNewsItem(const NewsItem& item) {
  itemTitle->setText(item.name.stringValue());
  itemIsNew->setHidden(!item.isNewItem.boolValue());
}

void NewsItemCell::setIsSelected(bool selected) {
  isSelected = selected;
  itemSelectBtn->setSelected(selected);
}

}  // namespace vorn

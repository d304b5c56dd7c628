#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class NewsItem;

// One channel in the chooser: its name, a tick while it is chosen and a "new" mark while it is
// new. Main run loop only.
class NewsItemCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "NewsItemCell";

  NewsItemCell();

  std::shared_ptr<ui::Label> itemTitle;
  std::shared_ptr<ui::Button> itemSelectBtn;
  std::shared_ptr<ui::ImageView> itemIsNew;
  bool isSelected = false;

  void loadDataWithNewsItem(const NewsItem& item);
  void setIsSelected(bool selected);
};

}  // namespace vorn

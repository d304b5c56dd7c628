#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

// A further article of a news card with several articles: title beside a small picture.
// Main run loop only.
class MessageMuiltImagesItemCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "MessageMuiltImagesItemCell";
  MessageMuiltImagesItemCell();

  std::shared_ptr<ui::ImageView> headImage;
  std::shared_ptr<ui::Label> title;
};

}  // namespace vorn

#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

// The first, large article of a news card with several articles. Main run loop only.
class MessageMuiltImagesHeadImageCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "MessageMuiltImagesHeadImageCell";
  MessageMuiltImagesHeadImageCell();

  std::shared_ptr<ui::ImageView> headImage;
  std::shared_ptr<ui::Label> title;
};

}  // namespace vorn

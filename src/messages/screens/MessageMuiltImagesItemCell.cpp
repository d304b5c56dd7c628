#include "messages/screens/MessageMuiltImagesItemCell.h"

#include "messages/screens/MessageBaseCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

MessageMuiltImagesItemCell::MessageMuiltImagesItemCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  title = MessageBaseCell::part<ui::Label>(*contentView(), "title", {10, 10, 210, 60});
  // An entry's title wraps beside the picture; the card sizes it, and its row, by its lines.
  title->setFixedSize(true);
  title->setNumberOfLines(0);
  headImage = MessageBaseCell::part<ui::ImageView>(*contentView(), "headImage", {230, 10, 60, 60});
}

}  // namespace vorn

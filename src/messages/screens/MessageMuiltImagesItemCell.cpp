#include "messages/screens/MessageMuiltImagesItemCell.h"

#include "messages/screens/MessageBaseCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

MessageMuiltImagesItemCell::MessageMuiltImagesItemCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  title = MessageBaseCell::part<ui::Label>(*contentView(), "title", {10, 10, 210, 60});
  // An entry's title wraps in the two lines its frame beside the picture holds.
  title->setNumberOfLines(2);
  headImage = MessageBaseCell::part<ui::ImageView>(*contentView(), "headImage", {230, 10, 60, 60});
}

}  // namespace vorn

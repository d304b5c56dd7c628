#include "messages/screens/MessageMuiltImagesHeadImageCell.h"

#include "messages/screens/MessageBaseCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

MessageMuiltImagesHeadImageCell::MessageMuiltImagesHeadImageCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  headImage = MessageBaseCell::part<ui::ImageView>(*contentView(), "headImage", {0, 0, 300, 106});
  title = MessageBaseCell::part<ui::Label>(*contentView(), "title", {10, 76, 280, 30});
  // The title wraps down from the picture's foot; the card sizes it, and its row, by its lines.
  title->setFixedSize(true);
  title->setNumberOfLines(0);
}

}  // namespace vorn

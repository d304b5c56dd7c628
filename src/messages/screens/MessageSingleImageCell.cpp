/*
 * Shows the first article of a news message on a card with a fixed layout. The constructor builds
 * the parts once, and setModel afterwards only changes their contents.
 */
#include "messages/screens/MessageSingleImageCell.h"

#include "messages/records/MessageDataModel.h"
#include "messages/screens/MessageNewsEntries.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "store/NewRemoteEntityItemModel.h"

namespace vorn {

MessageSingleImageCell::MessageSingleImageCell() : MessageBaseCell(kIdentifier) {
  date = part<ui::Label>(*contentView(), "date", {120, 5, 80, 20});
  backView = part<ui::View>(*contentView(), "backView", {10, 30, 300, 190});
  image = part<ui::ImageView>(*backView, "image", {0, 0, 300, 130});
  imageDescription = part<ui::Label>(*backView, "imageDescription", {10, 135, 280, 20});
  itemDescription = part<ui::Label>(*backView, "itemDescription", {10, 160, 280, 25});
  // The default member initialisers have run before this body, so cornerRadius is already 5 and
  // the border colour is set.
  MessageCardFrame{cornerRadius, bgViewBorderColor}.apply(*backView);
}

void MessageSingleImageCell::setModel(const std::shared_ptr<platform::data::ManagedObject>& model) {
  // A null model, or one of another type, casts to null and leaves the cell as it is.
  auto message = std::dynamic_pointer_cast<MessageDataModel>(model);
  if (!message) return;
  date->setText(dayText(*message));
  const auto entries = newsEntriesOf(*message);
  if (entries.empty()) return;
  const auto& entry = entries.front();
  // A missing field becomes an empty string, so the previous message's value does not stay in a
  // reused cell.
  image->setImageWithURL(entry->picurl().value_or(""));
  imageDescription->setText(entry->title().value_or(""));
  itemDescription->setText(entry->direction().value_or(""));
}

}  // namespace vorn

#pragma once

#include <string>

#include "messages/screens/MessageBaseCell.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

// Told when an article inside a news card with several articles is tapped.
class MessageMuiltItemsCellDelegate {
 public:
  virtual ~MessageMuiltItemsCellDelegate() = default;
  virtual void seletedItemExecuteURL(const std::string& url) {}
};

// The card of a news message with several articles: an inner table with the first article large
// and the others as rows, each opening its article through the delegate. An article's title shows
// whole: it wraps, and its row grows by the lines it takes beyond what the row holds (106 points
// for the first, its title over its picture's foot; 80 for the others, the title beside the
// picture). Main run loop only.
class MessageMuiltItemsCell : public MessageBaseCell {
 public:
  static constexpr const char* kIdentifier = "MessageMuiltItemsCell";
  static constexpr double kHeadRowHeight = 106;
  static constexpr double kItemRowHeight = 80;
  MessageMuiltItemsCell();
  ~MessageMuiltItemsCell() override;

  std::shared_ptr<ui::Label> dateLabel;
  std::shared_ptr<ui::TableView> itemTableView;
  std::weak_ptr<MessageDataModel> dataModel;
  std::weak_ptr<MessageMuiltItemsCellDelegate> delegate;
  double cornerRadius = 5;
  ui::Color bgViewBorderColor = ui::Color::rgb255(215, 217, 215);

  // The height of the inner row for an article of that title, first or further.
  static double rowHeightForTitle(const std::string& title, bool first);
  // The height of the inner table for the message's articles.
  static double entriesHeight(const MessageDataModel& message);

  // Keeps the message and reloads the inner table.
  void setModel(const std::shared_ptr<platform::data::ManagedObject>& model) override;
  void didMoveToSuperview() override;

 private:
  class Rows;
  std::shared_ptr<Rows> rows_;
};

}  // namespace vorn

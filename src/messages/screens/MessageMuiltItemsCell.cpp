/*
 * Shows a news message's articles as rows of an inner table that sits inside one card. setModel
 * keeps the message weakly, sizes the inner table to the sum of its rows and reloads it; the table
 * then asks Rows, which reads the articles afresh from the message on every call. Both the table's
 * height and its row heights come from rowHeightForTitle, so they add up to the same figure. A tap
 * travels from the inner table through Rows to the card's delegate as the article's link.
 */
#include "messages/screens/MessageMuiltItemsCell.h"

#include <algorithm>

#include "messages/records/MessageDataModel.h"
#include "messages/screens/MessageMuiltImagesHeadImageCell.h"
#include "messages/screens/MessageMuiltImagesItemCell.h"
#include "messages/screens/MessageNewsEntries.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "store/NewRemoteEntityItemModel.h"

namespace vorn {

namespace {

// Where an article's title stands: over the first's picture, from its foot up, or beside a further
// one's; in the labels' font.
constexpr double kHeadTitleTop = 76;
// This and kItemTitleHeight are least heights: a shorter title keeps the full box, a taller one
// grows it.
constexpr double kHeadTitleHeight = 30;
constexpr double kHeadTitleWidth = 280;
constexpr double kItemTitleTop = 10;
constexpr double kItemTitleHeight = 60;
constexpr double kItemTitleWidth = 210;

double titleHeight(const std::string& title, bool first) {
  const ui::Font font = ui::Font::systemFontOfSize(17);
  const double least = first ? kHeadTitleHeight : kItemTitleHeight;
  return std::max(least, ui::TextMetrics::boundingSize(title, font, {first ? kHeadTitleWidth : kItemTitleWidth, 0}).height);
}

}  // namespace

// With titles at their least height the sums meet the fixed heights: 76 + 30 = 106 and 10 + 60 +
// 10 = 80. A first title measured at 50 points gives 76 + 50 = 126; a further one measured at 65
// gives 10 + 65 + 10 = 85.
double MessageMuiltItemsCell::rowHeightForTitle(const std::string& title, bool first) {
  if (first) return std::max(kHeadRowHeight, kHeadTitleTop + titleHeight(title, true));
  return std::max(kItemRowHeight, kItemTitleTop + titleHeight(title, false) + kItemTitleTop);
}

// Three articles with short titles give 106 + 80 + 80 = 266; a message without articles gives 0.
double MessageMuiltItemsCell::entriesHeight(const MessageDataModel& message) {
  double height = 0;
  bool first = true;
  for (const auto& entry : newsEntriesOf(message)) {
    height += rowHeightForTitle(entry->title().value_or(""), first);
    first = false;
  }
  return height;
}

// The inner table's source and delegate; the cell owns it.
class MessageMuiltItemsCell::Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // Keeps a bare reference, so the table must stop calling here before the cell is gone.
  explicit Rows(MessageMuiltItemsCell& cell) : cell_(cell) {}

  std::vector<std::shared_ptr<NewRemoteEntityItemModel>> entries() const {
    auto message = cell_.dataModel.lock();
    return message ? newsEntriesOf(*message) : std::vector<std::shared_ptr<NewRemoteEntityItemModel>>{};
  }

  long numberOfSectionsInTableView(ui::TableView&) override { return cell_.dataModel.lock() ? 1 : 0; }
  long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(entries().size()); }

  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override {
    const auto list = entries();
    const bool head = indexPath.row == 0;
    auto cell = table.dequeueReusableCellWithIdentifier(head ? MessageMuiltImagesHeadImageCell::kIdentifier
                                                             : MessageMuiltImagesItemCell::kIdentifier);
    // The list is read anew, so it may be shorter than when the table counted its rows; such a row
    // gets its cell unfilled.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(list.size())) return cell;
    const auto& entry = list[indexPath.row];
    std::shared_ptr<ui::ImageView> image;
    std::shared_ptr<ui::Label> title;
    if (auto big = std::dynamic_pointer_cast<MessageMuiltImagesHeadImageCell>(cell)) {
      image = big->headImage;
      title = big->title;
    } else if (auto small = std::dynamic_pointer_cast<MessageMuiltImagesItemCell>(cell)) {
      image = small->headImage;
      title = small->title;
    }
    if (image) image->setImageWithURL(entry->picurl().value_or(""));
    if (title) {
      const std::string text = entry->title().value_or("");
      title->setText(text);
      // The frame is set on each fill because a reused cell still has the height of its previous
      // title.
      title->setFrame({10, head ? kHeadTitleTop : kItemTitleTop, head ? kHeadTitleWidth : kItemTitleWidth, titleHeight(text, head)});
    }
    // The date label belongs to the card, not to the inner row; each filled row writes the same
    // day to it.
    if (auto message = cell_.dataModel.lock()) cell_.dateLabel->setText(dayText(*message));
    return cell;
  }

  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override {
    const auto list = entries();
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(list.size()))
      return indexPath.row == 0 ? kHeadRowHeight : kItemRowHeight;
    return rowHeightForTitle(list[static_cast<std::size_t>(indexPath.row)]->title().value_or(""), indexPath.row == 0);
  }

  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto list = entries();
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(list.size())) return;
    // An article without a link is reported as an empty string, so the listener has to expect one.
    if (auto listener = cell_.delegate.lock()) listener->seletedItemExecuteURL(list[indexPath.row]->linkurl().value_or(""));
  }

 private:
  MessageMuiltItemsCell& cell_;
};

// Rows receives a card still under construction and only stores the reference.
MessageMuiltItemsCell::MessageMuiltItemsCell() : MessageBaseCell(kIdentifier), rows_(std::make_shared<Rows>(*this)) {
  dateLabel = part<ui::Label>(*contentView(), "dateLabel", {120, 5, 80, 20});
  itemTableView = part<ui::TableView>(*contentView(), "itemTableView", {10, 30, 300, 400});
  itemTableView->registerCellFactory(MessageMuiltImagesHeadImageCell::kIdentifier, [](const std::string&) {
    return std::make_shared<MessageMuiltImagesHeadImageCell>();
  });
  itemTableView->registerCellFactory(MessageMuiltImagesItemCell::kIdentifier, [](const std::string&) {
    return std::make_shared<MessageMuiltImagesItemCell>();
  });
  // The table is as tall as its rows, so scrolling is left to the list around the card.
  itemTableView->setScrollEnabled(false);
  itemTableView->setDataSource(rows_);
  itemTableView->setDelegate(rows_);
  MessageCardFrame{cornerRadius, bgViewBorderColor}.apply(*itemTableView);
}

MessageMuiltItemsCell::~MessageMuiltItemsCell() {
  // The table is shared and may outlive the cell, while Rows refers back to the cell: both links
  // are cut here.
  itemTableView->setDataSource(nullptr);
  itemTableView->setDelegate(nullptr);
}

void MessageMuiltItemsCell::setModel(const std::shared_ptr<platform::data::ManagedObject>& model) {
  auto message = std::dynamic_pointer_cast<MessageDataModel>(model);
  // A record of another kind leaves the card showing what it had.
  if (!message) return;
  dataModel = message;
  auto frame = itemTableView->frame();
  frame.size.height = entriesHeight(*message);
  itemTableView->setFrame(frame);
  itemTableView->reloadData();
}

void MessageMuiltItemsCell::didMoveToSuperview() {
  MessageBaseCell::didMoveToSuperview();
  if (dataModel.lock()) itemTableView->reloadData();
}

}  // namespace vorn

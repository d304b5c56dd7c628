#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

class BaseTapTableView;
class MessageItem;

// The root screen of the message tab: one row per message category with stored messages (the
// per-user categories only of the user logged in), then the customer-service chat while a user
// is logged in. A row shows the category's newest message and a red dot while it holds
// something new; a tap opens the category's message list (or the chat), a swipe clears the
// category of the user's messages. It rebuilds on every change of the stored messages, on login
// and logout and whenever it comes on screen, and owns the red dot of the message tab. While a
// user is logged in its bar leads to the push switches. Made from the storyboard (awakeFromNib
// starts the observing). Main run loop only.
class MessageViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public UIViewControllerLoginStatusDelegate,
                              public UIViewControllerNetChangeDelegate {
 public:
  // The user id asked for while nobody is logged in: no stored message has it.
  static constexpr const char* kNobody = "XXXX__XXXX";
  // The message tab.
  static constexpr long kMessageTabIndex = 2;

  ~MessageViewController() override;

  std::weak_ptr<BaseTapTableView> tableView;
  std::weak_ptr<ui::ImageView> nothingMessageImage;
  std::vector<std::shared_ptr<MessageItem>> dataArray;
  // The bar item to the push switches, shown while a user is logged in.
  std::shared_ptr<ui::BarButtonItem> pushSettingItem;

  void awakeFromNib() override;
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  std::string className() const override { return "MessageViewController"; }

  // Rebuilds the rows from the store, then (next turn, once the view is loaded) the table and the
  // tab's red dot.
  void update();
  void showMessageListViewControllerWithMessageCategory(long long category);
  void showPushSetting();
  void reciveContextChanged();
  void EventRespondWithUserLoginStatus(unsigned status) override;
  void NetStatusChangeWithStatus(int status) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                              ui::IndexPath indexPath) override;
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& tableView,
                                                                               ui::IndexPath indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle editingStyle,
                          ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<MessageItem> itemAt(ui::IndexPath indexPath) const;
  void refreshTable();
  void openChat();
  void configPushSettingItem();
  static void setMessageTabBadge(bool shown);

  bool observing_ = false;
};

}  // namespace vorn

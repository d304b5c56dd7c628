#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "messages/screens/MessageMuiltItemsCell.h"
#include "platform/data/ResultsController.h"
#include "platform/ui/TableView.h"

namespace vorn {

class MessageDataModel;

// The stored messages of one category, oldest at the top, scrolled to the newest; showing it
// marks the category read. Each message opens what it points to: the news article, the order
// detail or the account-unlock screen. Follows the store live. The opener sets messageCategory
// before the view loads. Main run loop only.
class MessageListViewController : public BaseViewController,
                                  public MessageListScreen,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public platform::data::ResultsControllerDelegate,
                                  public MessageMuiltItemsCellDelegate {
 public:
  // Order-assistant messages older than this are stale.
  static constexpr double kOrderAssistantLifetime = 480;

  ~MessageListViewController() override;

  std::weak_ptr<ui::TableView> tableView;

  void setMessageCategory(long long category) { messageCategory = category; }
  // The category's records (made on first use).
  std::shared_ptr<platform::data::ResultsController> fetchResultsController();

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewDidAppear(bool animated) override;
  std::string className() const override { return "MessageListViewController"; }

  void refreshLoadView();
  void markAllMessagesReaded();
  void reciveContextChanged();
  void seletedItemExecuteURL(const std::string& url) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void controllerWillChangeContent(platform::data::ResultsController& controller) override;
  void didChangeObject(platform::data::ResultsController& controller,
                       const std::shared_ptr<platform::data::ManagedObject>& object,
                       std::optional<platform::data::IndexPath> indexPath, platform::data::ChangeType type,
                       std::optional<platform::data::IndexPath> newIndexPath) override;
  void controllerDidChangeContent(platform::data::ResultsController& controller) override;

 private:
  std::shared_ptr<MessageDataModel> messageAt(ui::IndexPath indexPath) const;
  void openUnlock(const MessageDataModel& message);
  void openOrder(const MessageDataModel& message);
  void pushScreen(const std::shared_ptr<ui::ViewController>& screen);
  // The last row of the last section at the foot of the list (nothing when the list is empty).
  void scrollToNewest();

  std::shared_ptr<platform::data::ResultsController> fetchResultsController_;
  bool observing_ = false;
  // Scrolled before the screen appeared: the list scrolls again once it has its size.
  bool scrollToNewestOnLayout_ = false;
};

}  // namespace vorn

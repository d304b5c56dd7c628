#pragma once

#include <memory>

#include "foundation/app/BaseTableViewController.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The two push switches of the logged-in user: customer-service messages (a push option of the
// instant-messaging service, tag 11) and order-state messages (subscriptions posted to the
// server, tag 12). Each switch's state is remembered on the device; until both are, the screen
// asks the server on every showing. Main run loop only.
class MessagePushTableViewController : public BaseTableViewController {
 public:
  static constexpr const char* kCustomerServiceKey = "customerSerivicePushSetting";
  static constexpr const char* kOrderStateKey = "orderStatePushSetting";

  MessagePushTableViewController();

  std::shared_ptr<ui::TableView> switchTableView;
  std::weak_ptr<ui::Switch> customerServiceSwitch;
  std::weak_ptr<ui::Switch> orderStateSwitch;
  platform::Value dataArr;  // the subscription records of the last reply

  void viewDidLoad() override;
  std::string className() const override { return "MessagePushTableViewController"; }

  void messageSwitch(ui::Control& sender);
  void customerServicePushSetting(bool on);
  void orderStatePushSetting(bool on);
  void uiConfig();
  void getPushSettingState();
  // The five order-state subscriptions, each with `on`.
  static platform::Value pamaDictArr(bool on);

  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<ui::Switch> customerServiceSwitch_;
  std::shared_ptr<ui::Switch> orderStateSwitch_;
};

}  // namespace vorn

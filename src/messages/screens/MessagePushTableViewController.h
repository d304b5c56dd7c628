#pragma once

#include <memory>

#include "foundation/app/BaseTableViewController.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The two push switches of the logged-in user; on means the pushes are delivered.
// Customer-service messages (tag 11) are a push option of the instant-messaging service (its
// no-disturb status, 0 when nothing is held back); order-state messages (tag 12) are the user's
// subscriptions on the server, posted once per change: the switch waits for the answer and goes
// back when the post fails. Each switch's state is remembered per user, under the user's id
// followed by its key; a switch without a remembered state shows what the instant-messaging
// service or the server says. Main run loop only.
class MessagePushTableViewController : public BaseTableViewController {
 public:
  static constexpr const char* kCustomerServiceKey = "customerSerivicePushSetting";
  static constexpr const char* kOrderStateKey = "orderStatePushSetting";
  // The no-disturb status that holds nothing back.
  static constexpr int kDeliverAll = 0;
  static constexpr int kHoldBack = 1;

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
  // Asks the server for the user's subscriptions: an "Order" record subscribed turns the
  // order-state switch on, a "news" one the customer-service switch (unless its state is
  // remembered); no record turns a switch off.
  void getPushSettingState();
  // The five order-state subscriptions, each with `on`.
  static platform::Value pamaDictArr(bool on);

  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  void subscriptionsArrived(const platform::Value& records);
  void rememberState(const char* key, bool on);
  std::shared_ptr<ui::Switch> customerServiceSwitch_;
  std::shared_ptr<ui::Switch> orderStateSwitch_;
};

}  // namespace vorn

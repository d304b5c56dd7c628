/*
 * Runs a settings screen with two switches, one for customer-service messages and one for
 * order-state messages. On load, uiConfig takes each state from the user defaults if the logged-in
 * user has one remembered; failing that, it asks the server for the order state and the messaging
 * library for the customer-service state. A flip reaches messageSwitch, which tells the switches
 * apart by tag. The customer-service choice goes to the messaging library and is remembered at
 * once; the order-state choice is posted and remembered only when the post succeeds.
 */
#include "messages/screens/MessagePushTableViewController.h"

#include <optional>
#include <string>

#include "messages/NetUserMessageRssModel.h"
#include "messages/NetUserMessageSetModel.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

// Both switches share one handler, so the two tags must differ.
constexpr int kCustomerServiceTag = 11;
constexpr int kOrderStateTag = 12;

// The order-state subscriptions the switch stands for, in the order they are posted.
const char* const kOrderStateIds[] = {"buyerVorn_OrderSuccess", "buyerVorn_OrderCreate", "buyerVorn_OrderWait",
                                      "buyerVorn_OrderCancel", "buyerVorn_news"};

std::shared_ptr<ui::TableViewCell> switchRow(const char* title, const std::shared_ptr<ui::Switch>& control) {
  auto cell = std::make_shared<ui::TableViewCell>(ui::Rect{0, 0, 320, 44});
  cell->textLabel()->setText(title);
  cell->setAccessoryView(control);
  return cell;
}

// Gives null both when there is no user record and when the record is not logged in, so callers
// need one test only.
std::shared_ptr<LoginUser> loggedInUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

// The user's own entry of a remembered state; none while nobody is logged in.
std::optional<std::string> userKey(const char* key) {
  // The user's id is put before the key, so accounts on one device keep separate states. An empty
  // id counts as nobody; otherwise such users would share one entry.
  auto user = loggedInUser();
  if (!user || user->UserID.empty()) return std::nullopt;
  return user->UserID + key;
}

// Has three outcomes: on, off, or nothing remembered. Callers must test for a value first, since a
// remembered "off" is a choice and must not be taken for a missing one.
std::optional<bool> rememberedState(const char* key) {
  const auto entry = userKey(key);
  if (!entry) return std::nullopt;
  const platform::Value stored = platform::UserDefaults::standard()->objectForKey(*entry);
  if (stored.isNilOrNull()) return std::nullopt;
  return stored.boolValue();
}

// Empty when nobody is logged in; the requests below are then still started, with an empty token.
std::string loginToken() {
  auto user = loggedInUser();
  return user ? user->Token : std::string();
}

}  // namespace

// The switches are made here, before the view loads, because the static rows take them as
// accessory views.
MessagePushTableViewController::MessagePushTableViewController() : BaseTableViewController(ui::TableViewStyle::Grouped) {
  customerServiceSwitch_ = std::make_shared<ui::Switch>(ui::Rect{0, 0, 51, 31});
  customerServiceSwitch_->setName("customerServiceSwitch");
  customerServiceSwitch_->setTag(kCustomerServiceTag);
  orderStateSwitch_ = std::make_shared<ui::Switch>(ui::Rect{0, 0, 51, 31});
  orderStateSwitch_->setName("orderStateSwitch");
  orderStateSwitch_->setTag(kOrderStateTag);
  customerServiceSwitch = customerServiceSwitch_;
  orderStateSwitch = orderStateSwitch_;
  setStaticSections({StaticSection{std::nullopt, std::nullopt, 1, ui::kTableViewAutomaticDimension,
                                   {switchRow("客服消息", customerServiceSwitch_),
                                    switchRow("订单状态消息", orderStateSwitch_)}}});
}

void MessagePushTableViewController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  switchTableView = tableView();
  navigationItem()->setTitle("消息推送设置");
  for (const auto& control : {customerServiceSwitch_, orderStateSwitch_})
    control->addTarget(this, &MessagePushTableViewController::messageSwitch, ui::ControlEvent::ValueChanged);
  uiConfig();

  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, view()->frame().size.width, 20});
  auto line = std::make_shared<ui::View>(ui::Rect{0, 0, view()->frame().size.width, 1});
  line->setBackgroundColor(ui::Color{215 / 255.0, 217 / 255.0, 215 / 255.0, 1});
  footer->addSubview(line);
  switchTableView->setTableFooterView(footer);
}

double MessagePushTableViewController::heightForHeaderInSection(ui::TableView&, long) { return 1; }

// Tapping the row itself changes nothing; only the switch does.
void MessagePushTableViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void MessagePushTableViewController::uiConfig() {
  // Tests whether a state is remembered, not whether it is on: a remembered "off" sets the switch
  // off and asks no server.
  if (const auto orderState = rememberedState(kOrderStateKey)) {
    orderStateSwitch_->setOn(*orderState, true);
  } else {
    getPushSettingState();
  }
  if (const auto customerService = rememberedState(kCustomerServiceKey)) {
    customerServiceSwitch_->setOn(*customerService, true);
  } else {
    const auto options = platform::outside::InstantMessaging::shared()->pushOptions();
    // Any status other than kDeliverAll shows as off.
    customerServiceSwitch_->setOn(options.noDisturbStatus == kDeliverAll, true);
  }
}

void MessagePushTableViewController::getPushSettingState() {
  auto request = NetRestDoBaseModel::create<NetUserMessageRssModel>();
  request->pamaToken = loginToken();
  startScreenRequest(*this, request, NetUserMessageRssModel::getPamaDict(),
                     [](MessagePushTableViewController& screen, const auto& reply) {
                       screen.subscriptionsArrived(reply->resultDic);
                     });
}

void MessagePushTableViewController::subscriptionsArrived(const platform::Value& records) {
  dataArr = records;
  // The reply is kept in dataArr whatever its shape, but only an array is read for switch states.
  if (!dataArr.isArray()) return;
  // The order-state switch posts "buyerVorn_news" with the order records, but reads only the
  // order records back; a subscribed "news" record stands for the customer-service messages. A
  // customer-service state the user chose here stays as chosen. Records only ever turn a switch on.
  const bool customerServiceChosen = rememberedState(kCustomerServiceKey).has_value();
  // For example, a record with id "buyerVorn_OrderWait" and subscribed true turns the order-state
  // switch on, so one subscribed order record is enough. The same record with subscribed false, or
  // with a number instead of a boolean, is passed over. The match is case-sensitive.
  dataArr.forEachElement([&](const platform::Value& record) {
    const auto id = record["id"].stringView();
    const platform::Value subscribed = record["subscribed"];
    if (!id || !subscribed.isBool() || !subscribed.boolValue()) return;
    if (id->find("Order") != std::string_view::npos) orderStateSwitch_->setOn(true, true);
    if (id->find("news") != std::string_view::npos && !customerServiceChosen) customerServiceSwitch_->setOn(true, true);
  });
}

void MessagePushTableViewController::messageSwitch(ui::Control& sender) {
  // The cast holds because this handler is attached only to the two switches.
  auto& control = static_cast<ui::Switch&>(sender);
  if (sender.tag() == kCustomerServiceTag) {
    customerServicePushSetting(control.isOn());
    rememberState(kCustomerServiceKey, control.isOn());
  } else if (sender.tag() == kOrderStateTag) {
    // Nothing is remembered here: the choice is stored once the post succeeds.
    orderStatePushSetting(control.isOn());
  }
}

// Does nothing while nobody is logged in, as there is no key to store under.
void MessagePushTableViewController::rememberState(const char* key, bool on) {
  if (const auto entry = userKey(key)) platform::UserDefaults::standard()->setBool(on, *entry);
}

void MessagePushTableViewController::customerServicePushSetting(bool on) {
  auto messaging = platform::outside::InstantMessaging::shared();
  // Starts from the current options and changes one field, so the other push options go back as
  // they were.
  auto options = messaging->pushOptions();
  options.noDisturbStatus = on ? kDeliverAll : kHoldBack;
  messaging->asyncUpdatePushOptions(options);
}

void MessagePushTableViewController::orderStatePushSetting(bool on) {
  auto request = NetRestDoBaseModel::create<NetUserMessageSetModel>();
  request->pamaToken = loginToken();
  // One post at a time: the switch waits for the answer.
  orderStateSwitch_->setEnabled(false);
  startScreenRequest(
      *this, request, NetUserMessageSetModel::getPamaDictWithMessageSets(pamaDictArr(on)),
      [on](MessagePushTableViewController& screen) {
        screen.orderStateSwitch_->setEnabled(true);
        // From now on uiConfig finds this state and no longer asks the server for it.
        screen.rememberState(kOrderStateKey, on);
      },
      [on](MessagePushTableViewController& screen) {
        // The server keeps what it had: so does the switch.
        screen.orderStateSwitch_->setEnabled(true);
        // The switch was disabled during the post, so the user cannot have flipped it again and
        // the opposite of the posted value is the state before the flip. The remembered state is
        // left untouched.
        screen.orderStateSwitch_->setOn(!on, true);
      });
}

// All five ids get the same flag, so switching off posts five records with subscribed false,
// "buyerVorn_news" among them.
platform::Value MessagePushTableViewController::pamaDictArr(bool on) {
  platform::Json records = platform::Json::array();
  for (const char* id : kOrderStateIds) records.push_back({{"id", id}, {"subscribed", on}});
  return records;
}

}  // namespace vorn

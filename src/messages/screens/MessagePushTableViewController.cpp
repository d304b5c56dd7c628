#include "messages/screens/MessagePushTableViewController.h"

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

bool hasValue(const char* key) { return !platform::UserDefaults::standard()->objectForKey(key).isNilOrNull(); }

std::string loginToken() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->Token : std::string();
}

}  // namespace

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
  line->setBackgroundColor(ui::Color(215 / 255.0, 217 / 255.0, 215 / 255.0, 1));
  footer->addSubview(line);
  switchTableView->setTableFooterView(footer);
}

double MessagePushTableViewController::heightForHeaderInSection(ui::TableView&, long) { return 1; }

void MessagePushTableViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void MessagePushTableViewController::uiConfig() {
  auto defaults = platform::UserDefaults::standard();
  if (hasValue(kCustomerServiceKey) && hasValue(kOrderStateKey)) {
    customerServiceSwitch_->setOn(defaults->boolForKey(kCustomerServiceKey), true);
    orderStateSwitch_->setOn(defaults->boolForKey(kOrderStateKey), true);
  } else {
    getPushSettingState();
  }
  if (!hasValue(kCustomerServiceKey)) {
    const auto options = platform::outside::InstantMessaging::shared()->pushOptions();
    customerServiceSwitch_->setOn(options.noDisturbStatus != 0, true);
  }
}

void MessagePushTableViewController::getPushSettingState() {
  auto request = NetRestDoBaseModel::create<NetUserMessageRssModel>();
  request->pamaToken = loginToken();
  startScreenRequest(
      *this, request, NetUserMessageRssModel::getPamaDict(),
      [](MessagePushTableViewController& self, const auto& request) {
        self.dataArr = request->resultDic;
        if (!self.dataArr.isArray()) return;
        // Records only ever turn a switch on.
        for (const auto& record : self.dataArr.json()) {
          if (!record.is_object()) continue;
          const auto id = record.find("id");
          const auto subscribed = record.find("subscribed");
          if (id == record.end() || !id->is_string() || subscribed == record.end() || !subscribed->is_boolean() ||
              !subscribed->get<bool>())
            continue;
          const std::string text = id->get<std::string>();
          if (text.find("Order") != std::string::npos) self.orderStateSwitch_->setOn(true, true);
          if (text.find("news") != std::string::npos) self.customerServiceSwitch_->setOn(true, true);
        }
      });
}

void MessagePushTableViewController::messageSwitch(ui::Control& sender) {
  auto& control = static_cast<ui::Switch&>(sender);
  if (sender.tag() == kCustomerServiceTag) {
    customerServicePushSetting(control.isOn());
    platform::UserDefaults::standard()->setBool(control.isOn(), kCustomerServiceKey);
  } else if (sender.tag() == kOrderStateTag) {
    orderStatePushSetting(control.isOn());
    platform::UserDefaults::standard()->setBool(control.isOn(), kOrderStateKey);
  }
}

void MessagePushTableViewController::customerServicePushSetting(bool on) {
  auto messaging = platform::outside::InstantMessaging::shared();
  auto options = messaging->pushOptions();
  options.noDisturbStatus = on ? 1 : 0;
  messaging->asyncUpdatePushOptions(options);
}

void MessagePushTableViewController::orderStatePushSetting(bool on) {
  auto request = NetRestDoBaseModel::create<NetUserMessageSetModel>();
  request->pamaToken = loginToken();
  startScreenRequest(*this, request, NetUserMessageSetModel::getPamaDictWithMessageSets(pamaDictArr(on)),
                     [](MessagePushTableViewController&) {});
}

platform::Value MessagePushTableViewController::pamaDictArr(bool on) {
  platform::Json records = platform::Json::array();
  for (const char* id : kOrderStateIds) records.push_back({{"id", id}, {"subscribed", on}});
  return records;
}

}  // namespace vorn

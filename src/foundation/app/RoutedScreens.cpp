#include "foundation/app/RoutedScreens.h"

#include "account/records/UserUnlockModel.h"
#include "catalogue/records/DataGameListModel.h"
#include "foundation/app/BaseWebViewController.h"
#include "order/follow/records/OrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "order/place/records/OrderConfigModel.h"
#include "recharge/records/DataRechargeTypeModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "search/records/DataSearchModel.h"
#include "search/records/SearchDataModel.h"
#include "storefront/records/IndexElementDataModel.h"
#include "platform/core/Log.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

namespace {

// Installed with the scenes, it lives like them for the whole process.
struct InstalledChat {
  CustomerServiceChat::Operations operations;
  bool installed = false;
};

InstalledChat* installedChat() {
  static InstalledChat chat;
  return &chat;
}

// The installed chat; a use without one is said on the error stream.
const CustomerServiceChat::Operations* chatOperations(const char* use) {
  auto installed = installedChat();
  if (installed->installed) return &installed->operations;
  platform::logError(std::string("the customer-service chat is not installed (") + use + ")");
  return nullptr;
}

// "name {…}" with the record's properties that hold a value, or "name (none)".
template <class Record>
std::string recordText(const char* name, const std::shared_ptr<Record>& record) {
  return std::string(name) + " " + (record ? record->dictionaryValue().description() : std::string("(none)"));
}

template <class Screen>
void registerStandIn(const std::string& storyboard, const std::string& identifier) {
  if (ui::Storyboard::hasScene(storyboard, identifier)) return;
  ui::Storyboard::registerScene(storyboard, identifier,
                                [identifier] { return std::make_shared<Screen>(identifier); });
}

void registerPlain(const std::string& storyboard, const std::string& identifier) {
  registerStandIn<PlaceholderScreen>(storyboard, identifier);
}

}  // namespace

std::string handOverText(const CommodityListScreen& screen) { return recordText("model", screen.model); }
std::string handOverText(const CommodityDetailScreen& screen) { return recordText("detailModel", screen.detailModel); }
std::string handOverText(const ChooseGoodsScreen& screen) { return recordText("model", screen.model); }
std::string handOverText(const PointRechageScreen& screen) { return recordText("indexModel", screen.indexModel); }
std::string handOverText(const OrderDetailScreen& screen) {
  return recordText("listModel", screen.listModel) + " isImmediatelyPay " + (screen.isImmediatelyPay ? "YES" : "NO");
}
std::string handOverText(const OrderFillScreen& screen) {
  return recordText("model", screen.model) + " pushPayVC " + (screen.pushPayVC ? "set" : "unset");
}
std::string handOverText(const QRViewScreen& screen) {
  return std::string("delegate ") + (screen.delegate.expired() ? "unset" : "set");
}
std::string handOverText(const PaymentScreen& screen) { return recordText("model", screen.model); }
std::string handOverText(const PointSecretReceScreen& screen) { return "orderId \"" + screen.orderId + "\""; }
std::string handOverText(const ChatDetailScreen& screen) {
  return recordText("orderDetailModel", screen.orderDetailModel) + " orderType " + std::to_string(screen.orderType);
}
std::string handOverText(const PointOrderFillScreen& screen) { return recordText("pointModel", screen.pointModel); }
std::string handOverText(const PointSecretScreen& screen) { return recordText("rechargeModel", screen.rechargeModel); }
std::string handOverText(const SearchDetailScreen& screen) { return recordText("searchModel", screen.searchModel); }
std::string handOverText(const HelpCenterScreen& screen) { return "helpCenterType \"" + screen.helpCenterType + "\""; }
std::string handOverText(const MessageListScreen& screen) {
  return "messageCategory " + std::to_string(screen.messageCategory);
}
std::string handOverText(const MessageUserUnlockScreen& screen) { return recordText("unlockModel", screen.unlockModel); }
std::string handOverText(const NewsDetailScreen& screen) { return "req.url \"" + screen.req.url + "\""; }
std::string handOverText(const ThirdLoginBindingScreen& screen) {
  // The ticket is a credential of the flow: shown only as present or not.
  return std::string("authToken ") + (screen.authToken.empty() ? "(none)" : "(set)") + " siginStatus " +
         std::to_string(screen.siginStatus);
}

void CustomerServiceChat::install(Operations operations) {
  auto installed = installedChat();
  installed->operations = std::move(operations);
  installed->installed = true;
}

bool CustomerServiceChat::isInstalled() { return installedChat()->installed; }

std::shared_ptr<ui::ViewController> CustomerServiceChat::chatViewControllerWithOrderDetailModel(
    const std::shared_ptr<OrderDetailModel>& model, long long orderType) {
  auto chat = chatOperations("opening the chat");
  return chat && chat->chatFor ? chat->chatFor(model, orderType) : nullptr;
}

void CustomerServiceChat::showChat(ui::ViewController& from, const std::shared_ptr<ui::ViewController>& chatScreen) {
  if (auto chat = chatOperations("showing the chat"); chat && chat->showChat) chat->showChat(from, chatScreen);
}

void CustomerServiceChat::setCustomerChater(const std::string& account) {
  if (auto chat = chatOperations("setting the agent"); chat && chat->setCustomerChater) chat->setCustomerChater(account);
}

void CustomerServiceChat::markAllMessageIsRead() {
  if (auto chat = chatOperations("marking the chat read"); chat && chat->markAllMessageIsRead) chat->markAllMessageIsRead();
}

platform::Value CustomerServiceChat::getLastMsgConvertToMessageDataModel() {
  auto chat = chatOperations("the chat row");
  return chat && chat->lastMessageSummary ? chat->lastMessageSummary() : platform::Value();
}

void registerRoutedScenes() {
  if (!ui::Storyboard::hasScene("Main", "BaseWebViewController")) {
    ui::Storyboard::registerScene<BaseWebViewController>("Main", "BaseWebViewController");
  }
  registerStandIn<HandOverPlaceholder<CommodityListScreen>>("Main", "CommodityListController");
  registerStandIn<HandOverPlaceholder<CommodityDetailScreen>>("Main", "CommodityDetailViewController");
  registerStandIn<HandOverPlaceholder<ChooseGoodsScreen>>("Main", "ChooseGoodsViewController");
  registerStandIn<HandOverPlaceholder<PointRechageScreen>>("Main", "PointRechageController");
  registerStandIn<HandOverPlaceholder<OrderDetailScreen>>("Order", "OrderDetailViewController");
  registerStandIn<HandOverPlaceholder<OrderFillScreen>>("Main", "OrderFillViewController");
  registerStandIn<HandOverPlaceholder<PaymentScreen>>("Payment", "PaymentViewController");
  registerStandIn<HandOverPlaceholder<PointSecretReceScreen>>("Main", "PointSecretReceController");
  registerStandIn<HandOverPlaceholder<ChatDetailScreen>>("Messages", "ChatDetailViewController");
  registerStandIn<HandOverPlaceholder<PointOrderFillScreen>>("Main", "PointOrderFillController");
  registerStandIn<HandOverPlaceholder<PointSecretScreen>>("Main", "PointSecretController");
  registerStandIn<HandOverPlaceholder<SearchDetailScreen>>("Search", "SearchDetailViewController");
  registerStandIn<HandOverPlaceholder<HelpCenterScreen>>("MyVorn", "HelpCenterController");
  registerStandIn<HandOverPlaceholder<MessageListScreen>>("Messages", "MessageListViewController");
  registerStandIn<HandOverPlaceholder<MessageUserUnlockScreen>>("Messages", "MessageUserUnlockViewController");
  registerStandIn<HandOverPlaceholder<NewsDetailScreen>>("News", "NewsDetailViewController");
  registerPlain("MyVorn", "MeUMFeedBackController");
  registerPlain("Main", "MobileRechargeController");
  registerPlain("Main", "QQRechargeController");
  registerPlain("Main", "QAViewController");
  registerPlain("MyVorn", "CollectionController");
  registerPlain("Main", "SignViewController");
  registerPlain("MyVorn", "FootmarkController");
  registerStandIn<HandOverPlaceholder<QRViewScreen>>("Main", "QRViewController");
  registerPlain("Main", "NewsIndexViewController");
  // The account screens the login flow opens.
  registerStandIn<HandOverPlaceholder<ThirdLoginBindingScreen>>("LoginAndSign", "BondThirdLoginValPhoneViewController");
  registerPlain("LoginAndSign", "SignValPhoneController");
  registerPlain("LoginAndSign", "MeFindPassWordCheckUserNameController");
  registerPlain("LoginAndSign", "phoneBindedShow");
}

}  // namespace vorn

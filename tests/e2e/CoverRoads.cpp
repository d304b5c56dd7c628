#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "CoverPass.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

namespace {

// Roads' first steps, shared by several.
#define COVER_ME "tab 我的"
#define COVER_PAID_ORDER "2026121300104"
#define COVER_SHEET "open \"bVorn://LoKitQR?OrderId=" COVER_PAID_ORDER "&ServiceType=1\""
// seller02's own order, paid from the seeded balance and confirmed by the SMS code read off the phone.
#define COVER_SELLERS_ORDER "DD2601150008"
#define COVER_SELLERS_SHEET "open \"bVorn://LoKitQR?OrderId=" COVER_SELLERS_ORDER "&ServiceType=1\""
#define COVER_SELLERS_CODE "tap accountButton; tap sendSmsButton; sms smsCodeTextField 13900000002"
#define COVER_ACCOUNT_CHECK COVER_ME "; tap orderButton201; select tableView 2 0; tap orderStatusButton"
// The screens the gesture lock guards most: the user's orders, a card order's numbers and secrets,
// a bought account's data opened with the trade password.
#define COVER_PAID_ORDERS COVER_ME "; tap orderButton201"
#define COVER_CARD_SECRETS COVER_PAID_ORDERS "; select tableView 1 0; tap orderStatusButton"
#define COVER_ACCOUNT_DATA COVER_ACCOUNT_CHECK "; type textField 135790"
// A cancelled order's payment code: the order raises "该订单已过期不能支付，请重新下单" with no delegate.
#define COVER_CANCELLED_ORDER "open \"bVorn://LoKitQR?OrderId=DD2601150007&ServiceType=1\""

// What lies over the screen and how the login ends, in the turn the cases take them: each way
// meets each thing laid over it somewhere (a logout only where the tab bar shows: from a screen
// presented over the tabs the settings cannot be reached).
struct Turn {
  LoginEnd end;
  Over over;
};
constexpr Turn kTurns[] = {
    {LoginEnd::LockForgot, Over::Nothing},       {LoginEnd::Refused, Over::PushScreen},
    {LoginEnd::RunsOut, Over::Lock},             {LoginEnd::Logout, Over::Nothing},
    {LoginEnd::LockOtherAccount, Over::PushScreen}, {LoginEnd::Refused, Over::Nothing},
    {LoginEnd::RunsOut, Over::PushScreen},       {LoginEnd::LockForgot, Over::PushScreen},
    {LoginEnd::Refused, Over::Lock},             {LoginEnd::LockOtherAccount, Over::Nothing},
    {LoginEnd::RunsOut, Over::Nothing},
};
constexpr std::size_t kTurnCount = sizeof(kTurns) / sizeof(kTurns[0]);

bool orderPaid(sim::MarketplaceState& state, const char* orderId) {
  const auto* order = state.orderById(orderId);
  return order && order->value("PayStatus", 0) == 2;
}

bool buyersOrderPaid(sim::MarketplaceState& state) { return orderPaid(state, COVER_PAID_ORDER); }
bool sellersOrderPaid(sim::MarketplaceState& state) { return orderPaid(state, COVER_SELLERS_ORDER); }

// The newest order of the buyer, the one the road placed, is paid.
bool newestOrderPaid(sim::MarketplaceState& state) {
  const nlohmann::json* newest = nullptr;
  for (const auto& order : state.collection("orders"))
    if (order.value("BuyerId", "") == "10001") newest = &order;
  return newest && newest->value("PayStatus", 0) == 2;
}

}  // namespace

// Roads whose start is what an earlier road of their part left in the home they share on the
// screens' check: the lock's own, which follow the gesture set by the first (the lock comes over
// every other screen here), and the chat's second picture, a row below the first one's.
bool roadStandsAlone(const RoadGroup& group, std::size_t index) {
  if (std::string(group.name) == "Gesture") return index == 0;
  return std::string(group.roads[index].commands).find("press ShowImage") == std::string::npos;
}

std::vector<std::string> loginEndParts() {
  std::vector<std::string> parts;
  for (const auto& group : screenRoads()) {
    bool any = false;
    for (const auto& road : group.roads) any = any || (road.login != Login::None && !road.atLaunch);
    if (any) parts.push_back(group.name);
  }
  parts.push_back("Guarded");
  parts.push_back("Sheet");
  return parts;
}

std::vector<LoginEndCase> loginEndCases(const std::string& part) {
  std::vector<LoginEndCase> cases;
  if (part == "Guarded") {
    // What the lock guards, each way the lock ends the login, with and without a push's screen.
    const std::pair<const char*, const char*> guarded[] = {{"my paid orders", COVER_PAID_ORDERS},
                                                           {"a paid order's detail", COVER_PAID_ORDERS "; select tableView 0 0"},
                                                           {"a card order's numbers and secrets", COVER_CARD_SECRETS},
                                                           {"a bought account's data", COVER_ACCOUNT_DATA},
                                                           {"the favourites", COVER_ME "; select tableView 0 1"}};
    for (const auto& [name, road] : guarded)
      for (LoginEnd end : {LoginEnd::LockForgot, LoginEnd::LockOtherAccount})
        for (Over over : {Over::Nothing, Over::PushScreen}) cases.emplace_back(name, Login::Buyer, road, over, end);
    // An alert its screen raised with no delegate (a cancelled order's "该订单已过期…") goes with the
    // login, however it ends.
    for (LoginEnd end : {LoginEnd::LockForgot, LoginEnd::LockOtherAccount, LoginEnd::Refused, LoginEnd::RunsOut})
      cases.emplace_back("a cancelled order's alert", Login::Buyer, COVER_CANCELLED_ORDER, Over::Nothing, end);
    return cases;
  }
  if (part == "Sheet") {
    // The payment sheet at each stage when the login ends: its options, the SMS code being read,
    // Alipay holding the payment, the payment information and the payment refused.
    const auto sheet = [](std::string name, Login login, std::string road, LoginEnd end, Over over = Over::Nothing) {
      return LoginEndCase{std::move(name), login, std::move(road), over, end};
    };
    cases.push_back(sheet("the sheet's options", Login::Buyer, COVER_SHEET, LoginEnd::LockForgot));
    cases.push_back(sheet("the sheet's options", Login::Buyer, COVER_SHEET, LoginEnd::LockOtherAccount, Over::PushScreen));
    cases.push_back(sheet("the sheet's options", Login::Buyer, COVER_SHEET, LoginEnd::Refused));
    cases.push_back(sheet("the sheet's options", Login::Buyer, COVER_SHEET, LoginEnd::RunsOut, Over::Lock));
    cases.push_back(sheet("the sheet's password", Login::Buyer, COVER_SHEET "; tap accountButton", LoginEnd::LockOtherAccount));
    cases.push_back(sheet("the SMS code being read", Login::Seller, COVER_SELLERS_SHEET "; tap accountButton; tap sendSmsButton",
                          LoginEnd::LockForgot));
    cases.push_back(sheet("the SMS code being read", Login::Seller, COVER_SELLERS_SHEET "; tap accountButton; tap sendSmsButton",
                          LoginEnd::LockOtherAccount));
    cases.push_back(sheet("Alipay holding the payment", Login::Buyer, COVER_SHEET "; tap aLiPayButton", LoginEnd::LockForgot));
    cases.push_back(sheet("Alipay holding the payment", Login::Buyer, COVER_SHEET "; tap aLiPayButton", LoginEnd::LockOtherAccount));
    LoginEndCase info{"the payment information refused", Login::Buyer, "hold zamet.lokit.hardinfo.get; " COVER_SHEET};
    info.ending = "refuse zamet.lokit.hardinfo.get 50";
    info.held = "zamet.lokit.hardinfo.get";
    cases.push_back(info);
    LoginEndCase payment{"the balance payment refused", Login::Buyer,
                         COVER_SHEET "; tap accountButton; hold zamet.lokit.hardpay.post; type textField 135790"};
    payment.ending = "refuse zamet.lokit.hardpay.post 50";
    payment.held = "zamet.lokit.hardpay.post";
    cases.push_back(payment);
    LoginEndCase sms{"the SMS payment refused", Login::Seller,
                     COVER_SELLERS_SHEET "; " COVER_SELLERS_CODE "; hold zamet.lokit.hardpay.post; tap verifyButton"};
    sms.ending = "refuse zamet.lokit.hardpay.post 50";
    sms.held = "zamet.lokit.hardpay.post";
    cases.push_back(sms);
    return cases;
  }
  std::size_t turn = 0;
  for (const auto& group : screenRoads()) {
    if (group.name != part) {
      turn += group.roads.size();
      continue;
    }
    for (std::size_t i = 0; i < group.roads.size(); ++i) {
      const ScreenRoad& road = group.roads[i];
      if (road.login == Login::None || road.atLaunch || !roadStandsAlone(group, i)) continue;
      // A road that ends on an alert or a sheet meets the lock as any other: the lock lies over it.
      Turn t = kTurns[turn++ % kTurnCount];
      while (t.end == LoginEnd::Logout && !road.tabBar) t = kTurns[turn++ % kTurnCount];
      LoginEndCase c{std::string(road.screen) + " by «" + road.commands + "»", road.login, road.commands, t.over, t.end};
      c.market = group.market;
      c.scene = road.scene;
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

std::vector<ResultCase> resultCases() {
  std::vector<ResultCase> cases;
  cases.push_back({"the balance payment paid", Login::Buyer,
                   COVER_SHEET "; tap accountButton; hold zamet.lokit.hardpay.post; type textField 135790",
                   "release zamet.lokit.hardpay.post", "PaymentViewController", buyersOrderPaid});
  cases.push_back({"the balance payment's wrong password", Login::Buyer,
                   COVER_SHEET "; tap accountButton; hold zamet.lokit.hardpay.post; type textField 000000",
                   "release zamet.lokit.hardpay.post", "PaymentViewController", buyersOrderPaid});
  cases.push_back({"the SMS payment paid", Login::Seller,
                   COVER_SELLERS_SHEET "; " COVER_SELLERS_CODE "; hold zamet.lokit.hardpay.post; tap verifyButton",
                   "release zamet.lokit.hardpay.post", "PaymentViewController", sellersOrderPaid});
  // No reply held: Alipay has the payment while the push comes.
  cases.push_back({"the Alipay payment paid", Login::Buyer, COVER_SHEET "; tap aLiPayButton", "pay alipay success",
                   "PaymentViewController", buyersOrderPaid});
  cases.push_back({"the Alipay payment cancelled", Login::Buyer, COVER_SHEET "; tap aLiPayButton", "pay alipay cancel",
                   "PaymentViewController", buyersOrderPaid});
  cases.push_back({"the identity check", Login::Buyer,
                   COVER_ACCOUNT_CHECK "; hold zamet.security.checkpasswordforapp.post; type textField 135790",
                   "release zamet.security.checkpasswordforapp.post", "OrderCheckBuyerInfoController"});
  cases.push_back({"the card order's payment", Login::Buyer,
                   "tap 点卡卡密; type phoneNumText 13800138000; tap payButton; tap accountButton; "
                   "hold zamet.lokit.hardpay.post; type textField 135790",
                   "release zamet.lokit.hardpay.post", "PaymentViewController", newestOrderPaid});
  cases.push_back({"the phone credit's payment", Login::Buyer,
                   "tap 话费充值; clear phoneNumber; type phoneNumber 13800138000; select phoneTableView 1 0; "
                   "tap rechargeButton; tap accountButton; hold zamet.lokit.hardpay.post; type textField 135790",
                   "release zamet.lokit.hardpay.post", "PaymentViewController", newestOrderPaid});
  // The scanner's result: buyer01's order by its payment code, answered once the push's screen lies
  // over the scanner.
  cases.push_back({"the scanned order", Login::Buyer,
                   "camera on; tap QRItem; hold Zamet.trade.order.detail.get; camera " + std::string(VORN_SCRIPTS) +
                       "/scripts/pictures/order.png",
                   "release Zamet.trade.order.detail.get", "QRViewController"});
  return cases;
}

HeldGroup overlayRoads() {
  constexpr Act kLeave = Act::Leave;
  HeldGroup group{"Overlays", {}};
  const auto road = [&group](const char* name, const char* method, Login login, const char* to, const char* post) {
    HeldRoad r{name, method, login, to, post, "3", {kLeave}};
    r.once = false;
    group.roads.push_back(r);
  };
  road("the new device's SMS check", "zamet.passport.facility.validate", Login::None,
       COVER_ME "; login; type userName device03; type userPwd Device#2026; tap loginButton; sms valNum 13700000003",
       "tap valBtn");
  road("the phone binding after the login", "zamet.passport.facility.bindMobile", Login::None,
       COVER_ME "; login; type userName nophone04; type userPwd Nophone#2026; tap loginButton; "
       "type phoneTextFeild 13912345601; tap nextBtn; select tableView 0 0; tap QaSelectButton; "
       "type answerTextFeild 张建国; tap nextBtn; tap getValBtn; sms valNum 13912345601",
       "tap bingBtn");
  road("the registration's code check", "zamet.passport.facility.register.validatesms", Login::None,
       COVER_ME "; tap loginButton; tap registerItem; type signPhoneNum 13912345678; tap getValNumBtn; "
       "sms signPhoneValNum 13912345678",
       "tap valPhoneNumBtn");
  road("the forgotten password's user", "zamet.passport.facility.checkuser.get", Login::None,
       COVER_ME "; login; tap findPasswordButton; type nameTextFeild seller02", "tap nextBtn");
  road("the forgotten password's code check", "zamet.passport.facility.findpwd.validatesms", Login::None,
       COVER_ME "; login; tap findPasswordButton; type nameTextFeild seller02; tap nextBtn; tap valBtn; "
       "sms valNum 13900000002",
       "tap nextBtn");
  road("the trade password's code", "zamet.security.paypasswordsend.post", Login::Buyer,
       COVER_ME "; select tableView 1 1; select tableView 1 0", "tap valBtn");
  road("the trade password's code check", "zamet.security.checkpasswordforapp.post", Login::Buyer,
       COVER_ME "; select tableView 1 1; select tableView 1 0; tap valBtn; type smsCodeTextField 123456",
       "tap nextBtn");
  road("the old trade password's check", "zamet.security.checkpasswordforapp.post", Login::Buyer,
       COVER_ME "; select tableView 1 1; select tableView 0 0", "type inputTextFeild 135790");
  return group;
}

// The cases' macros end here: the folder's sources share their batches.
#undef COVER_ME
#undef COVER_PAID_ORDER
#undef COVER_SHEET
#undef COVER_SELLERS_ORDER
#undef COVER_SELLERS_SHEET
#undef COVER_SELLERS_CODE
#undef COVER_ACCOUNT_CHECK
#undef COVER_PAID_ORDERS
#undef COVER_CARD_SECRETS
#undef COVER_ACCOUNT_DATA

}  // namespace vorn::test

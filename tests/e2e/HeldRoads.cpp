/*
 * Builds the table of requests whose replies are held while the user does something else, and
 * turns it into cases to walk. makeGroups writes each road as script commands: the steps that lead
 * to a control, the tap that sends the request, the status of a refusal and the acts to try
 * meanwhile. heldGroups builds that table once and keeps it, and heldCases pairs each act of a
 * group's roads with one outcome by position. The order of roads and acts is therefore part of the
 * data: moving one changes which outcomes are met. Cases point into the kept table instead of
 * copying its roads.
 */
#include "HeldRoads.h"

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

namespace {

// Roads' first steps, shared by several.
#define HELD_ME "tab 我的"
// These are macros and not constants because adjacent string literals join only when written as
// literals. Steps made from them stop short of the tap that sends the held request, which each
// road gives apart.
#define HELD_PASSWORD_LOGIN HELD_ME "; login; type userName buyer01; type userPwd Buyer#2026"
#define HELD_QUICK_LOGIN HELD_ME "; login; tap mobileQuickLoginButton; type userPhoneField 13800000001"
#define HELD_REGISTRATION HELD_ME "; tap loginButton; tap registerItem; type signPhoneNum 13912345678"
// Goes on from the steps the registration code's road uses, asking for the code and typing it in,
// so a change to those steps moves both roads.
#define HELD_REGISTRATION_DETAILS                                                                                    \
  HELD_REGISTRATION "; tap getValNumBtn; sms signPhoneValNum 13912345678; tap valPhoneNumBtn; "                      \
               "type passWord Newbie#2026; type passWordAgain Newbie#2026; type userName newbie2026; "               \
               "select tableView 1 0; select questionPickView 0 1; tap QaSelectButton; type answerTextField 王小明; " \
               "swipe tableView up"
#define HELD_FIND_PASSWORD HELD_ME "; tap loginButton; tap findPasswordButton; type nameTextFeild seller02; tap nextBtn"
#define HELD_NEW_PASSWORD                                                                                            \
  HELD_FIND_PASSWORD "; tap valBtn; sms valNum 13900000002; tap nextBtn; type pwdTextFeild Seller#2027; "            \
                "type pwdAgainTextFeild Seller#2027"
// The first offer of a server the category tab lists: an account, its detail and form with the tab bar.
#define HELD_CATEGORY_OFFER "tab 分类; select tableView 0 0; select tableView 0 1; select tableView 0 1; select tableView 0 0"
// Has to stay the title of the offer that HELD_CATEGORY_OFFER opens: the favourite's check on the
// second user looks for this text being absent, and would pass for nothing if the two drifted
// apart.
#define HELD_CATEGORY_OFFER_TITLE "满级 术士 资料齐全"
#define HELD_FLOW_PAGE                                                                                               \
  "tap 话费充值; tap flowRechargeButton; select flowTableView 1 0; select pickerView 0 1; tap successBtn; "          \
  "select flowTableView 1 1; select pickerView 0 2; tap successBtn"
#define HELD_QQ_PAGE                                                                                                 \
  "tap QQ充值; select tableView 1 0; select pickerView 0 1; tap successBtn; select tableView 1 1; "                  \
  "select pickerView 0 1; tap successBtn; clear QQNumField; type QQNumField 88886666"
// HELD_PAID_ORDER may be defined below its use here, since a macro's body is expanded where it is
// used; both must be defined by then.
#define HELD_PAYMENT_SHEET "open \"bVorn://LoKitQR?OrderId=" HELD_PAID_ORDER "&ServiceType=1\""
#define HELD_PAID_ORDER "2026121300104"
#define HELD_LOG_OUT HELD_ME "; select tableView 3 2; tap logOutBtn"
// Logs in a user other than the buyer most roads start with, so that a reply landing late meets
// somebody else's session.
#define HELD_SELLER_LOGIN "login; type userName seller02; type userPwd Seller#2026; tap loginButton"
// The logout leaves the login screen shown, over the first tab.
#define HELD_RELOGIN HELD_LOG_OUT "; " HELD_SELLER_LOGIN
// The order form of gold on consignment, its receiving role being filled in.
#define HELD_GOLD_FORM                                                                                               \
  "open \"bVorn://GoodDetail?id=YX26010184&ServiceType=2\"; tap paymentButton; select tableView 1 0; "               \
  "type InfoText1 风之子; type InfoText2 90; type InfoText5 12345; type InfoText6 13800000001"

// Short names for the lists of acts below. The order within a list matters, as heldCases chooses
// the outcome from an act's position.
constexpr Act kAgain = Act::Again, kQuick = Act::Quick, kLeave = Act::Leave, kTab = Act::Tab,
              kRelogin = Act::Relogin, kBackground = Act::Background;

// Reads the marketplace's own record of the order the payment sheet opens, not what the app shows.
// A missing order or one without PayStatus counts as not taken; only status 2 counts as taken.
bool paymentTaken(sim::MarketplaceState& state) {
  const auto* order = state.orderById(HELD_PAID_ORDER);
  return order && order->value("PayStatus", 0) == 2;
}

// The user's entries of the feedback service's threads.
std::size_t feedbackPosts(sim::Marketplace& marketplace) {
  // Adds one for each entry whose type is user_reply, the comparison counting as 0 or 1. A thread
  // with no Entries adds nothing, and entries of another type are passed over.
  std::size_t count = 0;
  marketplace.withState([&count](sim::MarketplaceState& state) {
    for (const auto& thread : state.collection("feedbackthreads"))
      for (const auto& entry : thread.value("Entries", nlohmann::json::array()))
        count += entry.value("type", "") == "user_reply";
  });
  return count;
}

// The messages the chat's service holds.
std::size_t chatMessages(sim::Marketplace& marketplace) {
  std::size_t count = 0;
  marketplace.withState([&count](sim::MarketplaceState& state) {
    const auto& service = state.collection("chatservice");
    // The value lookup throws on JSON that is not an object, so a service with no such record yet
    // is tested for first and leaves the count at 0.
    if (service.is_object()) count = service.value("messages", nlohmann::json::array()).size();
  });
  return count;
}

// Each road is a local that is copied into its group, so fields set apart from the initializer
// (leave, again, retry and the like) must be set before the push_back that takes it. Group names
// become test names, which GoogleTest wants unique and made of letters, digits and underscores.
std::vector<HeldGroup> makeGroups() {
  std::vector<HeldGroup> groups;

  // The status for a refusal comes in two forms: "http 404" is an HTTP failure, while a bare
  // number such as "3" is a status in the marketplace's answer.
  HeldRoad passwordLogin{"the password login", "zamet.passport.facility.signin", Login::None, HELD_PASSWORD_LOGIN,
                         "tap loginButton", "http 404", {kAgain, kQuick, kLeave, kBackground}};
  HeldRoad quickLoginCode{"the SMS login's code", "zamet.passport.facility.quicklogonsendsms.post", Login::None,
                          HELD_QUICK_LOGIN, "tap sendSmsButton", "4", {kAgain, kLeave, kBackground}};
  // Cleared on this group's three requests for a code and on the chat's read mark further down;
  // the other roads keep the default.
  quickLoginCode.once = false;
  HeldRoad quickLogin{"the SMS login", "zamet.passport.facility.quicksignin", Login::None,
                      HELD_QUICK_LOGIN "; tap sendSmsButton; sms userSmsField 13800000001", "tap checkOutButton", "3",
                      {kAgain, kQuick, kLeave, kBackground}};
  HeldRoad registrationCode{"the registration's code", "zamet.passport.facility.register.sendsms", Login::None,
                            HELD_REGISTRATION, "tap getValNumBtn", "4", {kAgain, kLeave, kBackground}};
  registrationCode.once = false;
  HeldRoad registration{"the registration", "zamet.passport.facility.register", Login::None, HELD_REGISTRATION_DETAILS,
                        "tap finishBtn", "3", {kAgain, kQuick, kLeave, kBackground}};
  HeldRoad findPasswordCode{"the forgotten password's code", "zamet.passport.facility.findpwd.sendsms", Login::None,
                            HELD_FIND_PASSWORD, "tap valBtn", "http 500", {kAgain, kLeave, kBackground}};
  findPasswordCode.once = false;
  HeldRoad passwordChange{"the login password's change", "zamet.passport.changepwd.post", Login::Buyer,
                          HELD_ME "; select tableView 1 2; type oldPwd Buyer#2026; type nowPwd Buyer#2027; "
                          "type nowPwdAgain Buyer#2027",
                          "tap changeBtn", "3", {kAgain, kQuick, kLeave, kBackground}};
  HeldRoad newPassword{"the forgotten password's new one", "zamet.passport.facility.resetpwd.post", Login::None,
                       HELD_NEW_PASSWORD, "tap finishBtn", "3", {kAgain, kQuick, kLeave, kBackground}};
  // A road's place in this list, not the order of the declarations above, is the index heldCases
  // uses: newPassword comes before passwordChange here. A road put in the middle shifts the
  // outcomes of those after it, so the end is the quiet place to add one.
  groups.push_back({"Account",
                    {passwordLogin, quickLoginCode, quickLogin, registrationCode, registration, findPasswordCode,
                     newPassword, passwordChange}});

  HeldRoad goodsOrder{"the order of goods", "zamet.trade.order.create", Login::Buyer,
                      "open \"bVorn://GoodDetail?id=YX26010040&ServiceType=1\"; tap paymentButton", "tap buyButton", "4",
                      {kAgain, kQuick, kLeave, kBackground}};
  // Saves the receiving role as one of its steps, because the order is sent from the form only
  // afterwards. The road of the new receiving role holds that very save.
  HeldRoad goldOrder{"the order of gold", "Zamet.trade.order.gold.post", Login::Buyer, HELD_GOLD_FORM "; tap isOkButton",
                     "tap buyButton", "3", {kAgain, kQuick, kLeave}};
  HeldRoad accountOrder{"the order of an account", "zamet.trade.id.order.create", Login::Buyer,
                        "open \"bVorn://GoodDetail?id=YX26010001&ServiceType=5\"; tap paymentButton; "
                        "type Row[2,0]/strTextField 12345678; type Row[2,1]/strTextField 13800138000",
                        "tap buyButton", "4", {kAgain, kQuick, kLeave, kBackground}};
  // This road and the three after it post the same method from different pages, so the method
  // alone does not tell which of them a failure belongs to.
  HeldRoad pointCardOrder{"the order of point cards", "Zamet.trade.order.card.post", Login::Buyer,
                          "tap 点卡卡密; type phoneNumText 13800138000", "tap payButton", "3",
                          {kAgain, kQuick, kTab, kRelogin}};
  HeldRoad creditOrder{"the order of phone credit", "Zamet.trade.order.card.post", Login::Buyer,
                       "tap 话费充值; clear phoneNumber; type phoneNumber 13800138000; select phoneTableView 1 0",
                       "tap rechargeButton", "http 404", {kAgain, kLeave, kRelogin, kBackground}};
  HeldRoad dataOrder{"the order of mobile data", "Zamet.trade.order.card.post", Login::Buyer, HELD_FLOW_PAGE,
                     "tap flowPayButton", "4", {kAgain, kTab, kRelogin}};
  HeldRoad qqOrder{"the order of QQ coins", "Zamet.trade.order.card.post", Login::Buyer, HELD_QQ_PAGE,
                   "tap rechargeButton", "3", {kAgain, kQuick, kLeave, kBackground}};
  groups.push_back({"Orders", {goodsOrder, goldOrder, accountOrder, pointCardOrder, creditOrder, dataOrder, qqOrder}});

  HeldRoad paymentKey{"the payment key", "Zamet.cbo.para.get", Login::Buyer, HELD_PAYMENT_SHEET, "tap accountButton", "3",
                      {kAgain, kLeave, kBackground}};
  // The payment sheet is closed by its own button, so both roads that start on it and leave it
  // name that button.
  paymentKey.leave = "tap closeButton";
  // Quick stands twice on purpose of coverage: as the second road of its group, this one gets
  // Again dropped, Background refused, the first Quick let go and the second Quick dropped.
  HeldRoad balancePayment{"the balance payment", "zamet.lokit.hardpay.post", Login::Buyer,
                          HELD_PAYMENT_SHEET "; tap accountButton", "type textField 135790", "3",
                          {kAgain, kBackground, kQuick, kQuick}};
  // The request is sent by the last digit typed, not by a button, so tapping again means tapping
  // the control that opens the password panel.
  balancePayment.again = "tap accountButton";
  // The sixth digit, then a tap on the dimmed backdrop while the panel slides away before the post.
  balancePayment.quick = "at-once type textField 135790; wait 0.3; tap paymentView";
  // After a failure the panel has to be opened and the whole password typed anew, since a tap
  // alone sends nothing.
  balancePayment.retry = "tap accountButton; type textField 135790";
  balancePayment.taken = paymentTaken;
  HeldRoad alipayOrder{"the Alipay order string", "Zamet.lokit.pay.direct.post", Login::Buyer, HELD_PAYMENT_SHEET,
                       "tap aLiPayButton", "4", {kAgain, kLeave, kBackground}};
  alipayOrder.leave = "tap closeButton";
  groups.push_back({"Payments", {paymentKey, balancePayment, alipayOrder}});

  HeldRoad signIn{"the sign-in", "zamet.scoresystem.score.signin", Login::Buyer, "tap 签到", "tap creditGetButton", "3",
                  {kAgain, kLeave, kTab, kRelogin, kBackground}};
  // The new user's own card, from the home tab.
  signIn.mine = "tab 首页; tap 签到; expect creditGetButton \"领集分\"";
  HeldRoad favourite{"the favourite", "zamet.mobileservice.collection.create", Login::Buyer, HELD_CATEGORY_OFFER,
                     "tap collectionItem", "50", {kAgain, kLeave, kTab, kRelogin, kBackground}};
  favourite.mine = HELD_ME "; select tableView 0 1; expect-not " HELD_CATEGORY_OFFER_TITLE;
  // Adds the favourite first, so that the list has a row to remove; that goes by another method
  // than the one held. Being third in its group with Tab as its third act, (2 + 2) % 3 = 1, this
  // is the only road that meets a tab change with a dropped reply. Moving either would leave that
  // pair unmet, and the test that counts the pairs would fail.
  HeldRoad unfavourite{"the favourite's removal", "zamet.mobileservice.collection.delete", Login::Buyer,
                       HELD_CATEGORY_OFFER "; tap collectionItem; " HELD_ME "; select tableView 0 1; swipe tableView 0 0 left",
                       "tap deleteConfirmationButton", "3", {kAgain, kLeave, kTab, kBackground}};
  // The delete button shows only after a swipe on the row, so a second try swipes again before it
  // taps. The retry copies this text and must be set after it.
  unfavourite.again = "swipe tableView 0 0 left; tap deleteConfirmationButton";
  unfavourite.retry = unfavourite.again;
  HeldRoad roleRemoval{"the receiving role's removal", "zamet.mobileservice.receiverinfo.delete", Login::Buyer,
                       HELD_ME "; tap 我的收货角色; swipe tableView 0 2 left", "tap deleteConfirmationButton", "4",
                       {kAgain, kLeave, kBackground}};
  roleRemoval.again = "swipe tableView 0 2 left; tap deleteConfirmationButton";
  roleRemoval.retry = roleRemoval.again;
  HeldRoad role{"the receiving role's save", "zamet.mobileservice.receiverinfo.update", Login::Buyer,
                HELD_ME "; tap 我的收货角色; tap Row[0,0]/editButton; clear InfoText1; type InfoText1 霜月大号",
                "tap isOkButton", "3", {kAgain, kLeave, kBackground}};
  // A save that fails asks whether to go on without it: the editor stays.
  role.retry = "alert 取消; tap isOkButton";
  // Stops with the gold form filled in and holds the save of the role, where the gold order's road
  // lets that save pass and holds the order.
  HeldRoad newRole{"the order form's new receiving role", "zamet.mobileservice.receiverinfo.create", Login::Buyer,
                   HELD_GOLD_FORM, "tap isOkButton", "4", {kAgain, kQuick, kLeave}};
  // Copies the answer to the same question the role editor asks after a failed save, so role.retry
  // must already be set.
  newRole.retry = role.retry;
  HeldRoad questionnaire{"the questionnaire", "zamet.mobileservice.investigation.create", Login::Buyer,
                         HELD_ME "; select tableView 2 1; tap BanswerBtn", "tap CanswerBtn", "4",
                         {kAgain, kLeave, kRelogin}};
  // Goes back from the questionnaire first, as the log-out steps pick a row in the table of the
  // tab's own first screen.
  questionnaire.relogin = "back; " HELD_RELOGIN;
  HeldRoad feedback{"the feedback", "/feedback/post", Login::None, HELD_ME "; select tableView 0 1; type inputTextView 金币还没到账",
                    "tap sendButton", "http 500", {kAgain, kLeave, kBackground}};
  // Posts are counted from what the feedback service has stored, as the chat's are from its
  // messages further down.
  feedback.posts = feedbackPosts;
  feedback.retry = "type inputTextView 金币还没到账; tap sendButton";
  HeldRoad chat{"the chat's message", "/im/send", Login::Buyer, "tab 消息; tap 客服; type inputTextView 你好",
                "tap sendButton", "http 500", {kAgain, kLeave, kBackground}};
  chat.posts = chatMessages;
  chat.retry = "type inputTextView 你好; tap sendButton";
  // Opening the chat is itself what sends this request, so there is no Again among the acts, and a
  // retry goes back and opens the chat once more.
  HeldRoad chatRead{"the chat's messages read", "/im/read", Login::Buyer, "tab 消息", "tap 客服", "http 500",
                    {kLeave, kRelogin, kBackground}};
  chatRead.once = false;
  chatRead.relogin = "back; " HELD_RELOGIN;
  chatRead.retry = "back; tap 客服";
  HeldRoad pushSettings{"the push settings", "zamet.passport.subscription.post", Login::Buyer,
                        "tab 消息; tap pushSettingItem", "tap orderStateSwitch", "3", {kAgain, kLeave, kBackground}};
  HeldRoad logout{"the logout", "/im/logout", Login::Buyer, HELD_ME "; select tableView 3 2", "tap logOutBtn", "http 500",
                  {kRelogin, kTab, kBackground}};
  // The held request is the logout, so its tap has already logged the user out; only the login as
  // the other user is left to do.
  logout.relogin = HELD_SELLER_LOGIN;
  groups.push_back(
      {"Centre", {signIn, favourite, unfavourite, role, roleRemoval, newRole, questionnaire, feedback, chat, chatRead, pushSettings, logout}});
  return groups;
}

}  // namespace

// The roads' macros end here: the folder's sources share their batches.
#undef HELD_ME
#undef HELD_PASSWORD_LOGIN
#undef HELD_QUICK_LOGIN
#undef HELD_REGISTRATION
#undef HELD_REGISTRATION_DETAILS
#undef HELD_FIND_PASSWORD
#undef HELD_NEW_PASSWORD
#undef HELD_CATEGORY_OFFER
#undef HELD_CATEGORY_OFFER_TITLE
#undef HELD_FLOW_PAGE
#undef HELD_QQ_PAGE
#undef HELD_PAYMENT_SHEET
#undef HELD_PAID_ORDER
#undef HELD_LOG_OUT
#undef HELD_SELLER_LOGIN
#undef HELD_RELOGIN
#undef HELD_GOLD_FORM

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// an act is added. The empty string after the switch is for a value outside the enumerators.
const char* actName(Act act) {
  switch (act) {
    case Act::Again: return "taps again";
    case Act::Quick: return "taps again in the moment before the post";
    case Act::Leave: return "leaves the screen";
    case Act::Tab: return "changes tab";
    case Act::Relogin: return "logs out and logs in as another user";
    case Act::Background: return "goes to the background and back";
  }
  return "";
}

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Release: return "let go";
    case Outcome::Drop: return "dropped";
    case Outcome::Refuse: return "refused";
  }
  return "";
}

// Built on the first call and kept until the program ends, so it is ready whenever test parameters
// are drawn from it. Every call gives the same objects, which keeps the road pointers in cases
// valid and lets them be compared by address.
const std::vector<HeldGroup>& heldGroups() {
  static const std::vector<HeldGroup> groups = makeGroups();
  return groups;
}

// Takes one outcome for each act, not all three, turning through them by (road index + act index)
// % 3. The second road, r = 1, with four acts gets Drop, Refuse, Release, Drop. A road needs at
// least three acts to meet every outcome, which a test demands. The cases point at the group's
// roads, so the group must outlive them; never pass a temporary.
std::vector<HeldCase> heldCases(const HeldGroup& group) {
  constexpr Outcome kOutcomes[] = {Outcome::Release, Outcome::Drop, Outcome::Refuse};
  std::vector<HeldCase> cases;
  for (std::size_t r = 0; r < group.roads.size(); ++r) {
    const HeldRoad& road = group.roads[r];
    for (std::size_t a = 0; a < road.acts.size(); ++a) cases.push_back({&road, road.acts[a], kOutcomes[(r + a) % 3]});
  }
  return cases;
}

}  // namespace vorn::test

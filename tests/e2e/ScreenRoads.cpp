#include "ScreenRoads.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "sim/LongTexts.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AccountMethods.h"
#include "sim/methods/PaymentMethods.h"

namespace vorn::test {

namespace {

// Long texts the pushes and the chat send (no ';' in them: it ends a vorn command).
#define LONG_ORDER_TEXT                                                                                     \
  "您的订单已付款，卖家将在三十分钟内发货，请留意游戏内的邮件与交易提示。如卖家超时未发货，"               \
  "平台将自动为您退款，款项将原路退回您的支付帐户，如有疑问请联系客服"
#define LONG_ASSISTANT_TEXT                                                                                 \
  "您的订单有人购买，但您的游戏帐号因异地登录触发了安全模式，请在八分钟内按提示解除安全模式，"             \
  "超时未解除的订单将自动取消，货款原路退回买家"
#define LONG_SMS_TEXT                                                                                       \
  "JCAQMS#acct10002#O20260115100022 卖家本人确认：请解除游戏帐号acct10002的安全模式，以便完成订单"            \
  "O20260115100022的交易。本人已知晓解除后帐号将由平台客服临时登录验号，验号完成后密码将重置并以短信告知本人，" \
  "如非本人操作请勿发送本短信。发送后请保持手机畅通，客服可能来电核实身份，核实通过后将在十分钟内解除安全模式并通知买家继续交易"
#define LONG_KEYWORD "九霄云梦录稀有极品破军刀暴击加成全属性满强化十五级附魔完成"
#define LONG_CHAT_TEXT                                                                                      \
  "您好，您的订单已进入人工审核，审核通过后卖家会在三十分钟内上线发货。审核期间请不要修改游戏密码，"       \
  "也不要登录交易角色，以免影响交易进度，如有其他问题可随时在这里留言，客服会尽快回复您"

// Roads' first steps, shared by several.
#define CATEGORY_SERVER "tab 分类; select tableView 0 0; select tableView 0 1; select tableView 0 1"
#define HOME_GOODS "tap 选择商品; select tableView 0 0; select tableView 0 0"
#define KEYWORD_SEARCH "tap searchBar; type searchTextField 九; type searchTextField 霄; select notesTableView 0 0"
#define BANNER_LIST "swipe cycleScrollView left; swipe cycleScrollView left; tap 商品列表"
#define OFFER_LINK "open \"bVorn://GoodDetail?id=YX26010016&ServiceType=1\""
// The account offer of the category tab's list, below the three equipment offers planted first.
#define ACCOUNT_OFFER CATEGORY_SERVER "; select tableView 0 3"
// Six offers seen, so that the footprints and an offer's history hold more rows than a screen.
#define SIX_OFFERS_SEEN                                                                                     \
  "open \"bVorn://GoodDetail?id=YX26010016&ServiceType=1\"; back; "                                        \
  "open \"bVorn://GoodDetail?id=YX26010017&ServiceType=1\"; back; "                                        \
  "open \"bVorn://GoodDetail?id=YX26010005&ServiceType=1\"; back; "                                        \
  "open \"bVorn://GoodDetail?id=YX26010024&ServiceType=1\"; back; "                                        \
  "open \"bVorn://GoodDetail?id=YX26010027&ServiceType=1\"; back; "                                        \
  "open \"bVorn://GoodDetail?id=YX26010029&ServiceType=1\"; back"
#define ME "tab 我的"
#define PAID_ORDERS "tab 我的; tap orderButton201"
#define LOGIN_AS(user, password) "tab 我的; login; type userName " user "; type userPwd " password "; tap loginButton"
#define NO_PHONE_CHECKED LOGIN_AS("nophone04", "Nophone#2026") "; type phoneTextFeild 13912345601; tap nextBtn"
#define REGISTRATION_DETAILS                                                                                \
  "tab 我的; tap loginButton; tap registerItem; type signPhoneNum 13912345678; tap getValNumBtn; "         \
  "sms signPhoneValNum 13912345678; tap valPhoneNumBtn"
#define WECHAT_NEW "tab 我的; login; tap wXLoginBtn; signin wechat WX-OPEN-NEW"
#define POINT_CARD_GAME "tap 点卡充值; categories; select tableView 3 0"
#define FLOW_PAGE "tap 话费充值; tap flowRechargeButton"
#define GESTURE_SET                                                                                         \
  "tab 我的; select tableView 1 0; "                                                                        \
  "trace gesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5; "                    \
  "trace gesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5"
#define GESTURE_UNLOCKED "trace GesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5"
#define ORDER_MESSAGE                                                                                       \
  "push {\"aps\":{\"alert\":{\"title\":\"订单消息\",\"body\":\"" LONG_ORDER_TEXT "\"}},\"msgCategory\":2,"  \
  "\"msgId\":\"fit-order-1\",\"orderId\":\"DD2601150002\",\"serverType\":1,\"type\":2,"                     \
  "\"updateTime\":\"2026/12/13 17:50:00\"}"
// An order-assistant message of the unlock kind `type`, as a push brings it (a message's id is
// taken once: `id` tells two of one kind apart).
#define ASSISTANT_MESSAGE(type) ASSISTANT_MESSAGE_ID(type, type)
#define ASSISTANT_MESSAGE_ID(type, id)                                                                      \
  "push {\"aps\":{\"alert\":{\"title\":\"订单助手\",\"body\":\"" LONG_ASSISTANT_TEXT "\"}},\"msgCategory\":5,"  \
  "\"msgId\":\"fit-assistant-" id "\",\"userId\":\"10002\",\"unlockType\":" type ","                      \
  "\"orderId\":\"O20260115100022\",\"gameName\":\"九霄云梦录\",\"gameAccount\":\"acct10002\","              \
  "\"bizOfferTypeName\":\"游戏帐号\",\"phoneNumber\":\"139****0002\",\"operatorNumber\":\"1069 0571 8888 6666\"," \
  "\"unlockWafeModeContent\":\"" LONG_SMS_TEXT "\"}"
#define UNLOCK(type) UNLOCK_ID(type, type)
#define UNLOCK_ID(type, id) "background; " ASSISTANT_MESSAGE_ID(type, id) "; active; alert 确定"
// The data of the bought account, shown once the buyer's trade password is typed.
#define ACCOUNT_DATA PAID_ORDERS "; select tableView 2 0; tap orderStatusButton; type textField 135790"
// An order of buyer01 paid from the balance with the payment password, and seller02's own
// (seeded with the balance to pay it) with a wrong SMS code.
#define PAY_FROM_BALANCE(order) \
  "open \"bVorn://LoKitQR?OrderId=" order "&ServiceType=1\"; tap accountButton; type textField 135790"
#define PAY_WITH_A_WRONG_CODE                                                                           \
  "open \"bVorn://LoKitQR?OrderId=DD2601150008&ServiceType=1\"; tap accountButton; tap sendSmsButton; " \
  "type smsCodeTextField 000000; tap verifyButton"
// A picture in the phone's album, for the photo pickers.
#define PHOTO_IN_THE_ALBUM "photo " VORN_SCRIPTS "/scripts/pictures/order.png"
// The phone's address book with a contact of a long name and two numbers, one of them a landline.
#define CONTACTS                                                                                          \
  "contacts add 阿露娜远航星港码头公会会长（华东华南西南三区合一大区） 13912345678; "                          \
  "contacts add 阿露娜远航星港码头公会会长（华东华南西南三区合一大区） 010-12345678 工作"
// The pictures of the offer a link opens, with its price bar.
#define OFFER_PICTURES OFFER_LINK "; tap Row[0,0]/equipmentImage"
// The agent's picture in the chat of a paid order, opened in the viewer from the last row of the
// newest page (ROW: the page of the first picture sent ends a row further down than a later one's).
#define CHAT_PICTURE(row) PAID_ORDERS "; tap Row[2,0]/客服; agent image chat-photo.png; tap Row[0," row "]/imageBtn"

// The server's words where an alert shows them: a refused resend of a login's code, and the
// balance payment's answer (a paid one's is the alert's title, a refused one's its message: a
// wrong SMS code has seller02's payment refused in the server's words).
void serverWordsInAlerts(sim::MarketplaceState& state) {
  sim::account::refuseResends(
      state, "该手机号今日获取验证码的次数已达上限。为保障您的帐号安全，平台对每个手机号每日可获取的短信验证码次数进行了限制，"
             "请于明天再试。如您急需登录，可联系客服核实身份后人工处理：客服热线400-800-8888（每日9:00至21:00），"
             "或在“我的—帮助中心”提交工单，我们将在24小时内为您处理。温馨提示：请勿将验证码告知他人，平台工作人员不会以任何理由"
             "向您索要验证码；如您未进行登录操作却收到验证码，说明您的密码可能已经泄露，请尽快修改登录密码与交易密码，"
             "并检查帐号绑定的手机号与密保问题是否被他人更改。感谢您对平台安全工作的理解与支持。\n"
             "常见问题：一、为什么收不到验证码？请确认手机信号良好、未开启短信拦截，并检查垃圾短信箱；二、验证码多久有效？"
             "每条验证码自发送起十五分钟内有效，且仅最新一条有效；三、更换了手机号怎么办？请携带身份证明联系客服办理换绑，"
             "办理期间帐号将暂时无法交易，办理完成后将以短信通知您；四、帐号被他人登录怎么办？请立即通过“找回密码”重置登录密码，"
             "并联系客服冻结交易功能，客服核实后将协助您追回损失，平台对因帐号被盗产生的交易提供最高全额的先行赔付；"
             "五、在境外能否接收验证码？可以，请确认手机已开通国际漫游短信功能，境外接收可能延迟数分钟，请耐心等待后再重新获取。");
  sim::payment::wordBalancePayments(
      state, "本次支付由平台担保：款项已从您的账户余额中扣除并由平台代为保管，卖家发货且您确认收货后才会结算给卖家。"
             "如遇游戏维护、卖家离线等情况，发货时间可能顺延；卖家超时未发货时，平台将按约定金额赔付并原路退款。"
             "余额不足、支付密码错误或订单已关闭时支付不会成功，款项不会扣除，请核对后重新支付。如有疑问请联系客服。"
             "交易完成前请勿与卖家私下交易，请勿向任何人透露您的支付密码与短信验证码，平台工作人员不会以任何理由向您索要。"
             "付款后请留意游戏内的邮件与交易提示，收到商品后请及时确认收货，超过七天未确认的订单将由系统自动确认。");
}

// A new version whose notes (the server's text, "\n" sequences between its lines) run to thirty
// lines: the alert the start shows holds them.
void newVersionWithLongNotes(sim::MarketplaceState& state) {
  std::string notes;
  for (int line = 1; line <= 30; ++line) {
    if (line > 1) notes += "\\n";
    notes += std::to_string(line) + ".优化了第" + std::to_string(line) + "项交易流程，修复部分机型上偶发的显示问题";
  }
  auto& version = state.collection("appversion");
  version["LatestVersion"] = 999;
  version["Info"] = notes;
}

}  // namespace

const std::vector<RoadGroup>& screenRoads() {
  constexpr bool kTabBar = true;
  constexpr bool kNoTabBar = false;
  static const std::vector<RoadGroup> groups = {
      {"Home",
       {
           {"MainTabBarController", "", Login::None, kTabBar, "tab 分类"},
           {"LaunchScreen", "", Login::None, kTabBar, "tap tgButton", nullptr, true},
           {"BaseWebViewController", "tap 网页", Login::None, kTabBar, "back"},
           {"BaseWebViewController", "tap 网页2", Login::None, kTabBar, "back"},
           {"NewsIndexViewController", "tap 资讯", Login::None, kNoTabBar, "back"},
           {"NewsAddNewsItemsViewController", "tap 资讯; tap addNewsItems", Login::None, kNoTabBar, "back"},
           {"NewsDetailViewController", "tap 资讯; link webView /news/article/3", Login::None, kNoTabBar, "back"},
           {"QRViewController", "camera on; tap QRItem", Login::None, kNoTabBar, "back"},
           // The photo picker the scanner's album opens.
           {"ImagePickerController", PHOTO_IN_THE_ALBUM "; camera on; tap QRItem; tap albumItem", Login::None, kNoTabBar,
            "tap 取消"},
           {"SearchController", "tap searchBar", Login::None, kNoTabBar, "tap 取消"},
           {"SearchController", "tap searchBar; type searchTextField 九", Login::None, kNoTabBar, "tap 取消"},
           // Back from the result list of a keyword of three lines: the history shows it whole.
           {"SearchController", "tap searchBar; type searchTextField " LONG_KEYWORD LONG_KEYWORD "; return searchTextField; back",
            Login::None, kNoTabBar, "tap 取消"},
           {"IndexStartViewController", "tab 分类; tab 首页", Login::Buyer, kTabBar, "tab 分类"},
       }},
      {"Goods",
       {
           {"ChooseGoodsViewController", "tab 分类", Login::None, kTabBar, "tab 首页"},
           {"ChooseGoodsViewController", "tab 分类; select tableView 0 0", Login::None, kTabBar, "tab 首页"},
           // The game chooser's search, whose list the keyboard shortens.
           {"ChooseGoodsViewController", "tab 分类; type searchBar j", Login::None, kTabBar, "tab 首页"},
           {"SearchDetailViewController", CATEGORY_SERVER, Login::None, kTabBar, "back"},
           {"SearchDetailViewController", CATEGORY_SERVER "; tap orderBtn0", Login::None, kTabBar, "back"},
           {"SearchDetailViewController", CATEGORY_SERVER "; tap orderBtn1", Login::None, kTabBar, "back"},
           {"SearchDetailViewController", CATEGORY_SERVER "; tap orderBtn2", Login::None, kTabBar, "back"},
           {"ChooseGoodsViewController", "tap 选择商品", Login::None, kTabBar, "back"},
           {"SearchDetailViewController", HOME_GOODS "; tap orderBtn2", Login::None, kTabBar, "back"},
           {"SearchDetailViewController", KEYWORD_SEARCH, Login::None, kNoTabBar, "back"},
           {"SearchDetailViewController", KEYWORD_SEARCH "; tap orderBtn0", Login::None, kNoTabBar, "back"},
           // A long keyword typed again into the result list's field on the bar.
           {"SearchDetailViewController", KEYWORD_SEARCH "; clear searchTextField; type searchTextField " LONG_KEYWORD, Login::None,
            kNoTabBar, "back"},
           {"SearchDetailViewController", KEYWORD_SEARCH "; tap orderBtn2", Login::None, kNoTabBar, "back"},
           {"CommodityListController", BANNER_LIST, Login::None, kTabBar, "back"},
           {"CommodityListController", BANNER_LIST "; tap zoHeButton", Login::None, kTabBar, "back"},
           {"CommodityListController", BANNER_LIST "; tap siftButton", Login::None, kTabBar, "back"},
       }},
      {"Offers",
       {
           {"CommodityDetailViewController", CATEGORY_SERVER "; select tableView 0 0", Login::None, kTabBar, "back"},
           {"CommodityDetailViewController", ACCOUNT_OFFER, Login::None, kTabBar, "back"},
           {"CommodityDetailViewController", HOME_GOODS "; select tableView 0 0", Login::None, kTabBar, "back"},
           {"CommodityDetailViewController", OFFER_LINK, Login::None, kNoTabBar, "back"},
           {"CommodityDetailViewController", "swipe cycleScrollView left; tap 商品详情", Login::None, kTabBar, "back"},
           {"CommodityDetailViewController", OFFER_LINK "; select tableView 1 0", Login::None, kNoTabBar, "back"},
           {"CommodityDetailViewController", OFFER_LINK "; select tableView 2 0", Login::None, kNoTabBar, "back"},
           // The picture browser laid over the screen takes every touch: a tap on its picture closes it.
           {"CommodityDetailViewController", OFFER_PICTURES, Login::None, kNoTabBar, "tap imageView"},
           // The picture browser's question whether to save the picture, which a long press on it asks.
           {"CommodityDetailViewController", OFFER_PICTURES "; press imageView", Login::None, kNoTabBar, "alert 取消"},
           {"CommodityDetailViewController", HOME_GOODS "; select tableView 0 0; select tableView 2 0", Login::None, kTabBar, "back"},
           {"CommodityDetailViewController", HOME_GOODS "; select tableView 0 0; select tableView 1 0", Login::None, kTabBar, "back"},
           {"CommodityDetailViewController", SIX_OFFERS_SEEN "; " CATEGORY_SERVER "; select tableView 0 0; tap footmarkItem",
            Login::None, kTabBar, "back"},
           {"CommodityDetailViewController", SIX_OFFERS_SEEN "; " OFFER_LINK "; tap footmarkItem", Login::None, kNoTabBar, "back"},
           {"FootmarkController", SIX_OFFERS_SEEN "; tap 浏览记录", Login::None, kTabBar, "back"},
           {"FootmarkController", SIX_OFFERS_SEEN "; " ME "; select tableView 0 2", Login::Buyer, kNoTabBar, "back"},
           {"CollectionController", "tap 我的收藏", Login::Buyer, kTabBar, "back"},
           {"CollectionController", ME "; select tableView 0 1", Login::Buyer, kNoTabBar, "back"},
       }},
      {"OrderForms",
       {
           {"OrderFillViewController", ACCOUNT_OFFER "; tap paymentButton", Login::Buyer, kTabBar, "back"},
           {"OrderFillViewController", CATEGORY_SERVER "; select tableView 0 0; tap paymentButton", Login::Buyer, kTabBar, "back"},
           // Logged out, the form asks a phone and its code for a quick login.
           {"OrderFillViewController", CATEGORY_SERVER "; select tableView 0 0; tap paymentButton", Login::None, kTabBar, "back"},
           {"OrderFillIncrementViewController", ACCOUNT_OFFER "; tap paymentButton; tap Row[1,1]/indemnitySwitch",
            Login::Buyer, kTabBar, "back"},
           {"OrderFillViewController", OFFER_LINK "; tap paymentButton", Login::Buyer, kNoTabBar, "back"},
           {"OrderFillViewController", "open \"bVorn://GoodDetail?id=YX26010184&ServiceType=2\"; tap paymentButton",
            Login::Buyer, kNoTabBar, "back"},
           {"WriteInfoController", OFFER_LINK "; tap paymentButton; select tableView 1 0", Login::Buyer, kNoTabBar, "back"},
           {"OrderFillReceiveInfoController", ME "; select tableView 0 0", Login::Buyer, kNoTabBar, "back"},
           {"WriteInfoController", ME "; select tableView 0 0; tap Row[0,1]/editButton", Login::Buyer, kNoTabBar, "back"},
           {"PaymentViewController", "open \"bVorn://LoKitQR?OrderId=2026121300104&ServiceType=1\"", Login::Buyer, kNoTabBar, "tap closeButton"},
       }},
      {"Orders",
       {
           {"OrderViewController", ME "; tap orderButton200", Login::Buyer, kNoTabBar, "back"},
           {"OrderViewController", PAID_ORDERS, Login::Buyer, kNoTabBar, "back"},
           {"OrderViewController", ME "; tap orderButton202", Login::Buyer, kNoTabBar, "back"},
           {"OrderViewController", ME "; tap orderButton203", Login::Buyer, kNoTabBar, "back"},
           {"OrderDetailViewController", ME "; tap orderButton200; select tableView 0 0", Login::Buyer, kNoTabBar, "back"},
           {"OrderDetailViewController", PAID_ORDERS "; select tableView 0 0", Login::Buyer, kNoTabBar, "back"},
           {"OrderDetailViewController", PAID_ORDERS "; select tableView 1 0", Login::Buyer, kNoTabBar, "back"},
           {"OrderDetailViewController", PAID_ORDERS "; select tableView 2 0", Login::Buyer, kNoTabBar, "back"},
           {"OrderDetailViewController", PAID_ORDERS "; select tableView 3 0", Login::Buyer, kNoTabBar, "back"},
           {"PointSecretReceController", PAID_ORDERS "; select tableView 1 0; tap orderStatusButton", Login::Buyer, kNoTabBar, "back"},
           {"OrderCheckBuyerInfoController", PAID_ORDERS "; select tableView 2 0; tap orderStatusButton", Login::Buyer,
            kNoTabBar, "tap closeSecretView"},
           {"OrderExtractAccountInfoController", ACCOUNT_DATA, Login::Buyer, kNoTabBar, "back"},
           {"ActivityViewController", ACCOUNT_DATA "; tap saveNativeButton", Login::Buyer, kNoTabBar, "tap 取消"},
           {"OrderDetailViewController", PAID_ORDERS "; select tableView 2 0; tap Row[0,0]/showAccountImage", Login::Buyer,
            kNoTabBar, "tap imageView"},
           {"ChatDetailViewController", PAID_ORDERS "; tap Row[2,0]/客服", Login::Buyer, kNoTabBar, "back"},
           {"showImageController", CHAT_PICTURE("22"), Login::Buyer, kNoTabBar, "tap ShowImage"},
           // The sheet with 保存图片 that a long press on the chat's picture offers.
           {"showImageController", CHAT_PICTURE("21") "; press ShowImage", Login::Buyer, kNoTabBar, "alert 取消"},
       }},
      {"Recharges",
       {
           {"PointRechageController", "tap 点卡充值", Login::Buyer, kTabBar, "back"},
           {"CategoryChooseController", "tap 点卡充值; categories", Login::Buyer, kTabBar, "back"},
           {"PointFilterGameInfoController", POINT_CARD_GAME "; select tableView 0 0", Login::Buyer, kNoTabBar, "back"},
           {"PointRechageController", POINT_CARD_GAME "; select tableView 0 0; select tableView 2 0; select tableView 1 0",
            Login::Buyer, kTabBar, "tap cancelBtn"},
           // The sheet of the recharge methods.
           {"PointRechageController",
            POINT_CARD_GAME "; select tableView 0 0; select tableView 2 0; select tableView 1 0; tap successBtn; "
                            "select tableView 1 1",
            Login::Buyer, kTabBar, "alert 取消"},
           {"PointOrderFillController", "tap 点卡快充", Login::Buyer, kTabBar, "back"},
           {"PointFilterGameInfoController", "tap 点卡快充; select tableView 1 0", Login::Buyer, kNoTabBar, "back"},
           {"PointFilterGameInfoController",
            "tap 点卡快充; select tableView 1 0; select tableView 0 1; select tableView 1 1; select tableView 0 0; "
            "select tableView 1 2",
            Login::Buyer, kNoTabBar, "back"},
           {"PointSecretController", "tap 点卡卡密", Login::Buyer, kTabBar, "back"},
           {"PointSecretController", "tap 点卡卡密; select tableView 1 0", Login::Buyer, kTabBar, "tap cancelBtn"},
           {"PointOrderFillController", "open \"bVorn://CardOrder?id=DK26010001&Type=3&GameId=105\"", Login::Buyer,
            kNoTabBar, "back"},
           {"PaymentViewController", "tap 点卡卡密; type phoneNumText 13800138000; tap payButton", Login::Buyer, kNoTabBar, "tap closeButton"},
           {"PhoneRechargeController", "tap 话费充值", Login::Buyer, kTabBar, "back"},
           // The phone's own question for the address book, and its people picker.
           {"PhoneRechargeController", CONTACTS "; tap 话费充值; tap addressBookButton", Login::Buyer, kTabBar, "alert 不允许"},
           {"PeoplePickerNavigationController", CONTACTS "; contacts allow; tap 话费充值; tap addressBookButton", Login::Buyer,
            kNoTabBar, "tap 取消"},
           {"MobileRechargeController", FLOW_PAGE, Login::Buyer, kTabBar, "back"},
           {"FlowRechargeController", FLOW_PAGE "; select flowTableView 1 0", Login::Buyer, kTabBar, "tap cancelBtn"},
           {"FlowRechargeController", FLOW_PAGE "; select flowTableView 1 0; select pickerView 0 1; tap successBtn; "
                                        "select flowTableView 1 1",
            Login::Buyer, kTabBar, "tap cancelBtn"},
           {"QQRechargeController", "tap QQ充值", Login::Buyer, kTabBar, "back"},
           {"QQRechargeController", "tap QQ充值; select tableView 1 0", Login::Buyer, kTabBar, "tap cancelBtn"},
           {"QQRechargeController", "tap QQ充值; select tableView 1 1", Login::Buyer, kTabBar, "tap cancelBtn"},
       }},
      {"Me",
       {
           {"MeInfoCenterController", ME, Login::None, kTabBar, "tab 首页"},
           {"MeInfoCenterController", ME, Login::Buyer, kTabBar, "tab 首页"},
           {"SettingVC", ME "; select tableView 3 2", Login::Buyer, kNoTabBar, "back"},
           {"GuanYuController", ME "; select tableView 3 2; select tableView 0 1", Login::Buyer, kNoTabBar, "back"},
           {"SignShouCeController", ME "; select tableView 3 2; select tableView 0 1; select tableView 0 0", Login::Buyer,
            kNoTabBar, "back"},
           {"HelpCenterController", ME "; select tableView 3 0", Login::Buyer, kNoTabBar, "back"},
           {"HelpCenterController", ME "; select tableView 3 0; tap groupButton101", Login::Buyer, kNoTabBar, "back"},
           {"MeUMFeedBackController", ME "; select tableView 3 1", Login::Buyer, kNoTabBar, "back"},
           {"MeUMFeedBackController", ME "; select tableView 3 1; type inputTextView " LONG_CHAT_TEXT, Login::Buyer, kNoTabBar,
            "back"},
           {"ScoreViewController", ME "; tap scoreButton", Login::Buyer, kNoTabBar, "back"},
           {"SignViewController", "tap 签到", Login::Buyer, kTabBar, "back"},
           {"ScoreViewController", "tap 签到; tap 集分明细", Login::Buyer, kTabBar, "back"},
           {"QAViewController", "tap 问卷调查", Login::Buyer, kTabBar, "back"},
           {"QAViewController", ME "; select tableView 2 1", Login::Buyer, kNoTabBar, "back"},
           {"BaseWebViewController", ME "; select tableView 2 0", Login::Buyer, kNoTabBar, "back"},
           {"TradePassWordManagerController", ME "; select tableView 1 1", Login::Buyer, kNoTabBar, "back"},
           {"SetTradePassWordControllerViewController", ME "; select tableView 1 1; select tableView 0 0", Login::Buyer,
            kNoTabBar, "back"},
           {"TradePassWordValPhoneNumController", ME "; select tableView 1 1; select tableView 1 0", Login::Buyer, kNoTabBar, "back"},
           {"MeSetNewPassWordController", ME "; select tableView 1 2", Login::Buyer, kNoTabBar, "back"},
           {"MeSetGesturePassWordController", ME "; select tableView 1 0", Login::Buyer, kNoTabBar, "back"},
       }},
      {"Gesture",
       {
           // The first sets the gesture: each start after it shows the lock. The lock comes last:
           // its way out, another account's login, logs the buyer out.
           {"MeGesturePassWordManagerController", GESTURE_SET "; " ME "; select tableView 1 0", Login::Buyer, kNoTabBar, "back"},
           {"MeSetGesturePassWordController", GESTURE_UNLOCKED "; " ME "; select tableView 1 0; select tableView 1 0",
            Login::Buyer, kNoTabBar, "back"},
           {"MeGusturePassWordLoginController", "", Login::Buyer, kTabBar, "tap otherUserButton"},
       }},
      {"Account",
       {
           {"MeLoginController", "tab 我的; login", Login::None, kNoTabBar, "back"},
           {"SignValPhoneController", "tab 我的; tap loginButton; tap registerItem", Login::None, kNoTabBar, "back"},
           {"SignSetUserInfoController", REGISTRATION_DETAILS, Login::None, kNoTabBar, "back"},
           {"SignSetUserInfoController", REGISTRATION_DETAILS "; select tableView 1 0", Login::None, kNoTabBar, "tap QaCancleButton"},
           {"LoginQuickValPhoneController", "tab 我的; login; tap mobileQuickLoginButton", Login::None, kNoTabBar, "back"},
           {"MeFindPassWordCheckUserNameController", "tab 我的; login; tap findPasswordButton", Login::None, kNoTabBar, "back"},
           {"MeFindPassWordController", "tab 我的; login; tap findPasswordButton; type nameTextFeild seller02; tap nextBtn",
            Login::None, kNoTabBar, "back"},
           {"MeSetPassWordController",
            "tab 我的; login; tap findPasswordButton; type nameTextFeild seller02; tap nextBtn; tap valBtn; "
            "sms valNum 13900000002; tap nextBtn",
            Login::None, kNoTabBar, "back"},
           {"MeShowTishiViewController", "tab 我的; login; tap findPasswordButton; type nameTextFeild nophone04; tap nextBtn",
            Login::None, kNoTabBar, "back"},
           {"LoginValPhoneController", LOGIN_AS("device03", "Device#2026"), Login::None, kNoTabBar, "back"},
           {"LoginCheckMobileController", LOGIN_AS("nophone04", "Nophone#2026"), Login::None, kNoTabBar, "back"},
           {"LoginValQuestionController", NO_PHONE_CHECKED, Login::None, kNoTabBar, "back"},
           {"LoginValQuestionController", NO_PHONE_CHECKED "; select tableView 0 0", Login::None, kNoTabBar, "tap QaCancleButton"},
           {"LoginBindPhoneController",
            NO_PHONE_CHECKED "; select tableView 0 0; tap QaSelectButton; type answerTextFeild 张建国; tap nextBtn",
            Login::None, kNoTabBar, "back"},
           {"LoginValZhifuPwdController",
            LOGIN_AS("paypwd05", "Paypwd#2026") "; type phoneTextFeild 13912345602; tap nextBtn", Login::None, kNoTabBar, "back"},
           {"BondThirdLoginValPhoneViewController", WECHAT_NEW, Login::None, kNoTabBar, "back"},
           {"SetThirdLoginUserInfoViewController", WECHAT_NEW "; type bondPhoneNum 13912345670; tap nextBtn", Login::None,
            kNoTabBar, "back"},
           {"PhoneBindedShowController", "tab 我的; login", Login::None, kNoTabBar, "back", "LoginAndSign/phoneBindedShow"},
       }},
      {"Messages",
       {
           {"MessageViewController", "tab 消息", Login::Buyer, kTabBar, "tab 首页"},
           {"MessageListViewController", "tab 消息; select tableView 0 0", Login::Buyer, kTabBar, "back"},
           {"MessageListViewController", "tab 消息; " ORDER_MESSAGE "; select tableView 0 0", Login::Buyer, kTabBar, "back"},
           {"OrderDetailViewController", "tab 消息; " ORDER_MESSAGE "; select tableView 0 0; select tableView 0 0",
            Login::Buyer, kTabBar, "back"},
           {"MessageListViewController", "tab 消息; select tableView 0 0; back; select tableView 0 0", Login::Buyer, kTabBar, "back"},
           {"MessagePushTableViewController", "tab 消息; tap pushSettingItem", Login::Buyer, kNoTabBar, "back"},
           {"ChatDetailViewController", "tab 消息; tap 客服", Login::Buyer, kNoTabBar, "back"},
           {"ChatDetailViewController", "tab 消息; tap 客服; agent say " LONG_CHAT_TEXT, Login::Buyer, kNoTabBar, "back"},
           {"ChatDetailViewController", "tab 消息; tap 客服; type inputTextView " LONG_CHAT_TEXT, Login::Buyer, kNoTabBar, "back"},
           {"ChatDetailViewController", "tab 消息; tap 客服; tap photoButton", Login::Buyer, kNoTabBar, "alert 取消"},
           // The camera and the photo picker the chat's sheet opens.
           {"ImagePickerController", "camera on; tab 消息; tap 客服; tap photoButton; alert 相机", Login::Buyer, kNoTabBar,
            "tap 取消"},
           {"ImagePickerController", PHOTO_IN_THE_ALBUM "; tab 消息; tap 客服; tap photoButton; alert 照片库", Login::Buyer,
            kNoTabBar, "tap 取消"},
           {"MessageUserUnlockViewController", UNLOCK("1"), Login::Seller, kNoTabBar, "back"},
           {"MessageUserUnlockViewController", UNLOCK("2"), Login::Seller, kNoTabBar, "back"},
           {"MessageUserUnlockViewController", UNLOCK("3"), Login::Seller, kNoTabBar, "back"},
           {"MessageComposeViewController", UNLOCK_ID("2", "2-sms") "; tap sendSmsButton", Login::Seller, kNoTabBar, "tap 取消"},
           {"MessageListViewController", "tab 消息; " ASSISTANT_MESSAGE("4") "; alert 取消; select tableView 0 0", Login::Seller,
            kTabBar, "back"},
       }},
      {"Alerts",
       {
           // The version check's alert over the start, with notes of thirty lines.
           {"MainTabBarController", "", Login::None, kTabBar, "alert 取消"},
       },
       newVersionWithLongNotes},
      {"ServerAlerts",
       {
           // The server's words as an alert's message: a refused resend of the new device's
           // code and of the phone binding's, a refused balance payment; and as its title: a paid one.
           {"LoginValPhoneController", LOGIN_AS("device03", "Device#2026") "; wait 60; tap getValNumBtn", Login::None,
            kNoTabBar, "alert 确定"},
           {"LoginBindPhoneController",
            NO_PHONE_CHECKED "; select tableView 0 0; tap QaSelectButton; type answerTextFeild 张建国; tap nextBtn; tap getValBtn",
            Login::None, kNoTabBar, "alert 确定"},
           {"PaymentViewController", PAY_WITH_A_WRONG_CODE, Login::Seller, kNoTabBar, "alert 确定"},
           {"PaymentViewController", PAY_FROM_BALANCE("2026121300104"), Login::Buyer, kNoTabBar, "alert 确定"},
       },
       serverWordsInAlerts},
  };
  return groups;
}

void plantLongTexts(sim::MarketplaceState& state, sim::LongTexts size) {
  const auto lengthened = [size](const std::string& text) { return sim::longtexts::lengthened(text, size); };
  // Equipment offers with pictures whose titles fit one line at 320, 375 and 414 points by
  // themselves, and not with the picture's sign before them: the newest, first in their lists.
  const std::pair<const char*, const char*> fitting[] = {{"YX26019001", "破军刀暴击加成满强化 +15"},
                                                         {"YX26019002", "稀有极品破军刀 暴击加成 强化 +15"},
                                                         {"YX26019003", "稀有极品破军刀 暴击加成全属性强化 +15"}};
  auto& offers = state.collection("offers");
  // An equipment offer, on the server the category tab's road ends on.
  nlohmann::json model;
  nlohmann::json place;
  for (const auto& offer : offers) {
    if (offer.value("OfferNo", "") == "YX26010005") model = offer;
    if (offer.value("OfferNo", "") == "YX26010002") place = offer;
  }
  for (const char* key : {"GameAreaName", "GameAreaRealId", "GameServerName", "GameServerRealId", "GameTypeRealId",
                          "GameSubTypeRealId", "GameRaceRealId", "CateName"})
    if (place.contains(key)) model[key] = place[key];
  for (const auto& [number, title] : fitting) {
    auto planted = model;
    planted["OfferNo"] = number;
    planted["Title"] = title;
    planted["HasImageIcon"] = 1;
    planted["PublishTime"] = std::string("2026/01/15 23:59:0") + number[9];
    offers.push_back(std::move(planted));
  }
  // The details of the offer a link opens: its pictures (so that its picture browser opens), its
  // signs and a description of two paragraphs.
  state.collection("offerdetails")
      .push_back({{"OfferNo", "YX26010016"},
                  {"Content", lengthened("本装备为本人亲自打造，强化至+12，附魔完成，交易时请先联系客服验号。\n"
                                         "装备详情：主手寒霜战刃，副手寒铁护符，套装效果全部激活。")},
                  {"Signs", {3, 8, 9}},
                  {"Pictures", {"offer-1", "offer-2", "offer-3"}},
                  {"SaleNum", "15.00"}});
  // The role editor at its tallest, its lowest fields furthest down: the offer a link opens asks
  // every role field.
  for (auto& form : state.collection("roleforms"))
    if (form.value("OfferNo", "") == "YX26010016")
      form["RoleFields"] = {"ReceivingRole", "RoleGrade", "RoleId", "GameAccount", "BattleNetId", "BattleNickName",
                            "RoleReputation"};
  // A place of delivery on each of the buyer's orders, as the one order the seed gives one.
  std::string deliverPlace;
  for (const auto& order : state.collection("orders"))
    if (order.contains("DeliverPlaceName")) deliverPlace = order.value("DeliverPlaceName", "");
  for (auto& order : state.collection("orders"))
    if (order.value("BuyerId", "") == "10001" && !deliverPlace.empty()) order["DeliverPlaceName"] = deliverPlace;
  // The bought account's data: five rows, a security question, its answer and a mailbox among them.
  for (auto& order : state.collection("orders")) {
    if (order.value("OrderId", "") != "ZH2601150004") continue;
    auto& rows = order["Private"]["RegInfoRows"];
    rows = nlohmann::json::array();
    const std::pair<const char*, const char*> data[] = {{"游戏帐号", "aluna_ranger90"},
                                                        {"游戏密码", "Rg#90sail"},
                                                        {"密保问题", "您小学三年级班主任的全名是什么？"},
                                                        {"密保答案", "王秀兰老师"},
                                                        {"密保邮箱", "aluna.ranger@seafarers-guild-mail.example.com"}};
    for (const auto& [key, value] : data) rows.push_back({{"Key", lengthened(key)}, {"Value", lengthened(value)}});
  }
  // Card passwords of 18 and 32 digits.
  for (auto& secret : state.collection("payment")["CardSecrets"]) {
    if (secret.value("CardId", 0) == 880301) secret["Secret"] = "301826459017733482";
    if (secret.value("CardId", 0) == 880302) secret["Secret"] = "41729936015822706645109388215530";
  }
}

const std::vector<AsDesigned>& viewsAsDesigned() {
  static const std::vector<AsDesigned> views = {
      // White counts on the corner pictures of an offer's and an order's picture, which the app's
      // resources hold and the stand-in draws as light placeholders.
      {'c', "CommodityDetailViewController", "equipmentImageCountLabel", "a white count on a picture of the app's own"},
      {'c', "OrderDetailViewController", "orderInfoSubscriptImageCountLabel", "a white count on a picture of the app's own"},
      // The labels whose size the design fixes together with their cut: each ends in "…" (or
      // shrinks its font) and the user has another way to the whole text where there is one.
      {'d', "CommodityDetailViewController", "sellerDescribe",
       "the seller's description: one line 21 points high in its row; a tap opens it whole"},
      {'d', "CommodityDetailViewController", "countLabel", "the picture browser's count: 70 points wide, its font shrinks"},
      {'d', "OrderDetailViewController", "countLabel", "the order pictures' count: 70 points wide, its font shrinks"},
      {'d', "OrderExtractAccountInfoController", "countLabel", "the account pictures' count: 70 points wide, its font shrinks"},
      {'d', "OrderDetailViewController", "orderIDLabel", "the order number: its font shrinks to fit its width"},
      {'d', "SearchDetailViewController", "SearchOrderDetail3Cell/*",
       "a filter's chip: (screen width - 51) / 4 by 26 points, one line of 12 points, whatever its name"},
      {'d', "OrderDetailViewController", "feeTitle*", "a fee's name: one line, half the row's width"},
      {'d', "OrderDetailViewController", "feePrice*", "a fee's amount: one line, half the row's width"},
      {'e', "CommodityListController", "titleView", "an equipment offer's title: one line of 22 points, or two of 42"},
      {'e', "SearchDetailViewController", "titleView", "an equipment offer's title: one line of 22 points, or two of 42"},
      {'e', "CommodityListController", "titleLabel",
       "a gold or account offer's title: two lines in a row of 93 or 100 points, whatever the title"},
      {'e', "SearchDetailViewController", "titleLabel",
       "a gold or account offer's title: two lines in a row of 93 or 100 points, whatever the title"},
      // The empty state and the logged-out prompt lie over the favourites list and its load-more
      // control while they show.
      {'g', "CollectionController", "emptyBackView", "the empty state, over the list"},
      // The order's state in the rows of a fixed height at the head of its detail (60 points, or
      // 355 with the account's three steps): up to two lines beside its picture, one above the
      // time left to pay, whatever the state's name.
      {'d', "OrderDetailViewController", "orderStatusTitle",
       "an order's state above its time left to pay: one line in a row 60 points high, whatever the state"},
      {'e', "OrderDetailViewController", "orderStatusTitle",
       "an order's state: two lines in a row 60 (or 355) points high, whatever the state"},
      // A receiving role, saved or chosen on the order form, draws each of its fields on a line 20
      // points high, one every 25 points, in a row of 25 points a field less 7, whatever the field holds.
      {'e', "OrderFillReceiveInfoController", "line*", "a saved role's field: one line of 20 points in a row of 25 a field"},
      {'e', "OrderFillViewController", "line*", "the chosen role's field: one line of 20 points in a row of 25 a field"},
      // The point-card order form's rows but the offer's name are 48 points high: an input's
      // title, the field's caption the offer names, has two lines there beside its field.
      {'e', "PointOrderFillController", "fillInTitle", "an input's title: two lines in its row of 48 points, whatever the title"},
      // An offer's game and its area line: one line each under the title, in a row of 93 points
      // (gold), 100 (account) or 81 or 101 (equipment), whatever the texts; each ends in "…".
      {'d', "CommodityListController", "gameNameLabel", "an offer's game: one line in a row of fixed height"},
      {'d', "CommodityListController", "gameInfoLabel", "an offer's area line: one line in a row of fixed height"},
      {'d', "SearchDetailViewController", "gameNameLabel", "an offer's game: one line in a row of fixed height"},
      {'d', "SearchDetailViewController", "gameInfoLabel", "an offer's area line: one line in a row of fixed height"},
      // Fields a tap does not begin typing into: the home's search bar opens the keyword page,
      // whose own field takes the typing (its road types there); the others show what a screen
      // before took or the account holds, and give the keyboard no chance. The check taps each
      // rather than typing, and looks that no keyboard stays up.
      {'l', "IndexStartViewController", "searchBar", "opens the keyword page, whose field takes the typing"},
      {'l', "MeFindPassWordController", "phoneNumTextFeild", "the account's masked number, shown and never edited"},
      {'l', "LoginBindPhoneController", "phoneNo", "the number the payment password's check took, shown and not edited"},
      {'l', "SignShouCeController", "textView", "the licence's text, read and not edited"},
  };
  return views;
}

}  // namespace vorn::test

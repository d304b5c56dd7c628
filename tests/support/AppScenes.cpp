/*
 * Holds the table of storyboard scenes that tests can walk through, with the types each scene's
 * screen is expected to accept in a hand-over. A row gives the storyboard, the identifier within
 * it, the list of hand-overs and, where it differs from the identifier, the class of the screen.
 * takes() turns a type into a named check that runs later, on a screen the caller supplies;
 * building the table creates no screen. screenClassOf() settles the class name, so callers should
 * go through it instead of reading the optional field themselves.
 */
#include "support/AppScenes.h"

#include "account/gesture/MeSetGesturePassWordController.h"
#include "account/password/MeFindPassWordController.h"
#include "account/password/MeSetPassWordController.h"
#include "account/register/SetThirdLoginUserInfoViewController.h"
#include "account/register/SignSetUserInfoController.h"
#include "account/tradepassword/SetTradePassWordControllerViewController.h"
#include "account/verify/LoginBindPhoneController.h"
#include "account/verify/LoginCheckMobileController.h"
#include "account/verify/LoginValPhoneController.h"
#include "account/verify/LoginValQuestionController.h"
#include "account/verify/LoginValZhifuPwdController.h"
#include "chat/showImageController.h"
#include "foundation/app/BaseWebViewController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "me/help/HelpCenterController.h"
#include "me/settings/SettingVC.h"
#include "news/screens/NewsDetailViewController.h"
#include "order/follow/detail/BuyerScreens.h"
#include "order/place/cells/OrderPlaceScreens.h"
#include "recharge/mobile/FlowRechargeController.h"
#include "recharge/mobile/PhoneRechargeController.h"
#include "recharge/pickers/PointFilterGameInfoController.h"
#include "search/results/SearchDetailViewController.h"

namespace vorn::test {
namespace {

// Pairs a name with a check for one type. The type is fixed when the template is compiled, so the
// check carries no state and can be copied along with its row. The name is a separate argument
// that the compiler does not compare with the template argument: after renaming a type, change the
// text as well, or a failing check will be reported under the old name.
template <class Interface>
HandOver takes(const char* name) {
  // The check passes when handOverTo finds a receiver of this type for the screen and fails when
  // it returns null. The receiver itself is dropped; only its presence counts.
  return {name, [](const std::shared_ptr<ui::ViewController>& screen) { return handOverTo<Interface>(screen) != nullptr; }};
}

}  // namespace

// The table is built on the first call and shared by later ones, and C++ makes that first
// construction happen once even if threads race for it. The returned reference stays valid for the
// rest of the run, so callers may hold on to rows without copying them. The rows are const, so a
// test cannot change them for the next one.
const std::vector<AppScene>& appScenes() {
  // Rows are sorted by storyboard and then by identifier in byte order, so capitals come before
  // small letters: "loginController" follows "WriteInfoController". An empty list means that the
  // row names no hand-over to check. A scene may list several, and each is a check of its own:
  // "MeSetGesturePassWordController" has three, two for screen types and one for its own class.
  // The fourth field is needed only when the class is not called like the identifier, as for
  // "LoginSenSMS", whose class is LoginValPhoneController. A new scene needs its row here to be
  // covered by tests that walk this table.
  static const std::vector<AppScene> scenes = {
      {"LaunchScreen", "LaunchScreen", {}},
      {"LoginAndSign", "BondThirdLoginValPhoneViewController", {takes<ThirdLoginBindingScreen>("ThirdLoginBindingScreen")}},
      {"LoginAndSign", "LoginQuickValPhoneController", {}},
      {"LoginAndSign", "LoginSenSMS", {takes<LoginValPhoneController>("LoginValPhoneController")}, "LoginValPhoneController"},
      {"LoginAndSign", "MeFindPassWordCheckUserNameController", {}},
      {"LoginAndSign", "MeFindPassWordController", {takes<MeFindPassWordController>("MeFindPassWordController")}},
      {"LoginAndSign", "MeSetNewPassWordController", {takes<ReloadingScreen>("ReloadingScreen")}},
      {"LoginAndSign", "MeSetPassWordController", {takes<MeSetPassWordController>("MeSetPassWordController")}},
      {"LoginAndSign", "SetThirdLoginUserInfoViewController", {takes<SetThirdLoginUserInfoViewController>("SetThirdLoginUserInfoViewController")}},
      {"LoginAndSign", "SignSetUserInfoController", {takes<SignSetUserInfoController>("SignSetUserInfoController")}},
      {"LoginAndSign", "SignValPhoneController", {}},
      {"LoginAndSign", "loginBindPhone", {takes<LoginBindPhoneController>("LoginBindPhoneController")}, "LoginBindPhoneController"},
      {"LoginAndSign", "phoneBindedShow", {}, "PhoneBindedShowController"},
      {"Main", "BaseWebViewController", {takes<BaseWebViewController>("BaseWebViewController")}},
      {"Main", "CategoryChooseController", {}},
      {"Main", "ChooseGoodsViewController", {takes<ChooseGoodsScreen>("ChooseGoodsScreen")}},
      {"Main", "CommodityDetailViewController", {takes<CommodityDetailScreen>("CommodityDetailScreen")}},
      {"Main", "CommodityListController", {takes<CommodityListScreen>("CommodityListScreen")}},
      {"Main", "FlowRechargeController", {takes<FlowRechargeController>("FlowRechargeController")}},
      {"Main", "IndexStartViewController", {}},
      {"Main", "LoginCheckMobileController", {takes<LoginCheckMobileController>("LoginCheckMobileController")}},
      {"Main", "LoginValQuestionController", {takes<LoginValQuestionController>("LoginValQuestionController")}},
      {"Main", "LoginValZhifuPwdController", {takes<LoginValZhifuPwdController>("LoginValZhifuPwdController")}},
      {"Main", "MainTabBarController", {}},
      {"Main", "MobileRechargeController", {}},
      {"Main", "NewsIndexViewController", {}},
      {"Main", "OrderFillIncrementViewController", {takes<OrderFillIncrementScreen>("OrderFillIncrementScreen")}},
      {"Main",
       "OrderFillReceiveInfoController",
       {takes<OrderFillReceiveInfoScreen>("OrderFillReceiveInfoScreen"), takes<ReceiveRoleListScreen>("ReceiveRoleListScreen")}},
      {"Main", "OrderFillViewController", {takes<OrderFillScreen>("OrderFillScreen")}},
      {"Main", "PhoneRechargeController", {takes<PhoneRechargeController>("PhoneRechargeController")}},
      {"Main", "PointFilterGameInfoController", {takes<PointFilterGameInfoController>("PointFilterGameInfoController")}},
      {"Main", "PointOrderFillController", {takes<PointOrderFillScreen>("PointOrderFillScreen")}},
      {"Main", "PointRechageController", {takes<PointRechageScreen>("PointRechageScreen")}},
      {"Main", "PointSecretController", {takes<PointSecretScreen>("PointSecretScreen")}},
      {"Main", "PointSecretReceController", {takes<PointSecretReceScreen>("PointSecretReceScreen")}},
      {"Main", "QAViewController", {}},
      {"Main", "QQRechargeController", {}},
      {"Main", "QRViewController", {takes<QRViewScreen>("QRViewScreen")}},
      {"Main", "SignShouCeController", {takes<SignShouCeController>("SignShouCeController")}},
      {"Main", "SignViewController", {}},
      {"Main", "WriteInfoController", {takes<WriteInfoScreen>("WriteInfoScreen")}},
      {"Main", "loginController", {}, "MeLoginController"},
      {"Main", "showImageController", {takes<showImageController>("showImageController")}},
      {"Messages", "ChatDetailViewController", {takes<ChatDetailScreen>("ChatDetailScreen")}},
      {"Messages", "MessageListViewController", {takes<MessageListScreen>("MessageListScreen")}},
      {"Messages", "MessagePushTableViewController", {}},
      {"Messages", "MessageUserUnlockViewController", {takes<MessageUserUnlockScreen>("MessageUserUnlockScreen")}},
      {"Messages", "MessageViewController", {}},
      {"MyVorn", "CollectionController", {}},
      {"MyVorn", "FootmarkController", {}},
      {"MyVorn", "GuanYuController", {}},
      {"MyVorn", "HelpCenterController", {takes<HelpCenterScreen>("HelpCenterScreen"), takes<HelpCenterController>("HelpCenterController")}},
      {"MyVorn", "MeGesturePassWordManagerController", {takes<ReloadingScreen>("ReloadingScreen")}},
      {"MyVorn", "MeGusturePassWordLoginController", {takes<GestureLockScreen>("GestureLockScreen")}},
      {"MyVorn", "MeInfoCenterController", {}},
      {"MyVorn",
       "MeSetGesturePassWordController",
       {takes<GestureSetUpScreen>("GestureSetUpScreen"),
        takes<ReloadingScreen>("ReloadingScreen"),
        takes<MeSetGesturePassWordController>("MeSetGesturePassWordController")}},
      {"MyVorn", "MeShowTishiViewController", {}},
      {"MyVorn", "MeUMFeedBackController", {}},
      {"MyVorn", "ScoreViewController", {}},
      {"MyVorn",
       "SetTradePassWordControllerViewController",
       {takes<SetTradePassWordControllerViewController>("SetTradePassWordControllerViewController")}},
      {"MyVorn", "SettingVC", {}},
      {"MyVorn", "TradePassWordManagerController", {}},
      {"MyVorn", "TradePassWordValPhoneNumController", {}},
      {"News", "NewsAddNewsItemsViewController", {}},
      {"News",
       "NewsDetailViewController",
       {takes<NewsDetailScreen>("NewsDetailScreen"), takes<NewsDetailViewController>("NewsDetailViewController")}},
      {"Order", "OrderCheckBuyerInfoController", {takes<OrderCheckBuyerInfoScreen>("OrderCheckBuyerInfoScreen")}},
      {"Order", "OrderDetailViewController", {takes<OrderDetailScreen>("OrderDetailScreen")}},
      {"Order",
       "OrderExtractAccountInfoController",
       {takes<OrderExtractAccountInfoScreen>("OrderExtractAccountInfoScreen")}},
      {"Order", "OrderViewController", {takes<OrderListScreen>("OrderListScreen")}},
      {"Payment", "PaymentViewController", {takes<PaymentScreen>("PaymentScreen")}},
      {"Search", "SearchController", {}},
      {"Search",
       "SearchDetailViewController",
       {takes<SearchDetailScreen>("SearchDetailScreen"), takes<SearchDetailViewController>("SearchDetailViewController")}},
  };
  return scenes;
}

// Falls back to the identifier when the row names no class, which works because most scenes are
// called after their screen's class. "loginController" gives "MeLoginController" from its fourth
// field, while "SettingVC" gives "SettingVC". The test is for a null pointer, so an empty text in
// that field would be returned as it is and not replaced by the identifier.
std::string screenClassOf(const AppScene& scene) { return scene.screenClass ? scene.screenClass : scene.identifier; }

}  // namespace vorn::test

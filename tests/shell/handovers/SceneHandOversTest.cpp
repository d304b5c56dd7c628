// Every scene the app registers, made as its openers make it, with the hand-overs they give it:
// a scene that does not take its hand-over, or a registration nobody listed here, fails.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "order/follow/buyer/BuyerScreens.h"
#include "platform/core/Log.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "shell/ShellScenes.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

// One hand-over: its name and whether a made screen takes it (loudly, as the openers ask).
struct HandOver {
  const char* name;
  std::function<bool(const std::shared_ptr<ui::ViewController>&)> takes;
};

template <class Interface>
HandOver takes(const char* name) {
  return {name, [](const std::shared_ptr<ui::ViewController>& screen) { return handOverTo<Interface>(screen) != nullptr; }};
}

struct Scene {
  const char* storyboard;
  const char* identifier;
  std::vector<HandOver> handOvers;  // none: opened as it is
};

// The app's scenes and what their openers hand them. A new scene gets a row here.
const std::vector<Scene>& appScenes() {
  static const std::vector<Scene> scenes = {
      {"LaunchScreen", "LaunchScreen", {}},
      {"LoginAndSign", "BondThirdLoginValPhoneViewController", {takes<ThirdLoginBindingScreen>("ThirdLoginBindingScreen")}},
      {"LoginAndSign", "LoginQuickValPhoneController", {}},
      {"LoginAndSign", "LoginSenSMS", {}},
      {"LoginAndSign", "MeFindPassWordCheckUserNameController", {}},
      {"LoginAndSign", "SignValPhoneController", {}},
      {"LoginAndSign", "loginBindPhone", {}},
      {"LoginAndSign", "phoneBindedShow", {}},
      {"Main", "BaseWebViewController", {}},
      {"Main", "CategoryViewController", {}},
      {"Main", "ChooseGoodsViewController", {takes<ChooseGoodsScreen>("ChooseGoodsScreen")}},
      {"Main", "CommodityDetailViewController", {takes<CommodityDetailScreen>("CommodityDetailScreen")}},
      {"Main", "CommodityListController", {takes<CommodityListScreen>("CommodityListScreen")}},
      {"Main", "IndexStartViewController", {}},
      {"Main", "LoginCheckMobileController", {}},
      {"Main", "LoginValQuestionController", {}},
      {"Main", "LoginValZhifuPwdController", {}},
      {"Main", "MainTabBarController", {}},
      {"Main", "MobileRechargeController", {}},
      {"Main", "NewsIndexViewController", {}},
      {"Main", "OrderFillViewController", {takes<OrderFillScreen>("OrderFillScreen")}},
      {"Main", "PointOrderFillController", {takes<PointOrderFillScreen>("PointOrderFillScreen")}},
      {"Main", "PointRechageController", {takes<PointRechageScreen>("PointRechageScreen")}},
      {"Main", "PointSecretController", {takes<PointSecretScreen>("PointSecretScreen")}},
      {"Main", "PointSecretReceController", {takes<PointSecretReceScreen>("PointSecretReceScreen")}},
      {"Main", "QAViewController", {}},
      {"Main", "QQRechargeController", {}},
      {"Main", "QRViewController", {takes<QRViewScreen>("QRViewScreen")}},
      {"Main", "SignShouCeController", {}},
      {"Main", "SignViewController", {}},
      {"Main", "loginController", {}},
      {"Messages", "ChatDetailViewController", {takes<ChatDetailScreen>("ChatDetailScreen")}},
      {"Messages", "MessageListViewController", {takes<MessageListScreen>("MessageListScreen")}},
      {"Messages", "MessagePushTableViewController", {}},
      {"Messages", "MessageUserUnlockViewController", {takes<MessageUserUnlockScreen>("MessageUserUnlockScreen")}},
      {"Messages", "MessageViewController", {}},
      {"MyVorn", "CollectionController", {}},
      {"MyVorn", "FootmarkController", {}},
      {"MyVorn", "GuanYuController", {}},
      {"MyVorn", "HelpCenterController", {takes<HelpCenterScreen>("HelpCenterScreen")}},
      {"MyVorn", "MeGesturePassWordManagerController", {takes<ReloadingScreen>("ReloadingScreen")}},
      {"MyVorn", "MeGusturePassWordLoginController", {takes<GestureLockScreen>("GestureLockScreen")}},
      {"MyVorn", "MeInfoCenterController", {}},
      {"MyVorn",
       "MeSetGesturePassWordController",
       {takes<GestureSetUpScreen>("GestureSetUpScreen"), takes<ReloadingScreen>("ReloadingScreen")}},
      {"MyVorn", "MeShowTishiViewController", {}},
      {"MyVorn", "MeUMFeedBackController", {}},
      {"MyVorn", "ScoreViewController", {}},
      {"MyVorn", "SetTradePassWordControllerViewController", {}},
      {"MyVorn", "SettingVC", {}},
      {"MyVorn", "TradePassWordManagerController", {}},
      {"MyVorn", "TradePassWordValPhoneNumController", {}},
      {"News", "NewsDetailViewController", {}},
      {"Order", "OrderCheckBuyerInfoController", {takes<OrderCheckBuyerInfoScreen>("OrderCheckBuyerInfoScreen")}},
      {"Order", "OrderDetailViewController", {takes<OrderDetailScreen>("OrderDetailScreen")}},
      {"Order",
       "OrderExtractAccountInfoController",
       {takes<OrderExtractAccountInfoScreen>("OrderExtractAccountInfoScreen")}},
      {"Order", "OrderViewController", {takes<OrderListScreen>("OrderListScreen")}},
      {"Payment", "PaymentViewController", {takes<PaymentScreen>("PaymentScreen")}},
      {"Search", "SearchController", {}},
      {"Search", "SearchDetailViewController", {takes<SearchDetailScreen>("SearchDetailScreen")}},
  };
  return scenes;
}

class SceneHandOversTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    registerAllScenes();
    GlobalCoordinator::sharedInstance();  // registers the routed scenes and the coordinator's, as at start-up
  }
};

TEST_F(SceneHandOversTest, EveryRegisteredSceneTakesWhatItsOpenersHandIt) {
  std::set<std::pair<std::string, std::string>> listed;
  for (const auto& scene : appScenes()) {
    SCOPED_TRACE(std::string(scene.storyboard) + "/" + scene.identifier);
    listed.insert({scene.storyboard, scene.identifier});
    auto made = ui::Storyboard::storyboardWithName(scene.storyboard)->instantiateViewControllerWithIdentifier(scene.identifier);
    ASSERT_TRUE(made) << ui::Storyboard::lastError();
    for (const auto& handOver : scene.handOvers) EXPECT_TRUE(handOver.takes(made)) << handOver.name;
  }
  for (const auto& [storyboard, identifier] : ui::Storyboard::registeredScenes()) {
    EXPECT_TRUE(listed.count({storyboard, identifier}))
        << "the scene " << identifier << " of " << storyboard << " is registered but not listed with its hand-overs";
  }
}

// The goods list's filter panel comes from the search's nib and takes the panel's hand-over.
TEST_F(SceneHandOversTest, TheGoodsListFilterPanelTakesItsHandOver) {
  auto panel = ui::Nib::loadFirst<ui::View>("CommoditySiftView");
  ASSERT_TRUE(panel) << ui::Nib::lastError();
  EXPECT_TRUE(handOverTo<GoodsListFilterPanel>(panel));
}

}  // namespace
}  // namespace vorn::test

/*
 * Fills the storyboard registry with placeholder screens, so that a test can open scenes whose own
 * screens it does not link. The routing's scenes are registered first; a fixed list then goes
 * through standIn(), which adds a factory only where the registry has none. Entries with a
 * hand-over interface get a placeholder that also derives from it, the others a bare
 * PlaceholderScreen.
 */
#include "support/StandInScreens.h"

#include <memory>

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/ui/Storyboard.h"

namespace vorn::test {

namespace {

// A stand-in of that class, reporting `className`, unless the scene has a screen already.
template <class StandIn = PlaceholderScreen>
void standIn(const std::string& storyboard, const std::string& identifier, const std::string& className = "") {
  if (ui::Storyboard::hasScene(storyboard, identifier)) return;
  // "loginController" is given "MeLoginController" to report, while "OrderDetailViewController"
  // comes without a class name and reports itself.
  const std::string reported = className.empty() ? identifier : className;
  // The name is captured by value because the factory runs after this call has returned.
  ui::Storyboard::registerScene(storyboard, identifier, [reported] { return std::make_shared<StandIn>(reported); });
}

}  // namespace

void registerStandInScenes() {
  registerRoutedScenes();
  // The coordinator's: the login and the gesture lock.
  standIn("Main", "loginController", "MeLoginController");
  // The interface must be default constructible with no pure virtual function left, or make_shared
  // will not compile.
  standIn<HandOverPlaceholder<GestureLockScreen>>("MyVorn", "MeGusturePassWordLoginController");
  // The routing's.
  standIn<HandOverPlaceholder<CommodityListScreen>>("Main", "CommodityListController");
  standIn<HandOverPlaceholder<CommodityDetailScreen>>("Main", "CommodityDetailViewController");
  standIn<HandOverPlaceholder<ChooseGoodsScreen>>("Main", "ChooseGoodsViewController");
  standIn<HandOverPlaceholder<PointRechageScreen>>("Main", "PointRechageController");
  standIn<HandOverPlaceholder<OrderDetailScreen>>("Order", "OrderDetailViewController");
  standIn<HandOverPlaceholder<OrderFillScreen>>("Main", "OrderFillViewController");
  standIn<HandOverPlaceholder<PaymentScreen>>("Payment", "PaymentViewController");
  standIn<HandOverPlaceholder<ChatDetailScreen>>("Messages", "ChatDetailViewController");
  standIn<HandOverPlaceholder<PointOrderFillScreen>>("Main", "PointOrderFillController");
  standIn<HandOverPlaceholder<PointSecretScreen>>("Main", "PointSecretController");
  standIn<HandOverPlaceholder<SearchDetailScreen>>("Search", "SearchDetailViewController");
  standIn<HandOverPlaceholder<HelpCenterScreen>>("MyVorn", "HelpCenterController");
  standIn<HandOverPlaceholder<MessageListScreen>>("Messages", "MessageListViewController");
  standIn<HandOverPlaceholder<MessageUserUnlockScreen>>("Messages", "MessageUserUnlockViewController");
  standIn<HandOverPlaceholder<QRViewScreen>>("Main", "QRViewController");
  standIn("MyVorn", "MeUMFeedBackController");
  standIn("Main", "MobileRechargeController");
  standIn("Main", "QQRechargeController");
  standIn("Main", "QAViewController");
  standIn("MyVorn", "CollectionController");
  standIn("Main", "SignViewController");
  standIn("MyVorn", "FootmarkController");
  standIn("Main", "NewsIndexViewController");
  // The account screens the login flow opens.
  standIn<HandOverPlaceholder<ThirdLoginBindingScreen>>("LoginAndSign", "BondThirdLoginValPhoneViewController");
  standIn("LoginAndSign", "SignValPhoneController");
  standIn("LoginAndSign", "MeFindPassWordCheckUserNameController");
  // With no class name given, this one reports the identifier phoneBindedShow as its class.
  standIn("LoginAndSign", "phoneBindedShow");
}

}  // namespace vorn::test

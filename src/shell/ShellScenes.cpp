#include "shell/ShellScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "account/login/LoginScenes.h"
#include "account/password/PasswordScenes.h"
#include "account/register/RegisterScenes.h"
#include "account/security/SecurityScenes.h"
#include "foundation/widgets/CategoryViewCell.h"
#include "catalogue/records/DataGameListModel.h"
#include "chat/ChatScenes.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/LeftBarbutttonItem.h"
#include "foundation/app/RoutedScreens.h"
#include "shell/MainTabBarController.h"
#include "foundation/widgets/WidgetNibs.h"
#include "me/center/MeInfoCenterController.h"
#include "me/feedback/MeUMFeedBackController.h"
#include "me/history/ScoreViewController.h"
#include "me/help/HelpCenterController.h"
#include "me/qa/QAViewController.h"
#include "me/settings/SettingVC.h"
#include "me/sign/SignViewController.h"
#include "messages/screens/MessageScenes.h"
#include "news/screens/NewsScenes.h"
#include "order/place/scenes/OrderPlaceScenes.h"
#include "order/follow/scenes/OrderFollowScenes.h"
#include "payment/PaymentScenes.h"
#include "recharge/RechargeScenes.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBar.h"
#include "search/scenes/SearchScenes.h"
#include "storefront/collection/CollectionScenes.h"
#include "storefront/goodslist/GoodsListScenes.h"
#include "storefront/home/IndexStartViewController.h"
#include "storefront/detail/DetailScenes.h"

namespace vorn {

namespace {

// The kind of goods that stands for all of them.
constexpr int kEveryKind = 14;

struct Tab {
  const char* storyboard;
  const char* scene;
  const char* title;
  void (*handOver)(const std::shared_ptr<ui::ViewController>& root);  // or none
};

// The category tab is the game chooser over every kind of goods.
void chooseAmongEveryKind(const std::shared_ptr<ui::ViewController>& root) {
  if (auto choose = handOverTo<ChooseGoodsScreen>(root)) {
    auto everyKind = std::make_shared<DataGameListModel>();
    everyKind->basictype = platform::Value(kEveryKind);
    choose->model = everyKind;
  }
}

// Tab 0 must be the home page and tab 2 the message centre: other screens rely on both.
const Tab kTabs[] = {
    {"Main", "IndexStartViewController", "首页", nullptr},
    {"Main", "ChooseGoodsViewController", "分类", chooseAmongEveryKind},
    {"Messages", "MessageViewController", "消息", nullptr},
    {"MyVorn", "MeInfoCenterController", "我的", nullptr},
};

// What the launch screen looks like: a plain white view.
class LaunchScreen : public ui::ViewController {
 public:
  void viewDidLoad() override {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
  }
};

// Each tab's root is its feature's screen; a root nobody registered is a fault of the
// registrations, said loudly (sceneNamed), and leaves its tab an empty stack.
std::shared_ptr<ui::ViewController> makeTabBar() {
  auto tabs = std::make_shared<MainTabBarController>();
  std::vector<std::shared_ptr<ui::ViewController>> stacks;
  for (const auto& tab : kTabs) {
    auto root = sceneNamed(tab.storyboard, tab.scene);
    if (root && tab.handOver) tab.handOver(root);
    auto stack = root ? ui::NavigationController::withRoot(root) : std::make_shared<ui::NavigationController>();
    stack->tabBarItem()->setTitle(tab.title);
    stacks.push_back(stack);
  }
  tabs->setViewControllers(stacks);
  // The scene's tab bar is opaque: the tabs' screens end above it, their foot in view.
  tabs->tabBar()->setTranslucent(false);
  return tabs;
}

}  // namespace

void registerShellScenes() {
  ui::Storyboard::registerScene("Main", "MainTabBarController", makeTabBar);
  ui::Storyboard::registerInitialScene("Main", "MainTabBarController");
  ui::Storyboard::registerScene<LaunchScreen>("LaunchScreen", "LaunchScreen");
}

void registerAllScenes() {
  registerWidgetNibs();
  BackView::registerNib();
  CategoryViewCell::registerNib();
  registerMessageScenes();
  registerChatScenes();
  registerMeCenterScenes();
  registerScoreHistoryScenes();
  registerNewsScenes();
  registerHelpCenterScenes();
  registerSettingScenes();
  registerSignScenes();
  registerQuestionnaireScenes();
  registerFeedbackScenes();
  registerOrderPlaceScenes();
  registerGoodsListScenes();
  registerCollectionScenes();
  registerLoginScenes();
  registerRegisterScenes();
  registerPasswordScenes();
  registerHomeScenes();
  registerOrderFollowScenes();
  registerPaymentScenes();
  registerRechargeScenes();
  registerDetailScenes();
  registerSecurityScenes();
  registerRoutedScenes();
  registerSearchScenes();
  registerShellScenes();
}

}  // namespace vorn

/*
 * Maps an element's action code to a screen, or to an effect without one, and leaves the
 * presentation to the caller. indexViewActionEventByModel first settles the codes that carry a
 * condition or have no screen; screenFor then instantiates the storyboard scene and fills its
 * hand-over from the element, and the caller's callback receives the result. payOrderWithListModel
 * skips the codes and pushes the order screen itself. Both register the routed scenes before they
 * instantiate one.
 */
#include "foundation/app/OperationHelpRouting.h"

#include <string_view>

#include "catalogue/records/DataGameListModel.h"
#include "foundation/app/BaseWebViewController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/records/OrderListDataModel.h"
#include "recharge/records/DataRechargeTypeModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "platform/core/Application.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/URL.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "search/records/DataSearchModel.h"
#include "search/records/SearchDataModel.h"
#include "storefront/records/IndexElementDataModel.h"

namespace vorn {

namespace {

// A value handed on as it came; a JSON null counts as none.
platform::Value given(const platform::Value& value) { return value.isNull() ? platform::Value() : value; }

// The value as text (a number by its description); none stays none.
platform::Value asText(const platform::Value& value) {
  // A missing value must stay missing: going through stringValue() would turn it into a text.
  if (value.isNilOrNull()) return {};
  return value.isString() ? value : platform::Value(value.stringValue());
}

platform::Value integerOf(const platform::Value& value) { return platform::Value(value.intValue()); }

bool isLoggedIn() {
  auto user = NetCenter::defaultCenter()->loginUser();
  // The presence of a user record is not enough; its isLogin flag must be set too.
  return user && user->isLogin;
}

// Action 132 hands an address of the server's to the system. Only web and store addresses
// leave the app that way: any other scheme would start another app (or this one) on the
// server's word.
void openOutside(const platform::Value& linkUrl) {
  auto url = platform::URL::URLWithString(linkUrl.stringValue());
  if (!url) return;
  std::string scheme = url->scheme();
  // URL schemes ignore case, so the link's is lowered first. The configured entries are compared
  // as they stand and match only if written in lower case. The cast is needed because std::tolower
  // is undefined for negative char values.
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The permitted schemes come from the deployment settings. The link is dropped unless an entry
  // equals its scheme exactly, so with no matching entry nothing opens.
  const platform::Value allowed = platform::DeploySettings::shared()->value("links.systemOpenSchemes");
  bool permitted = false;
  allowed.forEachElement([&](const platform::Value& entry) {
    if (entry.stringView() == std::string_view(scheme)) permitted = true;
  });
  if (!permitted) return;
  auto application = platform::Application::shared();
  if (application->canOpenURL(url->absoluteString())) application->openURL(url->absoluteString());
}

bool cameraUsable() {
  // Both must hold: a device with just a front camera has a camera source but not the rear camera
  // asked for here.
  return ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera) &&
         ui::ImagePickerController::isCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear);
}

std::shared_ptr<ui::ViewController> scene(const std::string& storyboard, const std::string& identifier) {
  // A new storyboard object for each screen, as the app always asks for one.
  return ui::Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(identifier);
}

std::shared_ptr<DataGameListModel> gameOf(const IndexElementDataModel& element) {
  auto game = std::make_shared<DataGameListModel>();
  game->gm = given(element.GameId);
  game->ga = given(element.AreaId);
  game->gs = given(element.ServerId);
  game->raceid = given(element.CampId);
  game->cate = given(element.CateId);
  return game;
}

// The screen of an action code with its hand-over set, or none.
std::shared_ptr<ui::ViewController> screenFor(long long action, const std::shared_ptr<IndexElementDataModel>& element) {
  // Hand-overs are filled between instantiation and return, so a screen has its data before the
  // caller shows it. Where the hand-over cast yields nothing, the screen is still returned, only
  // without that data.
  const IndexElementDataModel& e = *element;
  std::shared_ptr<ui::ViewController> screen;
  switch (action) {
    case 131:
      screen = scene("Main", "BaseWebViewController");
      if (auto web = std::dynamic_pointer_cast<BaseWebViewController>(screen)) {
        web->url = e.LinkUrl.stringValue();
        // A missing code leaves the screen's own value in place instead of overwriting it with an
        // empty text.
        if (!e.Code.isNilOrNull()) web->code = e.Code.stringValue();
      }
      break;
    case 133:
      screen = scene("Main", "CommodityListController");
      if (auto list = handOverTo<CommodityListScreen>(screen)) list->model = gameOf(e);
      break;
    case 134:
      screen = scene("Main", "CommodityDetailViewController");
      if (auto detail = handOverTo<CommodityDetailScreen>(screen)) {
        auto offer = std::make_shared<DataSearchModel>();
        offer->Id = given(e.CommodityId);
        offer->ServiceType = integerOf(e.ServiceType);
        // The offer is complete before the setter receives it, so whatever the setter reads is
        // already there.
        detail->setDetailModel(offer);
      }
      break;
    case 135:
      screen = scene("Main", "ChooseGoodsViewController");
      if (auto choose = handOverTo<ChooseGoodsScreen>(screen)) {
        auto game = std::make_shared<DataGameListModel>();
        game->basictype = given(e.BasicType);
        choose->model = game;
      }
      break;
    case 136:
      screen = scene("MyVorn", "MeUMFeedBackController");
      break;
    case 137:
      screen = scene("Main", "PointRechageController");
      // The screen is given the element itself rather than a new record built from it, so it sees
      // the same object as the caller, jumpType included.
      if (auto recharge = handOverTo<PointRechageScreen>(screen)) recharge->indexModel = element;
      break;
    case 138:
      screen = scene("Main", "MobileRechargeController");
      break;
    case 139:
      screen = scene("Main", "QQRechargeController");
      break;
    case 140:
      screen = scene("Main", "QAViewController");
      break;
    case 141:
      screen = scene("MyVorn", "CollectionController");
      break;
    case 143:
      screen = scene("Order", "OrderDetailViewController");
      if (auto detail = handOverTo<OrderDetailScreen>(screen)) {
        auto order = std::make_shared<OrderListDataModel>();
        order->ServiceType = integerOf(e.ServiceType);
        // The id may arrive as a number or a text; asText makes both a text, so 1205 becomes
        // "1205".
        order->Id = asText(e.OrderId);
        detail->listModel = order;
        detail->isImmediatelyPay = true;
      }
      break;
    case 144:
      screen = scene("Main", "SignViewController");
      break;
    case 145:
      screen = scene("MyVorn", "FootmarkController");
      break;
    case 146:
      screen = scene("Main", "QRViewController");
      break;
    case 147:
      screen = scene("Main", "PointOrderFillController");
      if (auto form = handOverTo<PointOrderFillScreen>(screen)) {
        auto point = std::make_shared<PointOrderFillModel>();
        point->BizOfferId = given(e.CommodityId);
        point->gameId = given(e.GameId);
        form->pointModel = point;
      }
      break;
    case 148:
      screen = scene("Main", "PointSecretController");
      if (auto secret = handOverTo<PointSecretScreen>(screen)) {
        auto method = std::make_shared<DataRechargeTypeModel>();
        method->BizOfferId = given(e.CommodityId);
        secret->rechargeModel = method;
      }
      break;
    case 149:
      screen = scene("Search", "SearchDetailViewController");
      if (auto search = handOverTo<SearchDetailScreen>(screen)) {
        auto criteria = std::make_shared<SearchDataModel>();
        // A JSON null arrives here as no value, so that criterion stays unset instead of holding a
        // null.
        criteria->GameId = given(e.GameId);
        criteria->GameName = given(e.GameName);
        criteria->GameAreaId = given(e.AreaId);
        criteria->GameServerId = given(e.ServerId);
        criteria->GameCampId = given(e.CampId);
        search->searchModel = criteria;
      }
      break;
    case 150:
      screen = scene("MyVorn", "HelpCenterController");
      if (auto help = handOverTo<HelpCenterScreen>(screen)) help->helpCenterType = "IndexQuestion";
      break;
    case 151:
      screen = scene("Main", "NewsIndexViewController");
      // The screen is used directly here, without a hand-over cast that would screen out a null
      // pointer, so it is tested first.
      if (screen) screen->setHidesBottomBarWhenPushed(true);
      break;
    // A code without a case leaves the screen null, which the caller tests before presenting.
    default:
      break;
  }
  return screen;
}

}  // namespace

void OperationHelpRouting::indexViewActionEventByModel(const std::shared_ptr<IndexElementDataModel>& model,
                                                       const std::shared_ptr<ui::ViewController>& currentController,
                                                       const Transion& Transion) {
  if (!model) return;
  registerRoutedScenes();
  // Set ahead of the early returns, so the element reads 1 even when nothing is presented. The
  // callback reads this value, so it has to be final before Transion runs.
  model->jumpType = 1;
  const long long action = model->Action.intValue();
  switch (action) {
    case 132:
      openOutside(model->LinkUrl);
      return;
    case 140:
    case 144:
      // The login screen takes the place of the requested one, and this call ends without running
      // Transion.
      if (!isLoggedIn()) {
        GlobalCoordinator::presentLoginController(currentController);
        return;
      }
      break;
    case 146:
      // Checked before jumpType is raised and the scanner is built, so a refusal leaves the
      // element at 1 and creates no screen.
      if (!cameraUsable()) {
        ui::AlertView::make("提示", "没有摄像头或摄像头不可用", nullptr, "确定")->show();
        return;
      }
      model->jumpType = 2;
      break;
    default:
      break;
  }
  auto screen = screenFor(action, model);
  // Calling an empty std::function throws std::bad_function_call, so the callback is tested along
  // with the screen.
  if (screen && Transion) Transion(screen);
}

void OperationHelpRouting::payOrderWithListModel(const std::shared_ptr<OrderListDataModel>& listModel,
                                                 const std::shared_ptr<ui::ViewController>& fromVC) {
  registerRoutedScenes();
  auto screen = scene("Order", "OrderDetailViewController");
  if (!screen || !fromVC) return;
  if (auto detail = handOverTo<OrderDetailScreen>(screen)) {
    detail->listModel = listModel;
    detail->isImmediatelyPay = true;
  }
  // A controller outside any navigation stack gives no navigation controller; nothing is pushed
  // and the prepared screen is released.
  if (auto navigation = fromVC->navigationController()) navigation->pushViewController(screen, true);
}

}  // namespace vorn

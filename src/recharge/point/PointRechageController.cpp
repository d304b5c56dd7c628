/*
 * Walks the user through three dependent choices, game, face value and recharge method, then opens
 * the order screen that fits the method. Choosing a game or face value resets the later rows,
 * clears the price and disables the button, which comes back when a method is picked. The row
 * labels double as state: a label still showing kNotChosen means that step is open. Lists are
 * fetched when a row is tapped, and replies for face values and methods count only while the ids
 * they were asked with still hold. The finished order comes back through a callback that leads on
 * to payment.
 */
#include "recharge/point/PointRechageController.h"

#include "foundation/OperationHelp.h"
#include "foundation/app/AskedFields.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/OperationHelpRouting.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "foundation/widgets/WidgetNibs.h"
#include "net/records/LoginUser.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/Json.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "net/ScreenRequests.h"
#include "recharge/common/BottomPanel.h"
#include "recharge/common/PageHelp.h"
#include "recharge/common/StaticRow.h"
#include "recharge/pickers/PointFilterGameInfoController.h"
#include "recharge/point/PointOrderFillController.h"
#include "recharge/point/PointSecretController.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "recharge/records/DataRechargeTypeModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "recharge/records/RechargeMoney.h"
#include "recharge/requests/NetPointCardModel.h"
#include "recharge/requests/NetPointSubCardModel.h"
#include "recharge/requests/NetRechargeTypeModel.h"
#include "session/NetCenter.h"
#include "storefront/records/IndexElementDataModel.h"

namespace vorn {

namespace {

const ui::Color kChosenColor = ui::Color::rgb255(74, 74, 74);
const ui::Color kResetColor = ui::Color::rgb255(154, 154, 154);

// Nil, null and the empty string all count as absent.
bool present(const platform::Value& value) { return !value.isNilOrNull() && !value.stringValue().empty(); }

// A method the page can go on with: a known type and an offer to order.
bool isUsable(const DataRechargeTypeModel& method) {
  const std::string type = method.Type.stringValue();
  // These two types are the ones rechageBtnClick has a branch for; a type added here needs a
  // branch there too.
  return (type == "ConsignmentPrice" || type == "CryptoPrice") && present(method.BizOfferId);
}

}  // namespace

// The picker panel and the sheet can outlive the page, so both lose their delegate before it goes.
PointRechageController::~PointRechageController() {
  if (pickerView) pickerView->delegate.reset();
  if (sheet_) sheet_->setDelegate(nullptr);
}

void PointRechageController::loadView() {
  BaseTableViewController::loadView();
  auto game = StaticRow::make("游戏", "rechageGame");
  auto face = StaticRow::make("面额", "rechageNum");
  auto method = StaticRow::make("充值方式", "rechageType");
  rechageGame = game.value;
  rechageNum = face.value;
  rechageType = method.value;
  rechageNumCell = face.cell;
  // didSelectRowAtIndexPath relies on these positions: the game is section 0 row 0, the face value
  // section 1 row 0, the method section 1 row 1.
  setStaticSections({StaticRow::section({game.cell}), StaticRow::section({face.cell, method.cell})});

  auto footer = RechargeFooter::make("priceView", "rechageBtn", "立即充值");
  footer.button->addTarget(this, &PointRechageController::rechageBtnClick, ui::ControlEvent::TouchUpInside);
  priceView = footer.price;
  rechageBtn = footer.button;
  tableView()->setTableFooterView(footer.view);
}

void PointRechageController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  platform::outside::Analytics::shared()->event("pointCardClick");
  UIConfig();
}

void PointRechageController::UIConfig() {
  setTitle("点卡充值");
  if (auto button = rechageBtn.lock()) button->setButtonEnable(false);
  hiddenPriceLabel();
  // The panel may fail to load, which is why later uses of pickerView test it first.
  pickerView = loadBottomPanel<PickerView>("PickerView", "pickerView", *view());
  if (pickerView) {
    pickerView->delegate = shared(this);
    pickerView->qqType = true;
    pickerView->modelType = PickerView::kCategoryType;
  }
  // An opener that already knows the game skips the first step. Id and name are both needed, since
  // the id feeds the requests and the name fills the row; with either absent the user picks the
  // game.
  if (indexModel && present(indexModel->GameId) && present(indexModel->GameName))
    chooseGame(indexModel->GameName.stringValue(), indexModel->GameId);
}

void PointRechageController::viewDidAppear(bool animated) {
  BaseTableViewController::viewDidAppear(animated);
  cancelEvent = false;
}

void PointRechageController::viewWillDisappear(bool animated) {
  BaseTableViewController::viewWillDisappear(animated);
  // Tells replies that arrive from now on not to present the game list or the method sheet;
  // viewDidAppear lifts this again.
  cancelEvent = true;
}

// Empties the label rather than hiding it. Both the plain and the attributed text are cleared
// because the price is set as attributed text.
void PointRechageController::hiddenPriceLabel() {
  if (auto label = priceView.lock()) {
    label->setText("");
    label->setAttributedText({});
  }
}

void PointRechageController::showChosen(const std::weak_ptr<ui::Label>& label, const std::string& text) {
  if (auto shown = label.lock()) {
    shown->setText(text);
    shown->setTextColor(kChosenColor);
  }
}

void PointRechageController::resetLabel(const std::weak_ptr<ui::Label>& label) {
  if (auto shown = label.lock()) {
    shown->setText(kNotChosen);
    shown->setTextColor(kResetColor);
  }
}

// Compares the shown text, so the state changes only through showChosen and resetLabel. A label
// that no longer exists counts as not chosen, which keeps the next step closed.
bool PointRechageController::isNotChosen(const std::weak_ptr<ui::Label>& label) const {
  auto shown = label.lock();
  return !shown || shown->text() == kNotChosen;
}

// ---- the game

void PointRechageController::downloadChooseRechageGame() {
  auto request = NetRestDoBaseModel::create<NetPointCardModel>();
  request->view = view();
  startScreenRequest(*this, request, platform::Json::object(),
                     [](PointRechageController& page, const std::shared_ptr<NetPointCardModel>& reply) {
                       if (!reply->isExistGame) {
                         warnBriefly(reply->FeedBackResult.stringValue());
                         return;
                       }
                       page.pushCategoryChooseViewController(reply->dataModel);
                     });
}

void PointRechageController::pushCategoryChooseViewController(const std::vector<std::shared_ptr<DataGameAreaModel>>& games) {
  // An open face-value panel is closed through cancelButtonClick so that table scrolling and the
  // row's selection style are restored with it.
  if (pickerView && !pickerView->isHidden()) cancelButtonClick();
  auto picker = UIKitHelper::getMainStoryBoard()->instantiate<PointFilterGameInfoController>("PointFilterGameInfoController");
  if (!picker) return;
  picker->gameInfoDataSource(games, true);
  picker->setNavTitle("游戏");
  // Held weakly so the picker's callback does not keep this page alive; a choice made after the
  // page is gone does nothing.
  std::weak_ptr<PointRechageController> weak = shared(this);
  picker->setSeletedGameInfo([weak](const std::shared_ptr<DataGameAreaModel>& game) {
    if (auto page = weak.lock(); page && game) page->chooseGame(game->Name.stringValue(), game->Id);
  });
  // A list that arrives while the page is going away is not shown.
  if (!cancelEvent) presentViewController(BaseNavigationController::withRoot(picker), true);
}

// subCateId and rechargeTypeModel keep their former values here. The reset labels and the disabled
// button are what bar their use until both are chosen again, so those steps must stay together.
void PointRechageController::chooseGame(const std::string& name, const platform::Value& gameId) {
  if (auto button = rechageBtn.lock()) button->setButtonEnable(false);
  gameID = gameId.stringValue();
  showChosen(rechageGame, name);
  resetLabel(rechageNum);
  resetLabel(rechageType);
  hiddenPriceLabel();
  tableView()->reloadData();
}

// ---- the face value

void PointRechageController::downloadChooseRechageNum() {
  // A reply for a game chosen before the current one is dropped.
  const auto asked = AskedFields::now({AskedFields::textOf(std::weak_ptr(shared(this)), &PointRechageController::gameID)});
  auto request = NetRestDoBaseModel::create<NetPointSubCardModel>();
  request->view = view();
  startScreenRequest(
      *this, request, NetPointSubCardModel::getPointSubCateParaInfo(gameID),
      [asked](PointRechageController& page, const std::shared_ptr<NetPointSubCardModel>& request) {
        const NetPointSubCardModel& reply = *request;
        if (!asked.stand()) return;
        if (!reply.isExistRechageNum) {
          warnBriefly(reply.FeedBackResult.stringValue());
          return;
        }
        // The first face value is chosen at once, matching the wheel's row 0 below. Closing the
        // panel without confirming therefore leaves that value chosen. front() needs a non-empty
        // list, and the isExistRechageNum test above is what stands before it.
        page.sureSeleted(reply.dataModel.front());
        auto picker = page.pickerView;
        if (!picker) return;
        picker->pointType = true;
        picker->gameCateModel.reset();
        picker->pickerData.assign(reply.dataModel.begin(), reply.dataModel.end());
        if (auto wheel = picker->pickerView.lock()) {
          // The wheel reloads first so that row 0 is selected in the new list and not the former
          // one.
          wheel->reloadAllComponents();
          wheel->selectRow(0, 0, true);
        }
        page.setPickerViewOriginY();
        picker->showPickView();
        // The panel shares the table with the rows and has to lie above them.
        page.tableView()->bringSubviewToFront(picker.get());
        // Selection style None is also the mark that the panel is open: the method row ignores
        // taps until cancelButtonClick sets Default again.
        if (auto cell = page.rechageNumCell.lock()) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        page.tableView()->setScrollEnabled(false);
      });
}

// Serves both the preselected first value and a confirmed one. Since methods depend on the face
// value, the method row, price and button go back to their unchosen state.
void PointRechageController::sureSeleted(const std::shared_ptr<DataGameCategoryModel>& face) {
  if (!face) return;
  showChosen(rechageNum, face->Name.stringValue());
  resetLabel(rechageType);
  if (auto button = rechageBtn.lock()) button->setButtonEnable(false);
  hiddenPriceLabel();
  subCateId = face->Id.stringValue();
  tableView()->reloadData();
}

void PointRechageController::setPickerViewOriginY() {
  if (pickerView) placeBottomPanel(*pickerView);
}

void PointRechageController::sureButtonClick(const PickerViewRow& choice) {
  // A choice holding another kind of row changes nothing and just closes the panel.
  if (const auto* face = std::get_if<std::shared_ptr<DataGameCategoryModel>>(&choice)) sureSeleted(*face);
  cancelButtonClick();
}

void PointRechageController::QQsureButtonClick() { cancelButtonClick(); }

// The common way to close the panel, for confirming as well as cancelling. It undoes what opening
// did: selection style, visibility and scrolling.
void PointRechageController::cancelButtonClick() {
  if (auto cell = rechageNumCell.lock()) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
  if (pickerView) pickerView->setHidden(true);
  tableView()->setScrollEnabled(true);
}

// ---- the recharge method

void PointRechageController::downloadRechargeType() {
  const std::weak_ptr<PointRechageController> weak = shared(this);
  // Methods depend on both ids, so both must still hold. If face value 3 was asked and the user
  // has since moved to 4, the reply for 3 is dropped.
  const auto asked = AskedFields::now({AskedFields::textOf(weak, &PointRechageController::gameID),
                                       AskedFields::textOf(weak, &PointRechageController::subCateId)});
  auto request = NetRestDoBaseModel::create<NetRechargeTypeModel>();
  request->view = view();
  startScreenRequest(
      *this, request, NetRechargeTypeModel::netRechargeTypeParaInfo(gameID, subCateId),
      [asked](PointRechageController& page, const std::shared_ptr<NetRechargeTypeModel>& request) {
        const NetRechargeTypeModel& reply = *request;
        if (!asked.stand()) return;
        if (!reply.isExistRechargeType) {
          warnBriefly(reply.FeedBackResult.stringValue());
          return;
        }
        page.rechargeTypeArr = reply.dataType;
        page.chooseRechageType();
      });
}

void PointRechageController::chooseRechageType() {
  // Only the methods the page can go on with are offered: one of another type, or without an
  // offer, would enable a button that leads nowhere.
  sheetMethods_.clear();
  std::vector<std::string> titles;
  for (const auto& method : rechargeTypeArr) {
    if (!method || !isUsable(*method)) continue;
    // The sheet's titles and sheetMethods_ grow in step, because clickedButtonAtIndex finds the
    // method by the title's position. With three methods of which the second is unusable, the
    // third becomes entry 1.
    sheetMethods_.push_back(method);
    titles.push_back(method->rechargeTypeName.stringValue());
  }
  if (sheetMethods_.empty()) {
    warnBriefly("暂无该面值下充值方式");
    return;
  }
  if (cancelEvent) return;
  // The former sheet is detached before it is replaced, since its button positions belong to an
  // earlier list.
  if (sheet_) sheet_->setDelegate(nullptr);
  sheet_ = ui::ActionSheet::make("", shared(this), "取消", "", titles);
  sheet_->showInView(view());
}

void PointRechageController::clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) {
  if (buttonIndex == actionSheet.cancelButtonIndex()) return;
  // Button indexes count from the first title: if that is 1, button 2 gives entry 1, the second
  // usable method. Indexes outside the list are ignored.
  const int entry = buttonIndex - actionSheet.firstOtherButtonIndex();
  if (entry < 0 || static_cast<std::size_t>(entry) >= sheetMethods_.size()) return;
  const auto& method = sheetMethods_[static_cast<std::size_t>(entry)];
  showChosen(rechageType, method->rechargeTypeName.stringValue());
  rechargeTypeModel = method;
  if (auto label = priceView.lock())
    OperationHelp::showAttributedPriceView(*label, recharge_money::priceText(method->Price));
  // Reads the label back instead of passing true, so a missing method label leaves the button
  // disabled.
  if (auto button = rechageBtn.lock()) button->setButtonEnable(!isNotChosen(rechageType));
  tableView()->reloadData();
}

// ---- rows

void PointRechageController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.section == 0 && indexPath.row == 0) {
    downloadChooseRechageGame();
  } else if (indexPath.section == 1 && indexPath.row == 0) {
    // Each row asks for the step before it, so a request is not sent without the id it needs.
    if (isNotChosen(rechageGame)) warnBriefly("请选择游戏");
    else downloadChooseRechageNum();
  } else if (indexPath.section == 1 && indexPath.row == 1) {
    auto face = rechageNumCell.lock();
    // Only while the face-value picker is closed.
    if (face && face->selectionStyle() == ui::TableViewCellSelectionStyle::Default) {
      if (isNotChosen(rechageNum)) warnBriefly("请选择面额");
      else downloadRechargeType();
    }
  }
  table.reloadData();
}

// ---- recharging

std::function<void(const std::shared_ptr<OrderListDataModel>&)> PointRechageController::handOverToPayment() {
  // The returned function is handed to the next screen, so it holds the page weakly; once the page
  // is gone, the order is not taken further.
  std::weak_ptr<PointRechageController> weak = shared(this);
  return [weak](const std::shared_ptr<OrderListDataModel>& order) {
    auto page = weak.lock();
    if (!page) return;
    // Screens above this page are popped first, without animation, so payment starts from this
    // page.
    if (auto nav = page->navigationController()) nav->popToViewController(page, false);
    OperationHelpRouting::payOrderWithListModel(order, page);
  };
}

void PointRechageController::rechageBtnClick() {
  // Login comes before anything else. After logging in the user has to tap again, as the tap is
  // not resumed.
  if (!userLoggedIn()) {
    GlobalCoordinator::presentLoginController(shared(this));
    return;
  }
  if (!rechargeTypeModel) return;
  // The back item belongs to this page but shows on the screen pushed above it, so it is set
  // before the push.
  navigationItem()->setBackBarButtonItem(UIKitHelper::backButtonItem());
  const std::string type = rechargeTypeModel->Type.stringValue();
  auto nav = navigationController();
  if (!nav) return;
  if (type == "ConsignmentPrice") {
    auto form = UIKitHelper::getMainStoryBoard()->instantiate<PointOrderFillController>("PointOrderFillController");
    if (!form) return;
    // A fresh record for each tap, so entries from a form opened earlier do not carry over. It
    // starts with just the game and the offer.
    auto order = std::make_shared<PointOrderFillModel>();
    order->gameId = gameID;
    order->BizOfferId = rechargeTypeModel->BizOfferId;
    form->setPointModel(order);
    form->setPushPayVC(handOverToPayment());
    nav->pushViewController(form, true);
  } else if (type == "CryptoPrice") {
    auto page = UIKitHelper::getMainStoryBoard()->instantiate<PointSecretController>("PointSecretController");
    if (!page) return;
    // This screen takes the chosen method itself, where the order form takes a record built from
    // it.
    page->setRechargeModel(rechargeTypeModel);
    page->setPushPayVC(handOverToPayment());
    nav->pushViewController(page, true);
  }
}

double PointRechageController::heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // The height comes from the row's own cell, so a change to the static rows needs no second table
  // of heights here.
  return StaticRow::heightOf(cellForRowAtIndexPath(tableView, indexPath));
}

}  // namespace vorn

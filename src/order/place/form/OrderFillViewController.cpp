/*
 * Takes an order from an offer to the payment step, with one OrderConfigModel as the state that
 * rows, requests and opened screens share. Loading asks for the offer's configuration by
 * ServiceType, lets the reply write it into the record and builds dataArray, the sections the
 * table draws. Rows write the record and call back, and the total is worked out from it again. The
 * buy button checks the record, logs a guest in by SMS code where the form has those rows, then
 * posts the order. The record must be set before the view loads, and the role section must stay
 * last.
 */
#include "order/place/form/OrderFillViewController.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "foundation/app/AskedFields.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/FilledField.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BuyBar.h"
#include "foundation/widgets/WidgetNibs.h"
#include "net/NetError.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/records/OrderListDataModel.h"
#include "order/place/cells/OrderFIllLableTextCell.h"
#include "order/place/cells/OrderFillCustomCell.h"
#include "order/place/cells/OrderFillGoodsInfoCell.h"
#include "order/place/cells/OrderFillIndemnityCell.h"
#include "order/place/cells/OrderFillLoginCells.h"
#include "order/place/cells/OrderFillQtyCell.h"
#include "account/requests/NetQuickLoginValSMSNumModel.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/records/OrderFillCoordinate.h"
#include "order/place/requests/NetAccountBizDetailModel.h"
#include "order/place/requests/NetGoldBizDetailModel.h"
#include "order/place/requests/NetOrderConfigModel.h"
#include "order/place/requests/NetOrderCreatModel.h"
#include "order/place/requests/NetReceiverInfoRequests.h"
#include "payment/records/DataPayModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Utf16.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

void warn(const std::string& text) { UIKitHelper::showWarningTopAlertNavViewOfMessage(text, 2.0); }
void event(const std::string& id) { platform::outside::Analytics::shared()->event(id); }

// What a role fills in the form: the receiving role and the contacts, as the form holds them.
AskedFields::Reading receiveInfoOf(const std::weak_ptr<OrderFillViewController>& screen) {
  // The form keeps this reading in roles_, so a strong pointer here would make the form hold
  // itself.
  return [screen] {
    auto form = screen.lock();
    auto shown = form ? form->model : nullptr;
    if (!shown) return platform::Value();
    nlohmann::json held = nlohmann::json::array();
    for (const platform::Value* value : {&shown->RoleGrade, &shown->BuyerQQ, &shown->BuyerTel, &shown->RoleId,
                                         &shown->BattleNickName, &shown->GameAccount, &shown->ReceivingRole,
                                         &shown->BattleNetId, &shown->serial})
      held.push_back(value->json());
    return platform::Value(std::move(held));
  };
}

// A user record whose isLogin is off counts as nobody, so callers have just one pointer to test.
std::shared_ptr<LoginUser> loggedInUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

bool hasText(const platform::Value& value) { return !value.stringValue().empty() && !value.isNull(); }

// Empty for a guest. It is read anew for each request, so a login made in between counts.
std::string userToken() {
  auto user = loggedInUser();
  return user ? user->Token : std::string();
}

// A record naming only the order's game, area and server: the stored roles of that place.
std::shared_ptr<OrderConfigModel> placeOf(const OrderConfigModel& model) {
  auto place = std::make_shared<OrderConfigModel>();
  place->GameId = model.GameId;
  place->AreaId = model.AreaId;
  place->ServiceId = model.ServiceId;
  return place;
}

}  // namespace

OrderFillViewController::~OrderFillViewController() {
  // The fade in configDataArray holds the cover, which can so outlive the form for a moment; it
  // must not call back then.
  if (loadFailView_) loadFailView_->delegate.reset();
}

// Works once a shared_ptr owns the form, so neither the constructor nor the destructor may call
// it.
std::shared_ptr<OrderFillViewController> OrderFillViewController::self() {
  return std::static_pointer_cast<OrderFillViewController>(ViewController::shared_from_this());
}

bool OrderFillViewController::isAccountTrade() const { return model && model->ServiceType.intValue() == 5; }

// Made on first use and never null: when the nib gives no LoadFailedView, a plain one takes its
// place. Callers use the result without a test.
std::shared_ptr<LoadFailedView> OrderFillViewController::loadFailView() {
  if (!loadFailView_) {
    if (!ui::Nib::hasNib("LoadFailedView")) registerWidgetNibs();
    auto views = ui::Nib::loadNibNamed("LoadFailedView", nullptr);
    if (!views.empty()) loadFailView_ = std::dynamic_pointer_cast<LoadFailedView>(views.back());
    if (!loadFailView_) loadFailView_ = std::make_shared<LoadFailedView>();
    loadFailView_->setName("loadFailView");
  }
  return loadFailView_;
}

void OrderFillViewController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, width, view()->bounds().height() - kBottomBarHeight),
                                               ui::TableViewStyle::Grouped);
  table->setName("tableView");
  view()->addSubview(table);
  // The view owns the table and the bar; the members watch them weakly, so each use locks and
  // tests first.
  tableView = table;
  auto bar = BuyBar::make(view()->bounds().height() - kBottomBarHeight, width, kBottomBarHeight);
  totalPriceLabel = bar.total;
  buyButton = bar.buy;
  view()->addSubview(bar.view);
}

void OrderFillViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto buy = buyButton.lock()) buy->addTarget(this, &OrderFillViewController::buyButtonClick, ui::ControlEvent::TouchUpInside);
  ConfigUI();
}

void OrderFillViewController::ConfigUI() {
  setTitle("下单");
  // configDataArray appends, so the sections have to start empty.
  dataArray.clear();
  if (auto table = tableView.lock()) {
    // A height of 0.1 for the reason given in heightForHeaderInSection: 0 would bring the default
    // height back.
    table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, table->bounds().width(), 0.1)));
    table->setDataSource(self());
    table->setDelegate(self());
  }
  auto cover = loadFailView();
  cover->delegate = self();
  // With its parts hidden the cover is a blank sheet. Added last, it lies over table and bar until
  // the configuration is there.
  cover->setSubViewHidden(true);
  cover->setFrame(view()->bounds());
  cover->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(cover);
  setUserLoginStatusDelegate(self());
  // Has to stand before any roles are asked for, since updateReceiveInfoDBWithReceiveInfoList asks
  // it whether they may be filled in.
  roles_ = FilledField(receiveInfoOf(self()));
  touchViewLoadDataAgain();
}

void OrderFillViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Watched while the form is on screen, so that the keyboard of a screen pushed over it does not
  // resize this table.
  keyboard_.start([this](double height) { keyboardWillShow(height); }, [this] { keyboardWillHide(); });
  // The view may have another size than when ConfigUI framed the cover.
  if (loadFailView_) loadFailView_->setFrame(ui::Rect(0, 0, ui::screenWidth(), view()->bounds().height()));
}

void OrderFillViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // The callbacks given to start() hold a bare `this`, so they must not run on after the form has
  // gone.
  keyboard_.stop();
}

void OrderFillViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  layoutTable();
}

// Gives the table the height left above tableViewConstraintOfBottom. That is the height of the bar
// or of the keyboard, not their sum, because the keyboard lies over the bar: a view of 667 with a
// keyboard of 258 leaves 409.
void OrderFillViewController::layoutTable() {
  auto table = tableView.lock();
  if (!table) return;
  ui::Rect frame = table->frame();
  frame.size.height = view()->bounds().height() - tableViewConstraintOfBottom;
  table->setFrame(frame);
}

// ---- loading

void OrderFillViewController::touchViewLoadDataAgain() {
  // ConfigUI calls this as the view loads; with no record set by then nothing is asked and the
  // blank cover stays.
  if (!model) return;
  switch (model->ServiceType.intValue()) {
    case 1: downloadDanBaoOrderConfig(); break;
    case 2: downloadGoldBizDetail(); break;
    case 5: downloadNetAccountDetailData(); break;
    default: break;  // nothing to load: the blank cover stays
  }
}

namespace {

// Shows the cover's icon and text.
void showFailure(const std::shared_ptr<LoadFailedView>& cover, const std::string& text) {
  cover->setSubViewHidden(false);
  if (auto label = cover->statusTitle.lock()) label->setText(text);
}

// Starts a configuration request with the form's view for the overlay: `succeeded` tests the
// reply, `failureText` gives the cover's text of a refusal.
template <class Request, class Succeeded, class FailureText>
void loadConfiguration(const std::shared_ptr<OrderFillViewController>& form, const std::shared_ptr<Request>& request,
                       const platform::Value& params, Succeeded succeeded, FailureText failureText) {
  // The three loads differ in their request class, in what makes a reply accepted and in the field
  // that holds the refusal; the course they have in common is here.
  request->view = form->view();
  startScreenRequest(
      *form, request, params,
      [succeeded, failureText](OrderFillViewController& screen, const auto& request) {
        if (succeeded(*request)) {
          // The reply fills the record first, as configDataArray builds the rows from it.
          request->setOrderConfigModel(screen.model);
          screen.configDataArray();
        } else {
          // A refusal adds no sections, so a later load can append its own without doubling any.
          showFailure(screen.loadFailView(), failureText(*request));
        }
      },
      [](OrderFillViewController& screen, const auto& request) {
        // The cover speaks for errors with status 0 alone; with another status it stays as it was.
        if (request->error && request->error->netStatusCode == 0)
          showFailure(screen.loadFailView(), request->error->failReason().value_or(""));
      });
}

template <class Request>
bool isSucceed(const Request& request) {
  // A reply without the field is a refusal. Any value but 0 will do here, while succeededOrder
  // wants exactly 1.
  return !request.IsSucceed.isNilOrNull() && request.IsSucceed.intValue() != 0;
}

}  // namespace

void OrderFillViewController::downloadDanBaoOrderConfig() {
  loadConfiguration(
      self(), NetRestDoBaseModel::create<NetOrderConfigModel>(), NetOrderConfigModel::getParaInfoOfBizofferId(model->BizOfferId),
      [](const NetOrderConfigModel& r) { return isSucceed(r); },
      [](const NetOrderConfigModel& r) { return r.ErrorMessage.stringValue(); });
}

void OrderFillViewController::downloadGoldBizDetail() {
  // This reply is accepted by a flag of its own and not by IsSucceed, and its refusal text sits in
  // ErrMessage.
  loadConfiguration(
      self(), NetRestDoBaseModel::create<NetGoldBizDetailModel>(), NetGoldBizDetailModel::getBizDetailParaInfo(model->BizOfferId),
      [](const NetGoldBizDetailModel& r) { return r.isExistBizDetail; },
      [](const NetGoldBizDetailModel& r) { return r.ErrMessage.stringValue(); });
}

void OrderFillViewController::downloadNetAccountDetailData() {
  auto request = NetRestDoBaseModel::create<NetAccountBizDetailModel>();
  // A guest can load the offer too: the token is then empty and BuyerId is left out.
  request->pamaToken = userToken();
  nlohmann::json params = nlohmann::json::object();
  // A nil id is left out of the parameters altogether.
  if (!model->BizOfferId.isNil()) params["BizOfferId"] = model->BizOfferId.json();
  if (auto user = loggedInUser()) params["BuyerId"] = user->UserID;
  loadConfiguration(
      self(), request, params, [](const NetAccountBizDetailModel& r) { return isSucceed(r); },
      [](const NetAccountBizDetailModel& r) { return r.ErrorMessage.stringValue(); });
}

// Builds the sections in an order other methods count on. Outside the account form the base rows
// come first, a guest's SMS login rows at index 1, where hasQuickLoginSection looks, and the role
// section last, where receiveInfoCell and reloadReceiveInfoCell look. It appends, so dataArray
// must be empty when it starts.
void OrderFillViewController::configDataArray() {
  // The single price to begin with; calculateTotalPrice replaces it at the first change.
  if (auto label = totalPriceLabel.lock()) label->setText(model->singlePrice.text());
  if (isAccountTrade()) {
    dataArray.push_back(OrderFillCoordinate::idCellConfigWithModel(model));
    auto services = OrderFillCoordinate::incrementConfigWithModel(model);
    // An offer without services gets no section for them, so the information section is then at
    // index 1 instead of 2.
    if (!services.empty()) dataArray.push_back(services);
    dataArray.push_back(OrderFillCoordinate::infomationConfigWithModel(model));
  } else {
    dataArray.push_back(OrderFillCoordinate::baseCellConfigWithModel(model));
    if (!loggedInUser()) {
      // The form keeps the row in dataArray and the row keeps this block, so a strong pointer
      // would close a cycle.
      std::weak_ptr<OrderFillViewController> weak = self();
      dataArray.push_back(OrderFillCoordinate::loginCellConfigWithModel(model, [weak] {
        if (auto screen = weak.lock()) screen->loginClick();
      }));
    }
    dataArray.push_back(OrderFillCoordinate::addressCellConfigWithModel(model));
    // The rows must be in the table before the roles are asked for: downloadReceiveInfoList takes
    // its cell from the table to show the activity sign on it.
    if (auto table = tableView.lock()) table->reloadData();
    if (loggedInUser()) downloadReceiveInfoList();
  }
  if (auto table = tableView.lock()) table->reloadData();
  auto cover = loadFailView();
  ui::View::animateWithDuration(0.25, [cover] { cover->setAlpha(0); });
  // A faded cover takes no taps.
  cover->setUserInteractionEnabled(false);
}

// The indemnity is worked out on the goods alone. With goods of 100 and services of 10 it is taken
// from 100, not from 110, and then added to the 110.
void OrderFillViewController::calculateTotalPrice() {
  const Money amount = model->goodsAmount();
  Money total = amount + model->IncrementPrice;
  if (model->isPostSaleIndemnity) total += model->countIndemnityPrice(amount);
  if (auto label = totalPriceLabel.lock()) label->setText(total.text());
}

// A negative amount takes a service off again. The sum lives on in the record, so each addition
// needs exactly one matching removal; the two callers see to that with their wasChosen flags.
void OrderFillViewController::orerIncrementsPriceAdd(Money amount) {
  model->IncrementPrice += amount;
  calculateTotalPrice();
}

// Goes by the class name of the section's first row, not by its index alone, since section 1 can
// hold other rows.
bool OrderFillViewController::hasQuickLoginSection() const {
  return dataArray.size() > 1 && !dataArray[1].empty() && dataArray[1][0]->classNameOfCell == "OrderFillLoginMobileCell";
}

void OrderFillViewController::EventRespondWithUserLoginStatus(unsigned status) {
  // With no sections yet, begin() + 1 would lie past the end; configDataArray looks at the login
  // itself when it builds them.
  if (!model || isAccountTrade() || dataArray.empty()) return;
  auto table = tableView.lock();
  if (status == 1) {
    // Status 1 is handled as logged out and 0 as logged in. The same status may come twice: the
    // test keeps the section from being doubled here, and another section from being erased in its
    // place below.
    if (!hasQuickLoginSection()) {
      std::weak_ptr<OrderFillViewController> weak = self();
      dataArray.insert(dataArray.begin() + 1, OrderFillCoordinate::loginCellConfigWithModel(model, [weak] {
                         if (auto screen = weak.lock()) screen->loginClick();
                       }));
    }
    if (table) table->reloadData();
  } else if (status == 0) {
    if (hasQuickLoginSection()) dataArray.erase(dataArray.begin() + 1);
    // The login rows may go while their keyboard is open, so the bottom is set back by hand.
    tableViewConstraintOfBottom = kBottomBarHeight;
    layoutTable();
    if (table) table->reloadData();
    // Roles are asked for while the record has no phone number. The reload has to come first, as
    // the download looks its cell up in the table.
    if (!hasText(model->BuyerTel)) downloadReceiveInfoList();
  }
}

void OrderFillViewController::loginClick() {
  event("kUMOrderUserQuickLoginClick");
  GlobalCoordinator::presentLoginController(self());
}

void OrderFillViewController::keyboardWillShow(double keyboardHeight) {
  tableViewConstraintOfBottom = keyboardHeight;
  layoutTable();
  std::weak_ptr<OrderFillViewController> weak = self();
  // The table has its smaller height by the time this runs. The form may be gone as well, hence
  // the weak pointer.
  platform::RunLoop::main().post_delayed(0.25, [weak] {
    if (auto screen = weak.lock()) screen->scrollTableView();
  });
}

void OrderFillViewController::keyboardWillHide() {
  tableViewConstraintOfBottom = kBottomBarHeight;
  layoutTable();
}

void OrderFillViewController::scrollTableView() {
  auto table = tableView.lock();
  if (!table) return;
  table->scrollRectToVisible(ui::Rect(0, 0, ui::screenWidth(), table->contentSize().height), true);
}

// ---- row callbacks

void OrderFillViewController::orderQtyIncrease() {
  // The quantity row has written the record before it calls. The reload then has the row set its
  // buttons from the new quantity.
  calculateTotalPrice();
  if (auto table = tableView.lock()) table->reloadData();
}

void OrderFillViewController::orderQtyReduce() {
  calculateTotalPrice();
  if (auto table = tableView.lock()) table->reloadData();
}

void OrderFillViewController::orderIndemnityStatus(bool isOn) {
  // The total follows isPostSaleIndemnity in the record and not `isOn`, so the record must be
  // written before this call.
  calculateTotalPrice();
  event(std::string("kUMUserOrderIndemnityService") + (isOn ? "1" : "0"));
}

void OrderFillViewController::changeIncrementSwitch(const std::shared_ptr<OrderIdIncrementModel>& service, bool SwitchIsOn) {
  if (!service) return;
  // Switching on adds no price and marks no service yet. Both wait until the opened form confirms
  // through SetOrderFillIncrementInfoDelegate, so leaving that form without confirming costs
  // nothing.
  if (SwitchIsOn) {
    auto screen = ui::Storyboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier("OrderFillIncrementViewController");
    auto form = handOverTo<OrderFillIncrementScreen>(screen);
    // Without the expected screen nothing is pushed and the record stays as it is.
    if (!form) return;
    form->SetIdIncrementModel(service);
    form->delegate = std::static_pointer_cast<OrderFillIncrementInfoDelegate>(self());
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
    return;
  }
  // The price comes off once, and only for a service that was chosen: a switch turned off twice
  // or a service offered twice must not take it off again.
  bool wasChosen = false;
  // Goes through the whole list, as one id may be there more than once, and clears the flags as it
  // reads them. For a service of 5, the first switch-off finds a flag set and takes 5 off; the
  // second finds none and takes nothing.
  for (const auto& offered : model->IncrementConfigArray) {
    if (!(offered->Id == service->Id)) continue;
    wasChosen = wasChosen || offered->isSeletedIncrement;
    offered->isSeletedIncrement = false;
    // The answers go with the choice, so that none are left over in a service no longer ordered.
    for (const auto& item : offered->NeedInfo) item->Value = {};
  }
  if (wasChosen) orerIncrementsPriceAdd(-service->price());
}

void OrderFillViewController::SetOrderFillIncrementInfoDelegate(const std::shared_ptr<OrderIdIncrementModel>& service) {
  if (!service) return;
  // The price goes on once per service, however often its id is offered or confirmed.
  bool wasChosen = false;
  bool offered = false;
  for (const auto& entry : model->IncrementConfigArray) {
    if (!(entry->Id == service->Id)) continue;
    offered = true;
    wasChosen = wasChosen || entry->isSeletedIncrement;
    // Taken over for a service chosen before as well: a second confirmation updates the answers
    // and leaves the price.
    entry->NeedInfo = service->NeedInfo;
    entry->isSeletedIncrement = true;
  }
  // A service whose id is not on offer marks no entry, so it must not raise the price either.
  if (offered && !wasChosen) orerIncrementsPriceAdd(service->price());
}

// ---- table

long OrderFillViewController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataArray.size()); }

long OrderFillViewController::numberOfRowsInSection(ui::TableView&, long section) {
  // Answers 0 for a section out of range. The row methods below index without a test and rely on
  // the table asking within these counts.
  if (section < 0 || section >= static_cast<long>(dataArray.size())) return 0;
  return static_cast<long>(dataArray[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> OrderFillViewController::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  const auto& row = dataArray[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
  auto cell = row->cellForRowAtIsNib(table, false);
  // Set at each call, whether the cell is new or reused, so that its callbacks reach this form.
  if (auto orderCell = std::dynamic_pointer_cast<OrderFillBaseCell>(cell)) orderCell->delegate = self();
  // The table has to get a cell, so a row that makes none is shown as an empty one.
  return cell ? cell : std::make_shared<ui::TableViewCell>();
}

double OrderFillViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return dataArray[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]->heightOfCell;
}

double OrderFillViewController::heightForHeaderInSection(ui::TableView&, long section) {
  // The first row speaks for its section: the height and the header view are both taken from it.
  const auto& rows = dataArray[static_cast<std::size_t>(section)];
  // A grouped table takes 0 for its default height: a hair stands for none.
  const double height = rows.empty() ? 0 : rows.front()->sectionHeight;
  return height > 0 ? height : 0.1;
}

std::shared_ptr<ui::View> OrderFillViewController::viewForHeaderInSection(ui::TableView&, long section) {
  const auto& rows = dataArray[static_cast<std::size_t>(section)];
  return rows.empty() ? nullptr : rows.front()->sectionView;
}

void OrderFillViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  // Both login rows listen for this, so a tap on any row closes their keyboard.
  platform::NotificationCenter::defaultCenter().post(kOrderFillLoginTextFieldResign, {}, self());
  auto cell = std::dynamic_pointer_cast<OrderFillCustomCell>(table.cellForRowAtIndexPath(indexPath));
  // Taps are dropped while the roles are on their way; otherwise the reply could fill the record
  // underneath an open list or editor.
  if (cell && !receiveInfoIsLoading) receiveInfoTapCell(cell);
}

// ---- submission

void OrderFillViewController::buyButtonClick() {
  if (!model) return;
  const bool account = isAccountTrade();
  if (account) {
    // The account form has no receiving role to check, so its two contacts are tested here. The
    // length comes before the number itself, each with its own warning.
    if (!hasText(model->BuyerQQ) || ui::utf16::length(model->BuyerTel.stringValue()) != 13) {
      warn("请检查填写信息是否有误");
      return;
    }
    if (!HandleHelp::isValidateMobile(OperationHelp::getMobleNumber(model->BuyerTel.stringValue()))) {
      warn("请填写正确手机号码");
      return;
    }
  } else if (!model->authenticationReceiveInfo()) {
    warn("请完善收货角色信息");
    return;
  }
  // The order details are complete from here on. A logged-in buyer needs nothing more, while a
  // guest has to log in first.
  if (loggedInUser()) {
    creatOrder();
    return;
  }
  if (account) {
    // The account form has no SMS rows, so its guest gets the login screen and this press ends
    // without an order.
    GlobalCoordinator::presentLoginController(self());
    return;
  }
  const std::string mobile = model->loginMoblieNumber.stringValue();
  // The tests follow the rows from top to bottom: the number, then the code, and last the token
  // that came with the send.
  if (ui::utf16::length(mobile) != 13) {
    warn("填写正确免登录手机号");
    return;
  }
  if (!HandleHelp::isValidateMobile(OperationHelp::getMobleNumber(mobile))) {
    warn("登录或填写正确免登录手机号");
    return;
  }
  if (!hasText(model->loginSmsCode)) {
    warn("验证码不能为空");
    return;
  }
  // The token logs into the account of the number the code went to: with another number in the
  // field the code goes, and the buyer asks for one of that number.
  if (!model->loginSmsNumber.empty() && OperationHelp::getMobleNumber(mobile) != model->loginSmsNumber) {
    dropLoginCode();
    warn("请获取短信验证码");
    return;
  }
  // Reached as well when no code was ever asked for: loginSmsNumber is empty then, the comparison
  // above is passed over, and the absent token ends the press here.
  if (!hasText(model->loginSmsToken)) {
    warn("请获取短信验证码或立即登录");
    return;
  }
  quickLogin();
}

// Empties the record before it tells the rows, so that they find no token any more. The mobile row
// then cancels a send under way and resets its button, and the code row empties its field. The
// typed number stays. The record goes along as the object, by which the rows know that they are
// meant.
void OrderFillViewController::dropLoginCode() {
  model->loginSmsToken = {};
  model->loginSmsCode = {};
  model->phoneNumberTemp = {};
  model->loginSmsNumber.clear();
  platform::NotificationCenter::defaultCenter().post(kOrderFillLoginCodeDropped, {}, model);
}

void OrderFillViewController::quickLogin() {
  auto request = NetRestDoBaseModel::create<NetQuickLoginValSMSNumModel>();
  request->view = view();
  startScreenRequest(
      *this, request, NetQuickLoginValSMSNumModel::getPamaDictWithSmsCode(model->loginSmsCode.stringValue(),
                                                            model->loginSmsToken.stringValue()),
      [](OrderFillViewController& screen, const auto& request) {
        // Success is 0, so a reply without ResultNo must be told apart from it first.
        if (!request->ResultNo.isNilOrNull() && request->ResultNo.intValue() == 0) {
          // The login is stored before the order is made, because postOrder takes its token from
          // NetCenter.
          NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(
              request->Token.stringValue(), request->UserName.stringValue(), request->UserID.stringValue());
          screen.creatOrder();
        } else if (!request->ResultDescription.stringValue().empty()) {
          warn(request->ResultDescription.stringValue());
        }
      });
}

void OrderFillViewController::creatOrder() {
  // The same three types as in touchViewLoadDataAgain; another type posts nothing.
  switch (model->ServiceType.intValue()) {
    case 5: postOrderWithAccount(); break;
    case 2: postOrderWithConsignment(); break;
    case 1: postOrderWithEscort(); break;
    default: break;
  }
}

namespace {

// Payment starts from a small order made of the new id, as text, and the type, without loading the
// full order first.
std::shared_ptr<OrderListDataModel> createdOrder(const platform::Value& orderId, const platform::Value& serviceType) {
  auto order = std::make_shared<OrderListDataModel>();
  order->Id = orderId.description();
  order->ServiceType = serviceType;
  order->BasicType = 1;
  return order;
}

// Sends one of the three creation requests. `created` reads the reply: it gives the new order's
// id, or shows the refusal and gives nothing.
template <class Request, class Created>
void postOrder(OrderFillViewController& form, const platform::Value& params, Created created) {
  auto request = NetRestDoBaseModel::create<Request>();
  request->pamaToken = userToken();
  request->view = form.view();
  startScreenRequest(
      form, request, params,
      [created](OrderFillViewController& screen, const auto& request) {
        // When there is no id, `created` has already shown the reason, so nothing is left to do
        // here.
        if (auto orderId = created(*request))
          screen.pushPayViewControllerWithOrder(createdOrder(*orderId, screen.model->ServiceType));
      });
}

// The guarantee and account replies: IsSucceed 1 with the order's id, else the reason.
template <class Request>
std::optional<platform::Value> succeededOrder(Request& request) {
  if (!request.IsSucceed.isNilOrNull() && request.IsSucceed.intValue() == 1) return request.OrderId;
  // A refusal without a reason gets a general text, so that the press still has a visible result.
  warn(request.ErrorMessage.isNilOrNull() ? "网络异常" : request.ErrorMessage.stringValue());
  return std::nullopt;
}

}  // namespace

void OrderFillViewController::postOrderWithEscort() {
  postOrder<NetOrderCreatModel>(*this, NetOrderCreatModel::getParaInfoWithModel(model),
                                succeededOrder<NetOrderCreatModel>);
}

void OrderFillViewController::postOrderWithConsignment() {
  postOrder<NetGoldOrderPostModel>(
      *this, NetGoldOrderPostModel::getParaInfoWithModel(model),
      [](NetGoldOrderPostModel& request) -> std::optional<platform::Value> {
        // Both are needed: the flag says that the order was taken, and the id is read through a
        // pointer that may be null.
        if (request.isPostOK && request.model) return request.model->OrderId;
        const std::string message = request.ErrMessage.stringValue();
        warn(message.empty() ? "请确认信息后重新请求" : message);
        return std::nullopt;
      });
}

void OrderFillViewController::postOrderWithAccount() {
  postOrder<NetIDOrderCreatModel>(*this, NetIDOrderCreatModel::getParaInfoWithModel(model),
                                  succeededOrder<NetIDOrderCreatModel>);
}

void OrderFillViewController::pushPayViewControllerWithOrder(const std::shared_ptr<OrderListDataModel>& order) {
  event("kUMUserSureOrderToPay");
  // The opener supplies the payment step; the event above is counted whether or not there is one.
  if (pushPayVC) pushPayVC(order);
}

// ---- the receiving-role row

std::shared_ptr<OrderFillBaseCell> OrderFillViewController::receiveInfoCell() {
  auto table = tableView.lock();
  // The result is null without a table or sections, and also when the first row of the last
  // section is a cell of another class.
  if (!table || dataArray.empty()) return nullptr;
  const auto path = ui::IndexPath::indexPathForRow(0, static_cast<long>(dataArray.size()) - 1);
  return std::dynamic_pointer_cast<OrderFillBaseCell>(table->cellForRowAtIndexPath(path));
}

void OrderFillViewController::idle(const std::shared_ptr<OrderFillBaseCell>& cell) {
  // Null is allowed, as receiveInfoCell may have found no cell.
  if (!cell) return;
  cell->setAccessoryView(nullptr);
  cell->setAccessoryType(static_cast<int>(ui::TableViewCellAccessoryType::DisclosureIndicator));
}

void OrderFillViewController::downloadReceiveInfoList() {
  auto cell = receiveInfoCell();
  if (cell) cell->setAccessoryType(OrderFillBaseCell::kAccessoryActivity);
  // Taps on the role row are ignored from here on, so each way out has to clear this flag. An
  // empty list does it below, a failed request in the editor's completion, and a filled list in
  // updateReceiveInfoDBWithReceiveInfoList or one second after it.
  receiveInfoIsLoading = true;
  auto request = NetRestDoBaseModel::create<NetReceiverInfoGet>();
  request->pamaToken = userToken();
  // The server answers as the roles stand now: the store leaves out those deleted meanwhile.
  const auto asked = DBManger::shareDBManager()->receiveInfoAsked();
  startScreenRequest(
      *this, request, NetReceiverInfoGet::getReceiverInfoWithOrderModel(model),
      [cell, asked](OrderFillViewController& screen, const std::shared_ptr<NetReceiverInfoGet>& reply) {
        // The server's roles of this place replace the stored ones: a role deleted on the server
        // (from another device) must not stay on offer here. A refusal says nothing of them.
        if (!reply->isRefused())
          DBManger::shareDBManager()->deleteReceiveInfoWithModel(placeOf(*screen.model), [] {}, [] {});
        // The stored roles are cleared before this saves the new ones; the other way round, the
        // clearing would take the new ones too.
        if (reply->receiveList && !reply->receiveList->empty()) {
          screen.updateReceiveInfoDBWithReceiveInfoList(*reply->receiveList, cell, asked);
          return;
        }
        // An empty list opens nothing by itself, unlike a failed request or a list without a
        // match, which bring up the editor.
        screen.receiveInfoIsLoading = false;
        idle(cell);
      },
      [cell](OrderFillViewController& screen) { screen.intoReceiveInfoFillVCStopLoadingOfReceiveinfoCell(cell); });
}

void OrderFillViewController::updateReceiveInfoDBWithReceiveInfoList(const std::vector<std::shared_ptr<OrderConfigModel>>& list,
                                                                     const std::shared_ptr<OrderFillBaseCell>& cell,
                                                                     DeletedRows::Mark asked) {
  std::weak_ptr<OrderFillViewController> weak = self();
  auto store = DBManger::shareDBManager();
  // Kept for the list and the next form; a disk that will not keep them is the store's to tell,
  // and the form shows what the server sent all the same.
  store->saveReceiveInfo(list, false, nullptr, [] {}, asked);
  // The first role with the same game, server and area is the one to fill in; a later match is
  // stored like the others but not used here.
  std::shared_ptr<OrderConfigModel> match;
  for (const auto& role : list) {
    // The user's deleted since they were asked are not the user's any more.
    if (role && !store->receiveInfoDeletedSince(asked, role->serial.stringValue()) &&
        role->GameId.stringValue() == model->GameId.stringValue() &&
        role->ServiceId.stringValue() == model->ServiceId.stringValue() &&
        role->AreaId.stringValue() == model->AreaId.stringValue()) {
      match = role;
      break;
    }
  }
  // What the user typed or chose, before the roles were asked or since, stands: the roles are
  // stored and offered, not filled in.
  if (!roles_.takes()) {
    // This way out opens no screen, so the flag and the activity sign are put back on the spot.
    receiveInfoIsLoading = false;
    idle(cell);
    return;
  }
  if (!match) {
    // Roles came, but none for this place, so the buyer is taken to the editor to write one.
    intoReceiveInfoFillVCStopLoadingOfReceiveinfoCell(cell);
    return;
  }
  match->isSeleted = 1;
  // Filled in through roles_, so that it can tell these values from what the user types.
  roles_.fill([&] { model->respondReceiveInfoWithModel(match); });
  // Has to follow the filling, as the row is built from the record.
  reloadReceiveInfoCell();
  idle(cell);
  // The flag stays set for this second, so the role row takes no taps until the choice goes to the
  // store.
  platform::RunLoop::main().post_delayed(1.0, [weak, match] {
    if (auto screen = weak.lock()) screen->updateReceiveInfoSeletedModel(match);
  });
}

void OrderFillViewController::updateReceiveInfoSeletedModel(const std::shared_ptr<OrderConfigModel>& role) {
  receiveInfoIsLoading = false;
  DBManger::shareDBManager()->updateReceiveInfoSeletedModel(role);
}

void OrderFillViewController::intoReceiveInfoFillVCStopLoadingOfReceiveinfoCell(const std::shared_ptr<OrderFillBaseCell>& cell) {
  std::weak_ptr<OrderFillViewController> weak = self();
  // The completion runs even when no editor can be shown, so the flag cannot stay set and block
  // the row.
  orderToReceiveInfoFillControllerCompletion([weak, cell] {
    if (auto screen = weak.lock()) screen->receiveInfoIsLoading = false;
    idle(cell);
  });
}

void OrderFillViewController::receiveInfoTapCell(const std::shared_ptr<OrderFillBaseCell>& cell) {
  // Each path below ends in idle(), which takes this sign off again.
  cell->setAccessoryType(OrderFillBaseCell::kAccessoryActivity);
  if (loggedInUser() && DBManger::shareDBManager()->receiveInfoCountWithModel(model) > 0) {
    // A record with a phone number that is still incomplete goes to the editor, so that the buyer
    // can finish what was begun. Otherwise stored roles lead to the list; a guest, or a user
    // without stored roles, gets the editor below.
    if (hasText(model->BuyerTel) && !model->authenticationReceiveInfo()) {
      orderToReceiveInfoFillControllerCompletion([cell] { idle(cell); });
    } else {
      orderToReceiveInfoListControllerOfCell(cell);
    }
    return;
  }
  orderToReceiveInfoFillControllerCompletion([cell] { idle(cell); });
}

void OrderFillViewController::orderToReceiveInfoListControllerOfCell(const std::shared_ptr<OrderFillBaseCell>& cell) {
  auto screen = ui::Storyboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier("OrderFillReceiveInfoController");
  auto list = handOverTo<OrderFillReceiveInfoScreen>(screen);
  // Comes before the test of `list`, so that the sign goes even when no list can be shown.
  idle(cell);
  if (!list) return;
  // The list works on the form's own record, so the closing block has no role to carry and just
  // redraws the row.
  list->model = model;
  std::weak_ptr<OrderFillViewController> weak = self();
  list->respondReceiveInfo = [weak] {
    if (auto form = weak.lock()) form->reloadReceiveInfoCell();
  };
  list->ABAccountCloseRoleInfo = [weak](const std::string& message) {
    auto form = weak.lock();
    if (!form) return;
    // The record lets go of the owner and serial it was filled with. The list is popped before the
    // message appears, as that is shown on the form's view.
    form->model->userId = {};
    form->model->serial = {};
    if (auto nav = form->navigationController()) nav->popViewControllerAnimated(true);
    UIKitHelper::showVeilHubMessage(message, form->view(), 2);
  };
  if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void OrderFillViewController::orderToReceiveInfoFillControllerCompletion(std::function<void()> completion) {
  auto screen = ui::Storyboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier("WriteInfoController");
  auto editor = handOverTo<WriteInfoScreen>(screen);
  if (!editor) {
    // Callers put back their sign and flag in the completion, so it has to run here too.
    if (completion) completion();
    return;
  }
  editor->delegate = std::static_pointer_cast<WriteInfoDetegate>(self());
  // Emptied before the hand-over, so the editor gets the record without the owner and serial of a
  // role it was filled from.
  model->userId = {};
  model->serial = {};
  editor->roleModel = model;
  presentViewController(BaseNavigationController::withRoot(screen), true, std::move(completion));
}

void OrderFillViewController::reloadReceiveInfoCell() {
  if (dataArray.empty()) return;
  // Builds the section anew from the record, and relies on it being the last one.
  dataArray.back() = OrderFillCoordinate::addressCellConfigWithModel(model);
  if (auto table = tableView.lock()) table->reloadData();
}

void OrderFillViewController::writeAchieveInfo(const std::shared_ptr<OrderConfigModel>&,
                                               const std::shared_ptr<ui::ViewController>& target) {
  // The record passed in is not looked at: the editor was given the form's own, and the row is
  // redrawn from that. With an editor to close, the redraw waits until it is gone; without one it
  // comes at once.
  std::weak_ptr<OrderFillViewController> weak = self();
  if (target) {
    // The editor closes with whatever was presented over it meanwhile (a push's screen).
    GlobalCoordinator::closePresentedScreen(target, true, [weak] {
      if (auto screen = weak.lock()) screen->reloadReceiveInfoCell();
    });
    return;
  }
  reloadReceiveInfoCell();
}

void OrderFillViewController::ABAccountCloseRoleInfoWithMessage(const std::string& message) {
  std::weak_ptr<OrderFillViewController> weak = self();
  // The message waits for the editor to close, because it is shown on the form's view underneath.
  // The weak pointer covers a form that goes away during the animation.
  dismissViewControllerAnimated(true, [weak, message] {
    if (auto screen = weak.lock()) UIKitHelper::showVeilHubMessage(message, screen->view(), 2);
  });
}

}  // namespace vorn

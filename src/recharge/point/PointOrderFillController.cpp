/*
 * Runs the order form for a point card, from loading the offer's description to handing the made
 * order over for payment. The description fills pointModel, from which the three sections of rows
 * are built; the rows, the pickers and the total then all work on that one record. pointModel has
 * to be set before the delayed load fires, or no description is requested. Changes come back
 * through the quantity delegate calls and storeChoice, which reload the table so that the rows
 * read the record again. Buying checks the record field by field and posts it only when no check
 * refuses.
 */
#include "recharge/point/PointOrderFillController.h"

#include "catalogue/requests/NetChooseGameAreaModel.h"
#include "catalogue/requests/NetChooseGameServerModel.h"
#include "foundation/HandleHelp.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BuyBar.h"
#include "foundation/widgets/WidgetNibs.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "recharge/common/CardOrderPost.h"
#include "recharge/common/PageHelp.h"
#include "recharge/common/PhoneNumberText.h"
#include "recharge/pickers/PointFilterGameInfoController.h"
#include "recharge/point/OfferDescription.h"
#include "recharge/point/PointOrderFillCoordinater.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "recharge/records/RechargeMoney.h"

namespace vorn {

namespace {

using Row = PointOrderFillModel::CellType;

// A typed value counts only while it holds text: a field edited and emptied again is empty.
bool filled(const std::optional<std::string>& value) { return value && !value->empty(); }

}  // namespace

// A pending load is cancelled, and the failure view, which something else may still hold, loses
// its way back to the form.
PointOrderFillController::~PointOrderFillController() {
  if (descriptionTimer_) descriptionTimer_->invalidate();
  if (loadFailView) loadFailView->delegate.reset();
}

void PointOrderFillController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  const double height = view()->bounds().height();
  // The table ends where the buy bar begins; the view owns both, and the form reaches them through
  // weak pointers.
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, width, height - kBottomBarHeight), ui::TableViewStyle::Grouped);
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(table);
  tableView = table;
  auto bar = BuyBar::make(height - kBottomBarHeight, width, kBottomBarHeight);
  totalPriceLabel = bar.total;
  buyButton = bar.buy;
  view()->addSubview(bar.view);
}

void PointOrderFillController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("下单页");
  auto self = shared(this);
  if (auto buy = buyButton.lock()) buy->addTarget(this, &PointOrderFillController::buyButtonClick, ui::ControlEvent::TouchUpInside);
  if (auto table = tableView.lock()) {
    // A nearly flat header view takes the place of the empty space a grouped table otherwise
    // leaves above its first section.
    table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, table->bounds().width(), 0.1)));
    table->setDataSource(self);
    table->setDelegate(self);
  }
  // The nibs are registered only if this one is not known yet.
  if (!ui::Nib::hasNib("LoadFailedView")) registerWidgetNibs();
  auto views = ui::Nib::loadNibNamed("LoadFailedView", nullptr);
  loadFailView = views.empty() ? nullptr : std::dynamic_pointer_cast<LoadFailedView>(views.back());
  // When the nib gives no view of this type a plain one is used, so the cover exists either way.
  if (!loadFailView) loadFailView = std::make_shared<LoadFailedView>();
  loadFailView->setName("loadFailView");
  loadFailView->delegate = self;
  // The cover lies over the form from the start with its contents hidden. They appear when a load
  // fails, and the cover fades out when one succeeds.
  loadFailView->setSubViewHidden(true);
  loadFailView->setFrame(view()->bounds());
  loadFailView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  // Added last, so that it lies above both the table and the buy bar.
  view()->addSubview(loadFailView);
  // The waiting timer must not keep a closed form alive, so it holds the form weakly and does
  // nothing once the form is gone.
  std::weak_ptr<PointOrderFillController> weak = self;
  descriptionTimer_ = platform::RunLoop::main().post_delayed(kDescriptionDelay, [weak] {
    if (auto form = weak.lock()) form->downloadBizDetail();
  });
}

void PointOrderFillController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Keyboard changes are followed only between appearing and disappearing, so a keyboard raised on
  // another screen does not resize this table. The callbacks use the bare this pointer and rely on
  // the stop in viewDidDisappear.
  keyboard_.start([this](double height) { keyboardWillShow(height); }, [this] { keyboardWillHide(); });
  if (loadFailView) loadFailView->setFrame(ui::Rect(0, 0, ui::screenWidth(), view()->bounds().height()));
}

void PointOrderFillController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  keyboard_.stop();
}

void PointOrderFillController::layoutTable() {
  auto table = tableView.lock();
  if (!table) return;
  ui::Rect frame = table->frame();
  // Only the height changes. In a view 667 high with a bottom distance of 258 the table becomes
  // 409 high.
  frame.size.height = view()->bounds().height() - tableViewConstraintOfBottom;
  table->setFrame(frame);
}

void PointOrderFillController::keyboardWillShow(double keyboardHeight) {
  // The keyboard's height replaces the bar's and is not added to it, since both are measured from
  // the bottom of the view.
  tableViewConstraintOfBottom = keyboardHeight;
  layoutTable();
  std::weak_ptr<PointOrderFillController> weak = shared(this);
  // The scroll waits a moment, so that it runs against the table's reduced height. The form may
  // close in between, hence the weak pointer.
  platform::RunLoop::main().post_delayed(0.1, [weak] {
    auto form = weak.lock();
    auto table = form ? form->tableView.lock() : nullptr;
    if (table) table->scrollRectToVisible(ui::Rect(0, 0, ui::screenWidth(), table->contentSize().height), true);
  });
}

void PointOrderFillController::keyboardWillHide() {
  tableViewConstraintOfBottom = kBottomBarHeight;
  layoutTable();
}

// ---- the description

void PointOrderFillController::showFailure(const std::string& text) {
  if (!loadFailView) return;
  loadFailView->setSubViewHidden(false);
  if (auto label = loadFailView->statusTitle.lock()) label->setText(text);
}

// A retry sends the request at once, without the delay of the first load.
void PointOrderFillController::touchViewLoadDataAgain() { downloadBizDetail(); }

void PointOrderFillController::downloadBizDetail() {
  if (!pointModel) return;
  loadOfferDescription<PointOrderFillController>(
      *this, pointModel->BizOfferId,
      [](PointOrderFillController& form, const std::vector<std::shared_ptr<DataGameCategoryModel>>& items) {
        // The record has to take in the items first, because the rows and the total are built from
        // it.
        form.pointModel->codeDataWithDetailArray(items);
        form.configDataSource();
      },
      [](PointOrderFillController& form, const std::string& text) { form.showFailure(text); });
}

void PointOrderFillController::configDataSource() {
  // Built anew from the record, so that a second reading never doubles the rows.
  dataSource = {PointOrderFillCoordinater::cellConfigOfPointCommodityInfoWithModel(pointModel),
                PointOrderFillCoordinater::cellConfigOfPointFillChooseWithModel(pointModel),
                PointOrderFillCoordinater::cellConfigOfPointFillInWithModel(pointModel)};
  calculateTotalPrice();
  if (auto table = tableView.lock()) table->reloadData();
  // The animation holds its own pointer to the cover. The cover becomes transparent but is not
  // removed from the view.
  if (auto cover = loadFailView) ui::View::animateWithDuration(0.25, [cover] { cover->setAlpha(0); });
}

void PointOrderFillController::calculateTotalPrice() {
  auto label = totalPriceLabel.lock();
  if (!label || !pointModel) return;
  // The price is multiplied as Money, not as the shown text: a unit price of 9.50 and a quantity
  // of 3 give 28.50.
  const Money unit = recharge_money::priceOf(pointModel->singlePrice);
  label->setText(recharge_money::priceText(unit.times(pointModel->Quantity.intValue())));
}

// The quantity cell has already stored the new number, so only the total and the rows need to be
// refreshed. The reload also makes that cell set its two ends again.
void PointOrderFillController::orderQtyIncrease() {
  calculateTotalPrice();
  if (auto table = tableView.lock()) table->reloadData();
}

// The new total is computed from the record and not from the direction of the change, so both
// calls do the same work.
void PointOrderFillController::orderQtyReduce() { orderQtyIncrease(); }

// ---- the table

const PointOrderFillCellConfig* PointOrderFillController::configAt(ui::IndexPath indexPath) const {
  // Paths outside the rows give null, which the table methods treat as an absent row; before the
  // description has come this holds for every path. The returned pointer belongs to dataSource and
  // is good only until the rows are built again.
  if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= dataSource.size()) return nullptr;
  const auto& section = dataSource[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= section.size()) return nullptr;
  return section[static_cast<std::size_t>(indexPath.row)].get();
}

long PointOrderFillController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataSource.size()); }

long PointOrderFillController::numberOfRowsInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= dataSource.size()) return 0;
  return static_cast<long>(dataSource[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> PointOrderFillController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   ui::IndexPath indexPath) {
  const auto* config = configAt(indexPath);
  auto cell = config ? config->cellForRowAtIsNib(table, false) : nullptr;
  // The table must be given some cell, so an unknown path or class yields an empty one.
  if (!cell) return std::make_shared<ui::TableViewCell>();
  // Set each time, because the row's description supplies the code and the record but not the
  // delegate. Without it quantity taps would change the record and leave the total as it was.
  if (auto row = std::dynamic_pointer_cast<PointOrderFillBaseCell>(cell)) row->delegate = shared(this);
  return cell;
}

double PointOrderFillController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto* config = configAt(indexPath);
  return config ? config->heightOfCell : 0;
}

double PointOrderFillController::heightForHeaderInSection(ui::TableView&, long section) {
  // A section without rows has no header; 0.01 keeps the grouped table from its default height.
  const auto* first = configAt(ui::IndexPath::indexPathForRow(0, section));
  return first && first->sectionHeight > 0 ? first->sectionHeight : 0.01;
}

std::optional<std::string> PointOrderFillController::titleForHeaderInSection(ui::TableView&, long section) {
  const auto* first = configAt(ui::IndexPath::indexPathForRow(0, section));
  if (!first || first->sectionTitle.empty()) return std::nullopt;
  return first->sectionTitle;
}

void PointOrderFillController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  // Posted before the row is acted on, so the keyboard is told to go before a picker opens.
  platform::NotificationCenter::defaultCenter().post(kNotificationPointFillInTextFieldResign);
  const auto* config = configAt(indexPath);
  if (config && pointModel) {
    switch (config->cellType) {
      case Row::kArea: chooseArea(); break;
      case Row::kServer: chooseServer(); break;
      // The charge types and user types are already in the record, so their pickers open without a
      // request, unlike areas and servers.
      case Row::kChargeType: showPointFilterGameInfoControllerWithArray(pointModel->chargeTypeArray, "充值类型"); break;
      case Row::kUserType: showPointFilterGameInfoControllerWithArray(pointModel->userTypeArray, "用户类型"); break;
      default: break;
    }
  }
  table.reloadData();
}

// ---- choices

namespace {

// The chooser of the areas or the servers: the list kept from before, else fetched (and kept)
// first; a list that does not come shows the reply's text.
template <class Request>
void choosePlace(PointOrderFillController& form, const std::shared_ptr<Request>& request, const platform::Value& params,
                 bool Request::*exists, DataGameAreaModel::List PointOrderFillModel::*list,
                 void (PointOrderFillModel::*keep)(DataGameAreaModel::List), const std::string& title) {
  // A kept list opens the picker at once. For servers this is right only because storeChoice
  // empties the list whenever an area is picked.
  if (!((*form.pointModel).*list).empty()) {
    form.showPointFilterGameInfoControllerWithArray((*form.pointModel).*list, title);
    return;
  }
  request->view = form.view();
  startScreenRequest(
      form, request, params,
      [exists, list, keep, title](PointOrderFillController& screen, const std::shared_ptr<Request>& reply) {
        // On refusal nothing is stored, so the list stays empty and the next tap asks again.
        if (!((*reply).*exists)) {
          warnBriefly(reply->FeedBackResult.stringValue());
          return;
        }
        ((*screen.pointModel).*keep)(reply->dataModel);
        // The picker gets the list as the record holds it after the setter, not the reply's, so
        // the first opening and later ones show the same entries.
        screen.showPointFilterGameInfoControllerWithArray((*screen.pointModel).*list, title);
      });
}

}  // namespace

void PointOrderFillController::chooseArea() {
  auto request = NetRestDoBaseModel::create<NetChooseGameAreaModel>();
  choosePlace(*this, request, request->getGameAreaParaInfo(pointModel->gameId), &NetChooseGameAreaModel::isExistArea,
              &PointOrderFillModel::areaIdArray, &PointOrderFillModel::setAreaIdArray, "游戏区");
}

void PointOrderFillController::chooseServer() {
  // The servers are requested by area id, so there is nothing to ask for until an area is chosen.
  if (pointModel->areaId.isNil()) {
    warnBriefly("请选择区");
    return;
  }
  auto request = NetRestDoBaseModel::create<NetChooseGameServerModel>();
  choosePlace(*this, request, request->getGameServerParaInfo(pointModel->areaId), &NetChooseGameServerModel::isExistServer,
              &PointOrderFillModel::serverIdArray, &PointOrderFillModel::setServerIdArray, "游戏服");
}

void PointOrderFillController::showPointFilterGameInfoControllerWithArray(
    const std::vector<std::shared_ptr<DataGameAreaModel>>& entries, const std::string& navigationTitle) {
  auto picker = UIKitHelper::getMainStoryBoard()->instantiate<PointFilterGameInfoController>("PointFilterGameInfoController");
  if (!picker) return;
  picker->gameInfoDataSource(entries, false);
  picker->setNavTitle(navigationTitle);
  // The picker keeps this callback; a weak pointer stops it from keeping the form alive.
  std::weak_ptr<PointOrderFillController> weak = shared(this);
  picker->setSeletedGameInfo([weak](const std::shared_ptr<DataGameAreaModel>& entry) {
    if (auto form = weak.lock()) form->storeChoice(entry);
  });
  presentViewController(BaseNavigationController::withRoot(picker), true);
}

void PointOrderFillController::storeChoice(const std::shared_ptr<DataGameAreaModel>& entry) {
  if (!entry || !pointModel) return;
  // The entry's own row code decides which field is filled, not the row that was tapped. An entry
  // with no matching code changes nothing in the record.
  switch (entry->pointFillOrderCellType.intValue()) {
    case Row::kArea:
      pointModel->areaId = entry->Id;
      pointModel->areaName = entry->Name.stringValue();
      // A server belongs to its area, so picking an area drops the chosen server and the kept
      // list, even when the same area is picked again. The server row goes back to blanks, and the
      // next tap on it fetches the new area's servers.
      pointModel->serverId = {};
      pointModel->serverName.reset();
      pointModel->serverIdArray.clear();
      break;
    case Row::kServer:
      pointModel->serverId = entry->Id;
      pointModel->serverName = entry->Name.stringValue();
      break;
    case Row::kChargeType: pointModel->chargeType = entry->Name.stringValue(); break;
    case Row::kUserType: pointModel->userType = entry->Name.stringValue(); break;
    default: break;
  }
  if (auto table = tableView.lock()) table->reloadData();
}

// ---- buying

void PointOrderFillController::buyButtonClick() {
  if (!pointModel) return;
  const PointOrderFillModel& order = *pointModel;
  // A phone edited and emptied again is a wrong number, not a missing one.
  const std::optional<std::string>& phone = order.userPhoneNumberValue;
  const char* refusal = nullptr;
  // The first rule that fails gives the message, and later ones are not looked at. With an area
  // but no server the answer is "请选择游戏服", even if the phone is missing too. A choice is demanded
  // only if the offer has a list for it, and a text only if the offer gives it a title; the phone
  // is always required. Its length is checked before its pattern, so a half-typed number gets the
  // length message.
  if (order.isGameAreaServer && order.areaId.isNil()) refusal = "请选择游戏区";
  else if (order.isGameAreaServer && order.serverId.isNil()) refusal = "请选择游戏服";
  else if (!order.chargeTypeArray.empty() && !order.chargeType) refusal = "请选择充值类型";
  else if (!order.userTypeArray.empty() && !order.userType) refusal = "请选择用户类型";
  else if (order.accountTitle && !filled(order.accountValue)) refusal = "请完善信息";
  else if (order.gameUserNameTitle && !filled(order.gameUserNameValue)) refusal = "请完善信息";
  else if (order.gameTempPwdTitle && !filled(order.gameTempPwdValue)) refusal = "请完善信息";
  else if (!phone) refusal = "请输入手机号";
  else if (platform::text::length(*phone) != PhoneNumberText::kDisplayLength) refusal = "请检查手机号码是否正确";
  else if (!HandleHelp::isValidateMobile(PhoneNumberText::getMobleNumber(*phone))) refusal = "手机号码格式不对";
  if (refusal) {
    warnBriefly(refusal);
    return;
  }
  // Reached only with no refusal; the posting method itself checks nothing.
  postPointCardOrder();
}

void PointOrderFillController::postPointCardOrder() {
  postCardOrder<PointOrderFillController>(*this, NetPostBizModel::getPointCardParaInfoWithPointModel(*pointModel),
                                          [](PointOrderFillController& form, const DataGameCategoryModel& made) {
                                            // The reply's Key serves as the order id, and its
                                            // service type travels with it to the payment step.
                                            form.pushPayViewControllerWithOrderId(made.Key, made.ServiceType);
                                          });
}

void PointOrderFillController::pushPayViewControllerWithOrderId(const platform::Value& orderId,
                                                                const platform::Value& serviceType) {
  // The hand-over takes a record, so one is built with just the two fields known here; its other
  // fields keep their defaults.
  DataGameCategoryModel made;
  made.Key = orderId;
  made.ServiceType = serviceType;
  handOverCardOrder(shared(this), "pointRechargeKuFuOrderClick", made, 5, false, pushPayVC);
}

}  // namespace vorn

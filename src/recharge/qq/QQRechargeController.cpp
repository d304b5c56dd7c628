/*
 * Runs a recharge page where each choice depends on the one before: a service type, then a face
 * value, then the offer for that pair, whose arrival shows the price and enables the button. Both
 * lists share one bottom panel, and cateIDStr and subCateIDStr hold the current choices. Replies
 * that depend on those ids are dropped if the ids changed while the request was under way. For a
 * logged-in user, earlier numbers are also loaded and offered in a list by the number field.
 * rechargeClick checks the number and the login before the order is posted.
 */
#include "recharge/qq/QQRechargeController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/OperationHelp.h"
#include "foundation/app/AskedFields.h"
#include "foundation/app/FilledField.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "foundation/widgets/WidgetNibs.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "recharge/common/CardOrderPost.h"
#include "recharge/common/BottomPanel.h"
#include "recharge/common/PageHelp.h"
#include "recharge/common/StaticRow.h"
#include "recharge/records/DataBizofferIdModel.h"
#include "recharge/records/RechargeMoney.h"
#include "recharge/requests/NetGetBizofferIdModel.h"
#include "recharge/requests/NetQQCateModel.h"
#include "recharge/requests/NetQQHistoryModel.h"
#include "recharge/requests/NetQQSubCateModel.h"
#include "session/NetCenter.h"

namespace vorn {

namespace {

// Top edge of the list of earlier numbers in the page's view, which leaves the 48-point number row
// uncovered.
constexpr double kListTop = 62;

}  // namespace

// Stops the delayed first load and detaches the panel, so neither reaches a destroyed page.
QQRechargeController::~QQRechargeController() {
  if (typesTimer_) typesTimer_->invalidate();
  if (pickerView) pickerView->delegate.reset();
}

void QQRechargeController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  auto numberCell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "QQCell");
  numberCell->setFrame(ui::Rect(0, 0, width, 48));
  numberCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto field = std::make_shared<ui::TextField>(ui::Rect(15, 9, width - 30, 30));
  field->setName("QQNumField");
  field->setPlaceholder("请输入QQ号码");
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  numberCell->contentView()->addSubview(field);
  QQNumField = field;
  // Must follow the assignment of QQNumField, through which it reads the text. It later decides
  // whether an earlier number may be put into the field.
  number_ = FilledField(AskedFields::textOf(QQNumField));
  auto type = StaticRow::make("服务类型", "serverTypeInfo");
  auto face = StaticRow::make("充值面额", "rechargeMoney");
  serverCell = type.cell;
  serverTypeInfo = type.value;
  rechargeCell = face.cell;
  rechargeMoney = face.value;
  setStaticSections({StaticRow::section({numberCell}), StaticRow::section({type.cell, face.cell})});

  auto footer = RechargeFooter::make("priceView", "rechargeButton", "立即充值");
  footer.button->addTarget(this, &QQRechargeController::rechargeClick, ui::ControlEvent::TouchUpInside);
  priceView = footer.price;
  rechargeButton = footer.button;
  tableView()->setTableFooterView(footer.view);
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, width, 0.1)));
}

void QQRechargeController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  setTitle("QQ充值");
  platform::outside::Analytics::shared()->event("QQRechargeClick");
  serverData.clear();
  subCateData.clear();
  // No offer is known yet, so there is nothing to order. Only a usable reply in
  // downloadBizofferIdData enables the button.
  if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
  // With scrolling off the number row stays put, and the fixed kListTop keeps fitting it.
  tableView()->setScrollEnabled(false);
  auto self = shared(this);
  if (auto field = QQNumField.lock()) {
    field->setDelegate(self);
    field->addTarget(this, &QQRechargeController::textEditingChange, ui::ControlEvent::EditingChanged);
  }
  pickerView = loadBottomPanel<PickerView>("PickerView", "pickerView", *view());
  if (pickerView) {
    pickerView->delegate = self;
    pickerView->modelType = PickerView::kCategoryType;
  }
  // Marks the coming load as the silent one: it picks a type without opening the panel. A tap on
  // the type row clears the flag.
  firstDownloadCate = true;
  std::weak_ptr<QQRechargeController> weak = self;
  typesTimer_ = platform::RunLoop::main().post_delayed(kFirstTypesDelay, [weak] {
    if (auto page = weak.lock()) page->downloadQQServerCateTypeData();
  });
}

// Gives the entry under the wheel while the panel is open, otherwise the first one. The row is
// checked against the list: with three entries, row 2 gives the last, while row 4 falls back to
// the first. An empty list gives null.
std::shared_ptr<DataGameCategoryModel> QQRechargeController::shownOrFirst(
    const std::vector<std::shared_ptr<DataGameCategoryModel>>& list) {
  if (list.empty()) return nullptr;
  auto wheel = pickerView ? pickerView->pickerView.lock() : nullptr;
  const long row = wheel && !pickerView->isHidden() ? wheel->selectedRowInComponent(0) : -1;
  return row >= 0 && static_cast<std::size_t>(row) < list.size() ? list[static_cast<std::size_t>(row)] : list.front();
}

// The selection style doubles as the lock on the two choice rows: openPanel sets None on both and
// cancelSeleted restores Default, so neither row starts another request while the panel is up.
bool QQRechargeController::takesTaps(const std::weak_ptr<ui::TableViewCell>& cell) const {
  auto shown = cell.lock();
  return shown && shown->selectionStyle() == ui::TableViewCellSelectionStyle::Default;
}

// ---- service types

void QQRechargeController::downloadQQServerCateTypeData() {
  auto request = NetRestDoBaseModel::create<NetQQCateModel>();
  request->view = view();
  startScreenRequest(*this, request, platform::Value(nlohmann::json::object()),
                     [](QQRechargeController& page, const std::shared_ptr<NetQQCateModel>& reply) {
                       if (!reply->isExistCate) {
                         warnBriefly(reply->FeedBackResult.stringValue());
                         return;
                       }
                       page.serverData = reply->dataModel;
                       // The panel is opened before shownOrFirst is called, so that the wheel row
                       // it reads belongs to the new list. On the first load the panel stays
                       // hidden and the first type is taken.
                       if (!page.firstDownloadCate) page.pickerViewCateShow();
                       auto type = page.shownOrFirst(page.serverData);
                       if (auto label = page.serverTypeInfo.lock()) label->setText(type->GameName.stringValue());
                       page.cateIDStr = type->GameId.stringValue();
                       // The history request sends both the login token and cateIDStr, so it needs
                       // a logged-in user and has to come after the id is set.
                       if (userLoggedIn()) page.downloadHistoryQQNumber();
                       page.downloadSuccessCate();
                     });
}

// Faces belong to a type, so a newly loaded type list takes back the shown face and price and
// disables the button until another offer is fetched.
void QQRechargeController::downloadSuccessCate() {
  if (auto label = rechargeMoney.lock()) label->setText("未选择");
  hiddenPayPriceLabel();
  if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
  tableView()->reloadData();
}

// Since one panel serves both lists, its two mode flags, held model and rows are all replaced
// before the wheel reloads; otherwise it could show or answer for the other list.
void QQRechargeController::openPanel(bool types, const std::vector<std::shared_ptr<DataGameCategoryModel>>& rows) {
  if (!pickerView) return;
  pickerView->type = types;
  pickerView->qqType = !types;
  pickerView->gameCateModel.reset();
  pickerView->pickerData.assign(rows.begin(), rows.end());
  if (auto wheel = pickerView->pickerView.lock()) wheel->reloadAllComponents();
  placeBottomPanel(*pickerView);
  pickerView->showPickView();
  view()->bringSubviewToFront(pickerView.get());
  // Locks both choice rows until cancelSeleted runs.
  for (const auto& cell : {serverCell, rechargeCell})
    if (auto shown = cell.lock()) shown->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void QQRechargeController::pickerViewCateShow() { openPanel(true, serverData); }

// ---- the numbers recharged before

void QQRechargeController::downloadHistoryQQNumber() {
  auto request = NetRestDoBaseModel::create<NetQQHistoryModel>();
  request->view = view();
  request->pamaToken = loginToken();
  // Records the type being asked about, for comparison when the reply arrives.
  const auto asked = AskedFields::now({AskedFields::textOf(std::weak_ptr(shared(this)), &QQRechargeController::cateIDStr)});
  startScreenRequest(*this, request, platform::Value(nlohmann::json{{"gm", cateIDStr}}),
                     [asked](QQRechargeController& page, const std::shared_ptr<NetQQHistoryModel>& reply) {
                       // The numbers of a type chosen before the current one are not the page's.
                       if (!asked.stand()) return;
                       if (!reply->isExistHistory) {
                         // Without earlier numbers for this type, the previous type's list must go
                         // too; showList then finds nothing to show.
                         if (page.notesView) page.notesView->removeFromSuperview();
                         page.notesView.reset();
                         return;
                       }
                       // A number the user typed, before the type was chosen or since, stands; the
                       // earlier ones are still offered.
                       page.number_.fill([&] {
                         if (auto field = page.QQNumField.lock()) field->setText(reply->qqNumArr.front());
                       });
                       page.ConfigNotesView(reply->qqNumArr);
                     });
}

// Builds the list anew each time and leaves it hidden until the field calls for it. Up to three
// numbers get exactly their rows, so two make it 2 * kRowHeight high; from four on the height is
// fixed at 150. No numbers means no list.
void QQRechargeController::ConfigNotesView(const std::vector<std::string>& numbers) {
  if (notesView) notesView->removeFromSuperview();
  notesView.reset();
  if (numbers.empty()) return;
  const double height = numbers.size() <= 3 ? NotesView::kRowHeight * static_cast<double>(numbers.size()) : 150;
  notesView = NotesView::initWithFrame(ui::Rect(0, kListTop, ui::screenWidth(), height));
  notesView->setName("notesView");
  notesView->setDelegate(shared(this));
  notesView->reloadData(numbers);
  notesView->setHidden(true);
  view()->addSubview(notesView);
}

void QQRechargeController::showList() {
  if (!notesView) return;
  view()->bringSubviewToFront(notesView.get());
  notesView->setHidden(false);
}

void QQRechargeController::hideList() {
  if (notesView) notesView->setHidden(true);
}

// Giving up focus already hides the list through textFieldShouldEndEditing, but only if the field
// was being edited, hence the explicit hideList.
void QQRechargeController::chooseNum(const std::string& text) {
  auto field = QQNumField.lock();
  if (field) {
    field->resignFirstResponder();
    field->setText(text);
  }
  hideList();
}

bool QQRechargeController::textFieldShouldBeginEditing(ui::TextField& textField) {
  // Earlier numbers are suggested only for an empty field; a number already there is edited
  // without the list over the page.
  if (textField.text().empty()) showList();
  return true;
}

bool QQRechargeController::textFieldShouldEndEditing(ui::TextField&) {
  hideList();
  return true;
}

bool QQRechargeController::textFieldShouldClear(ui::TextField&) {
  // The text is still in place at this moment, so the list is shown without testing for an empty
  // field.
  showList();
  return true;
}

bool QQRechargeController::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

bool QQRechargeController::shouldChangeCharactersInRange(ui::TextField&, ui::Range, const std::string& replacement) {
  // A typed character hides the list; a deletion does not.
  if (!replacement.empty()) hideList();
  return true;
}

// Covers deletion down to nothing, which shouldChangeCharactersInRange cannot see from the
// replacement alone: removing the "1" from "1" leaves the list alone there, and here the empty
// text brings it up.
void QQRechargeController::textEditingChange() {
  auto field = QQNumField.lock();
  if (field && field->text().empty()) showList();
}

// ---- faces

void QQRechargeController::downlaodQQServerSubCateTypeData() {
  auto request = NetRestDoBaseModel::create<NetQQSubCateModel>();
  request->view = view();
  // If another type is chosen before the reply comes, its faces would not fit that type, so the
  // reply is ignored, warning included.
  const auto asked = AskedFields::now({AskedFields::textOf(std::weak_ptr(shared(this)), &QQRechargeController::cateIDStr)});
  startScreenRequest(*this, request, NetQQSubCateModel::getQQSubCateParaInfo(cateIDStr),
                     [asked](QQRechargeController& page, const std::shared_ptr<NetQQSubCateModel>& reply) {
                       if (!asked.stand()) return;
                       if (!reply->isExistSubCate) {
                         warnBriefly(reply->FeedBackResult.stringValue());
                         return;
                       }
                       page.subCateData = reply->dataModel;
                       // Opens the panel first, for the same reason as with the types. The face
                       // under the wheel is then shown and stored before the user confirms, which
                       // lets QQsureButtonClick work without a row.
                       page.downloadSuccessSubCate();
                       auto face = page.shownOrFirst(page.subCateData);
                       if (auto label = page.rechargeMoney.lock()) label->setText(face->CateName.stringValue());
                       page.subCateIDStr = face->CateId.stringValue();
                       page.tableView()->reloadData();
                     });
}

void QQRechargeController::downloadSuccessSubCate() {
  hiddenPayPriceLabel();
  if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
  openPanel(false, subCateData);
}

// ---- the offer

void QQRechargeController::downloadBizofferIdData() {
  // Disabled for the whole request, so the offer of an earlier choice cannot be ordered while the
  // new one is being fetched.
  if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
  auto request = NetRestDoBaseModel::create<NetGetBizofferIdModel>();
  request->view = view();
  request->vers = NetGetBizofferIdModel::kQQVersion;
  const std::weak_ptr<QQRechargeController> weak = shared(this);
  // Both ids are recorded, since an offer is valid only for its own type and face.
  const auto asked = AskedFields::now({AskedFields::textOf(weak, &QQRechargeController::cateIDStr),
                                       AskedFields::textOf(weak, &QQRechargeController::subCateIDStr)});
  startScreenRequest(
      *this, request, NetGetBizofferIdModel::getQQBizofferIdWithParaInfo(cateIDStr, subCateIDStr),
      [asked](QQRechargeController& page, const std::shared_ptr<NetGetBizofferIdModel>& reply) {
        // An offer of a type or face chosen before the current ones is never taken.
        if (!asked.stand()) return;
        if (!reply->isExistBizofferID || reply->model->BizofferId.stringValue().empty()) {
          warnBriefly("请求面额失败");
          return;
        }
        // Stored before the button is enabled, because postBizInfo takes the offer id from here.
        page.bizModel = reply->model;
        if (auto label = page.priceView.lock())
          OperationHelp::showAttributedPriceView(
              *label, recharge_money::priceText(reply->model->Price));
        if (auto button = page.rechargeButton.lock()) button->setButtonEnable(true);
        page.tableView()->reloadData();
      },
      [asked](QQRechargeController& page) {
        // A failed request clears the price only if its choice is still current; otherwise it
        // could wipe the price of a newer one.
        if (asked.stand()) page.hiddenPayPriceLabel();
      });
}

// Both the plain and the attributed text are cleared, since the price is set as attributed text.
void QQRechargeController::hiddenPayPriceLabel() {
  if (auto label = priceView.lock()) {
    label->setText("");
    label->setAttributedText({});
  }
}

// ---- panel answers

void QQRechargeController::cancelSeleted() {
  if (pickerView) pickerView->setHidden(true);
  for (const auto& cell : {serverCell, rechargeCell})
    if (auto shown = cell.lock()) shown->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
}

// Takes over the type but requests no offer, as a face has yet to be chosen for it. The button
// stays disabled until then.
void QQRechargeController::sureButtonTypeClick(const PickerViewRow& choice) {
  const auto* type = std::get_if<std::shared_ptr<DataGameCategoryModel>>(&choice);
  if (type && *type) {
    if (auto label = serverTypeInfo.lock()) label->setText((*type)->GameName.stringValue());
    cateIDStr = (*type)->GameId.stringValue();
  }
  if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
  cancelSeleted();
  tableView()->reloadData();
}

// The face id has to be stored before downloadBizofferIdData, which sends it and records it for
// the later comparison. A choice of another kind leaves the stored face in use.
void QQRechargeController::sureButtonClick(const PickerViewRow& choice) {
  const auto* face = std::get_if<std::shared_ptr<DataGameCategoryModel>>(&choice);
  if (face && *face) {
    if (auto label = rechargeMoney.lock()) label->setText((*face)->CateName.stringValue());
    subCateIDStr = (*face)->CateId.stringValue();
  }
  downloadBizofferIdData();
  cancelSeleted();
  tableView()->reloadData();
}

// Confirms without handing over a row: the offer is requested for the face that the faces reply
// already stored.
void QQRechargeController::QQsureButtonClick() {
  downloadBizofferIdData();
  cancelSeleted();
  tableView()->reloadData();
}

// Backing out drops the face but keeps the type. Emptying subCateIDStr also makes an offer reply
// still under way for that face count as outdated.
void QQRechargeController::cancelButtonClick() {
  if (auto label = rechargeMoney.lock()) label->setText("未选择");
  subCateIDStr.clear();
  cancelSeleted();
}

// ---- rows

void QQRechargeController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.section != 1) return;
  if (indexPath.row == 0 && takesTaps(serverCell)) {
    // Makes the reply open the panel, unlike the first load. The types are requested afresh on
    // each tap.
    firstDownloadCate = false;
    downloadQQServerCateTypeData();
  } else if (indexPath.row == 1 && takesTaps(rechargeCell)) {
    auto type = serverTypeInfo.lock();
    // Faces are requested by type, so without one the user is told to choose it and nothing is
    // sent.
    if (!type || type->text() == "未选择") warnBriefly("请选择服务类型");
    else downlaodQQServerSubCateTypeData();
  }
  if (auto field = QQNumField.lock()) field->resignFirstResponder();
  table.reloadData();
}

double QQRechargeController::heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  return StaticRow::heightOf(cellForRowAtIndexPath(tableView, indexPath));
}

// ---- recharging

void QQRechargeController::rechargeClick() {
  auto field = QQNumField.lock();
  const std::string number = field ? field->text() : std::string();
  if (number.empty()) {
    warnBriefly("请输入QQ号码");
    return;
  }
  // Accepts ASCII digits only: "12345" passes, "123a5" and full-width digits do not.
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    warnBriefly("请检查QQ号码");
    return;
  }
  // Login is asked for last, once the number is known to be well formed. The tap ends there, and
  // no order is posted by it.
  if (!userLoggedIn()) {
    GlobalCoordinator::presentLoginController(shared(this));
    return;
  }
  postBizInfo();
}

// Needs the offer stored by downloadBizofferIdData and a living field; if either is missing it
// returns without posting.
void QQRechargeController::postBizInfo() {
  auto field = QQNumField.lock();
  if (!bizModel || !field) return;
  postCardOrder<QQRechargeController>(*this, NetPostBizModel::getQQOrderParaInfo(bizModel->BizofferId, field->text()),
                                      [](QQRechargeController& page, const DataGameCategoryModel& made) {
                                        page.pushPayViewController(made);
                                      });
}

// No hand-over callback is passed here, unlike in the card-secret form, where the opener may
// supply one.
void QQRechargeController::pushPayViewController(const DataGameCategoryModel& made) {
  handOverCardOrder(shared(this), "QQRechargeOrderClick", made, 13, true);
}

}  // namespace vorn

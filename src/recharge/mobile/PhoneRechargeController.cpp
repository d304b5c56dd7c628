/*
 * Sells phone credit in four fixed amounts for the number in the field. A whole valid number leads
 * to chooseFace, which takes the offer already known for that amount or asks the server for it;
 * takeOffer then copies the offer's ids into BizofferId and AreaId and enables the button, and
 * rechargeClick posts the order with them. priceArr, dataArr, priceCells and priceLabels share one
 * index, the face from 0 to 3. Replies may arrive after the number or the face has changed, so
 * each is checked against both before it is used.
 */
#include "recharge/mobile/PhoneRechargeController.h"

#include <nlohmann/json.hpp>

#include "foundation/HandleHelp.h"
#include "foundation/app/AskedFields.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "recharge/common/CardOrderPost.h"
#include "recharge/common/PageHelp.h"
#include "recharge/common/PhoneNumberText.h"
#include "recharge/common/StaticRow.h"
#include "recharge/mobile/MobileNumberEntry.h"
#include "recharge/records/DataBizofferIdModel.h"
#include "recharge/records/RechargeMoney.h"
#include "recharge/requests/NetGetBizofferIdModel.h"
#include "recharge/requests/NetPhoneHistoryModel.h"
#include "session/NetCenter.h"

namespace vorn {

namespace {

const ui::Color kAreaGrey = ui::Color::rgb255(154, 154, 154);

// True only for a value that is there and not an empty string; the server's fields can be missing,
// null or empty.
bool present(const platform::Value& value) { return !value.isNilOrNull() && !value.stringValue().empty(); }

}  // namespace

// The observer was registered under this pointer in viewDidLoad, so it has to go before the object
// does.
PhoneRechargeController::~PhoneRechargeController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void PhoneRechargeController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  auto table = tableView();
  table->setName("phoneTableView");

  auto number = MobileNumberEntry::makeNumberRow("phoneCell", "phoneNumber", "addressBookButton");
  number.contacts->addTarget(this, &PhoneRechargeController::addressBookClick, ui::ControlEvent::TouchUpInside);
  phoneNumber = number.field;
  phoneCell = number.cell;

  std::vector<std::shared_ptr<ui::TableViewCell>> faces;
  // The order must match priceArr, as the row number is the face: row 2 shows 50元 and asks for
  // "50".
  const char* faceTitles[] = {"20元", "30元", "50元", "100元"};
  for (std::size_t i = 0; i < 4; ++i) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "priceCell");
    cell->setFrame(ui::Rect(0, 0, width, 48));
    cell->textLabel()->setText(faceTitles[i]);
    auto price = std::make_shared<ui::Label>(ui::Rect(width - 145, 14, 100, 20));
    price->setName("priceLabel" + std::to_string(i + 2));
    price->setTextAlignment(ui::TextAlignment::Right);
    price->setTextColor(ui::Color::rgb255(255, 102, 0));
    cell->contentView()->addSubview(price);
    // The cells are kept by face because their selection style and checkmark carry state that
    // chooseFace and the clearing methods read or reset, even for rows out of view.
    priceCells[i] = cell;
    priceLabels[i] = price;
    faces.push_back(cell);
  }
  StaticSection numberSection;
  numberSection.cells = {number.cell};
  StaticSection faceSection;
  faceSection.cells = faces;
  setStaticSections({numberSection, faceSection});

  auto footer = RechargeFooter::make("", "rechargeButton", "立即充值");
  footer.button->addTarget(this, &PhoneRechargeController::rechargeClick, ui::ControlEvent::TouchUpInside);
  rechargeButton = footer.button;
  table->setTableFooterView(footer.view);
  table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, width, 0.1)));
  table->setShowsVerticalScrollIndicator(false);
}

void PhoneRechargeController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  platform::outside::Analytics::shared()->event("phoneRechargeClick");
  navigationBarline()->setHidden(true);
  setTitle("话费充值");
  const double width = ui::screenWidth();
  // Becomes the header of the faces section; its height of 30 equals the one
  // heightForHeaderInSection returns.
  phoneAreaView = std::make_shared<ui::View>(ui::Rect(0, 0, width, 30));
  phoneAreaView->setBackgroundColor(tableView()->backgroundColor());
  phoneAreaLabel = std::make_shared<ui::Label>(ui::Rect(15, 3, width - 30, 15));
  phoneAreaLabel->setName("phoneAreaLabel");
  phoneAreaLabel->setFixedSize(true);
  phoneAreaLabel->setTextColor(kAreaGrey);
  phoneAreaLabel->setFont(ui::Font::systemFontOfSize(14));
  phoneAreaLabel->setTextAlignment(ui::TextAlignment::Left);
  phoneAreaView->addSubview(phoneAreaLabel);
  priceArr = {"20", "30", "50", "100"};
  dataArr.clear();
  // Each face starts with an empty record, not a null pointer, because chooseFace and
  // tableViewSeletedNone dereference the records without a check. Both can run only after this.
  for (int i = 0; i < 4; ++i) dataArr.push_back(std::make_shared<DataBizofferIdModel>());

  std::weak_ptr<PhoneRechargeController> weak = shared(this);
  MobileNumberEntry::Page page;
  page.clearUIData = [weak] {
    if (auto self = weak.lock()) self->clearUIData();
  };
  // The number passed in is ignored: chooseFace reads the field, which the entry has filled by the
  // time it calls.
  page.numberTaken = [weak](const std::string&) {
    if (auto self = weak.lock()) self->chooseFace(kDefaultFace);
  };
  page.historyChosen = page.numberTaken;
  page.wrongNumber = [weak] {
    if (auto self = weak.lock()) self->phoneAreaLabel->setText("号码格式错误");
  };
  numberEntry = MobileNumberEntry::make(page, weak, phoneNumber, tableView());
  if (auto field = phoneNumber.lock()) {
    field->setDelegate(numberEntry);
    field->addTarget(this, &PhoneRechargeController::textEditingChanged, ui::ControlEvent::EditingChanged);
  }
  // The poster must send a platform::Value as the object, since the cast below is not checked. The
  // callback holds the page weakly, and an empty object is ignored.
  platform::NotificationCenter::defaultCenter().addObserver(this, kPageNotification, [weak](const platform::Notification& note) {
    auto self = weak.lock();
    auto offset = std::static_pointer_cast<platform::Value>(note.object);
    if (!self || !offset) return;
    // The mobile-data page came into view.
    if (offset->doubleValue() == ui::screenWidth()) {
      if (auto field = self->phoneNumber.lock()) field->resignFirstResponder();
    }
  });
  clearUIData();
}

void PhoneRechargeController::viewDidAppear(bool animated) {
  BaseTableViewController::viewDidAppear(animated);
  // Despite its name, the flag is false until the page has first appeared and true from then on,
  // so later appearances do not ask for the history again.
  if (isFirstAppear) return;
  isFirstAppear = true;
  if (userLoggedIn()) downloadHistoryPhoneNumber();
}

void PhoneRechargeController::viewWillDisappear(bool animated) {
  BaseTableViewController::viewWillDisappear(animated);
  if (auto field = phoneNumber.lock()) field->resignFirstResponder();
}

// The field's text without its grouping, as the server requests need it; empty when the field is
// gone.
std::string PhoneRechargeController::bareNumber() const {
  auto field = phoneNumber.lock();
  return field ? PhoneNumberText::getMobleNumber(field->text()) : std::string();
}

// ---- the numbers recharged before

void PhoneRechargeController::downloadHistoryPhoneNumber() {
  auto request = NetRestDoBaseModel::create<NetPhoneHistoryModel>();
  request->view = view();
  request->pamaToken = loginToken();
  // Not registered with the page: the history is fetched once, whatever the page does meanwhile.
  startGuardedRequest(
      *this, request, platform::Value(nlohmann::json::object()),
      [](PhoneRechargeController& self, const std::shared_ptr<NetPhoneHistoryModel>& request) {
        if (!request->isExistHistory) {
          // The hint to enter a number is shown only while the field would still take an earlier
          // one, so a user who has already typed is not interrupted.
          if (self.numberEntry->takesHistory()) warnBriefly("请输入充值手机号码");
          return;
        }
        const auto& numbers = request->phoneNumArr;
        // A number the user typed or picked stands; the earlier ones are still offered.
        if (self.numberEntry->fillFromHistory(numbers.front())) self.chooseFace(kDefaultFace);
        self.numberEntry->configNotesView(numbers, "notesView");
        nlohmann::json list = nlohmann::json::array();
        for (const auto& number : numbers) list.push_back(number);
        platform::NotificationCenter::defaultCenter().post(kHistoryNotification, {},
                                                           std::make_shared<platform::Value>(std::move(list)));
      });
}

// ---- faces

void PhoneRechargeController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.section == 1) {
    chooseFace(indexPath.row);
    return;
  }
  // A tap on the number row chooses nothing and just puts the keyboard away.
  if (auto field = phoneNumber.lock()) field->resignFirstResponder();
  table.reloadData();
}

// Makes a face the current one, provided the field holds a whole valid number; otherwise it warns
// and leaves the earlier choice as it was. A known offer is taken at once, and an unknown one is
// looked up, with the checkmark and the button following when the reply comes.
void PhoneRechargeController::chooseFace(long face) {
  if (face < 0 || face >= 4) return;
  auto field = phoneNumber.lock();
  const std::string text = field ? field->text() : std::string();
  if (platform::text::length(text) != PhoneNumberText::kDisplayLength) {
    warnBriefly("请正确输入手机号码");
    return;
  }
  if (!HandleHelp::isValidateMobile(bareNumber())) {
    warnBriefly("请检查手机号码");
    return;
  }
  currentFace_ = face;
  for (std::size_t i = 0; i < 4; ++i) {
    auto cell = priceCells[i].lock();
    // The Default selection style marks a face whose price has arrived. Others are passed over, so
    // a face without a price gets no checkmark here; takeOffer sets it later.
    if (!cell || cell->selectionStyle() != ui::TableViewCellSelectionStyle::Default) continue;
    if (static_cast<long>(i) == face) {
      cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
      if (auto button = rechargeButton.lock()) button->setButtonEnable(true);
    } else {
      cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    }
  }
  const auto& known = dataArr[static_cast<std::size_t>(face)];
  // Clearing the page empties both ids, so an offer found for an earlier number fails this test
  // and is asked for again.
  if (present(known->BizofferId) && !known->AreaId.isNilOrNull()) {
    BizofferId = known->BizofferId.stringValue();
    AreaId = known->AreaId.stringValue();
  } else {
    getDownloadSinglePriceWithIndexRow(face);
  }
  if (field) field->resignFirstResponder();
  tableView()->reloadData();
}

void PhoneRechargeController::getDownloadSinglePriceWithIndexRow(long face) {
  // Until the reply comes, BizofferId and AreaId may still hold the offer of the face chosen
  // before, so the button goes off to keep that one from being ordered.
  if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
  auto request = NetRestDoBaseModel::create<NetGetBizofferIdModel>();
  request->view = view();
  request->vers = NetGetBizofferIdModel::kPhoneVersion;
  // Remembers the field's text as it is when the request goes out, for the reply to be compared
  // with.
  const auto asked = AskedFields::now({AskedFields::textOf(phoneNumber)});
  startScreenRequest(
      *this, request, NetGetBizofferIdModel::getPhoneBizofferWithPhoneNumber(bareNumber(), priceArr[static_cast<std::size_t>(face)]),
      [asked, face](PhoneRechargeController& page, const std::shared_ptr<NetGetBizofferIdModel>& reply) {
        // An answer for a number no longer in the field counts for nothing.
        if (!asked.stand()) return;
        if (!reply->isExistBizofferID) {
          const std::string text = reply->model->FeedBackResult.stringValue();
          // Only the current face's failure is reported. If the user tapped 30元 and then 50元, a
          // failed lookup for 30元 stays silent.
          if (face == page.currentFace_) warnBriefly(text.empty() ? "网络超时!" : text);
          return;
        }
        const DataBizofferIdModel& offer = *reply->model;
        // Done before the offer is checked, so the area can show even when no price came. The
        // conditional covers the whole sum: without an AreaName the label is emptied, whatever
        // GameName holds.
        if (present(offer.AreaName) || present(offer.GameName))
          page.phoneAreaLabel->setText(offer.AreaName.isNilOrNull() ? "" : offer.AreaName.stringValue() + offer.GameName.stringValue());
        // A reply that lacks a price or either id is not stored, so the face stays unknown and the
        // next tap on it asks again.
        if (!present(offer.Price) || offer.AreaId.isNilOrNull() || !present(offer.BizofferId)) return;
        page.dataArr[static_cast<std::size_t>(face)] = reply->model;
        if (auto cell = page.priceCells[static_cast<std::size_t>(face)].lock())
          cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
        if (auto label = page.priceLabels[static_cast<std::size_t>(face)].lock())
          label->setText("￥" + recharge_money::priceText(offer.Price));
        // The offer of a face chosen before the current one is kept for that face, not taken.
        if (face == page.currentFace_) page.takeOffer(face);
        page.tableView()->reloadData();
      });
}

// Expects the face's record to be filled already; its caller stores the reply just before.
// Checkmarks on other priced faces were removed when chooseFace made this face current.
void PhoneRechargeController::takeOffer(long face) {
  const auto& offer = *dataArr[static_cast<std::size_t>(face)];
  if (auto cell = priceCells[static_cast<std::size_t>(face)].lock())
    cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  BizofferId = offer.BizofferId.stringValue();
  AreaId = offer.AreaId.stringValue();
  if (auto button = rechargeButton.lock()) button->setButtonEnable(true);
}

// ---- clearing

void PhoneRechargeController::clearUIData() {
  if (phoneAreaLabel) phoneAreaLabel->setText("");
  for (const auto& label : priceLabels)
    if (auto shown = label.lock()) shown->setText("");
  if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
  // -1 equals no face, so a reply that arrives now is at most kept for its own face and cannot
  // enable the button until a face is chosen again.
  currentFace_ = -1;
  tableViewSeletedNone();
}

void PhoneRechargeController::tableViewSeletedNone() {
  // Covers the cells on screen, the number row among them; the loop after it reaches the faces
  // scrolled away.
  for (const auto& cell : tableView()->visibleCells()) {
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  }
  // The face cells out of view too: their marks stand for offers of the number that went.
  for (const auto& cell : priceCells) {
    if (auto face = cell.lock()) {
      face->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      face->setAccessoryType(ui::TableViewCellAccessoryType::None);
    }
  }
  // Only the ids are emptied, which is enough, because chooseFace judges a record by them alone.
  for (const auto& record : dataArr) {
    record->BizofferId = {};
    record->AreaId = {};
  }
}

// ---- typing and contacts

void PhoneRechargeController::textEditingChanged() { numberEntry->textEditingChanged(); }

void PhoneRechargeController::addressBookClick() { numberEntry->addressBookClick(); }

// ---- recharging

void PhoneRechargeController::rechargeClick() {
  // Both ids are needed for the order, so without them the tap does nothing, not even ask for a
  // login.
  if (BizofferId.empty() || AreaId.empty()) return;
  if (!userLoggedIn()) {
    // The order is not resumed from here after the login; posting it takes another tap.
    GlobalCoordinator::presentLoginController(shared(this));
    return;
  }
  downloadPhoneOrder();
}

void PhoneRechargeController::downloadPhoneOrder() {
  // The number is read from the field at this moment, while the ids come from the last offer
  // taken. They belong together because a changed number clears the page and disables the button
  // until a new offer is taken.
  const nlohmann::json params = {{"AreaId", AreaId}, {"BizOfferId", BizofferId}, {"AccountCard", bareNumber()}};
  postCardOrder<PhoneRechargeController>(
      *this, params,
      [](PhoneRechargeController& page, const DataGameCategoryModel& made) {
        // Keeps a copy on the page, since the order arrives as a reference that belongs to the
        // caller.
        page.bizModel = std::make_shared<DataGameCategoryModel>(made);
        page.pushPayViewController(made);
      },
      false);
}

void PhoneRechargeController::pushPayViewController(const DataGameCategoryModel& made) {
  handOverCardOrder(shared(this), "phoneRechargeOrderClick", made, 9, false);
}

double PhoneRechargeController::heightForHeaderInSection(ui::TableView& tableView, long section) {
  return section == 0 ? BaseTableViewController::heightForHeaderInSection(tableView, section) : 30;
}

std::shared_ptr<ui::View> PhoneRechargeController::viewForHeaderInSection(ui::TableView&, long section) {
  // The number section has no header view; the faces section shows the area or the wrong-number
  // text above its rows.
  return section == 0 ? nullptr : phoneAreaView;
}

}  // namespace vorn

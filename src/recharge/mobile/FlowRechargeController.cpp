/*
 * Sells mobile data for one phone number in a chain of steps, each resting on the one before. A
 * complete number looks up the ranges and sizes on sale; a range and then a size chosen in the
 * bottom panels look up the offer and its price; only a named offer switches the button on, and
 * pressing it posts the order and hands it to payment. Lookups answer late, so each answer is
 * checked against what the page shows by then, and changing an early step voids the later ones.
 */
#include "recharge/mobile/FlowRechargeController.h"

#include <nlohmann/json.hpp>

#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "foundation/app/AskedFields.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "recharge/common/CardOrderPost.h"
#include "recharge/common/PageHelp.h"
#include "recharge/common/PhoneNumberText.h"
#include "recharge/common/BottomPanel.h"
#include "recharge/common/StaticRow.h"
#include "recharge/mobile/MobileNumberEntry.h"
#include "recharge/mobile/PhoneRechargeController.h"
#include "recharge/records/RechargeMoney.h"
#include "recharge/requests/NetFlowSizeModel.h"
#include "session/NetCenter.h"

namespace vorn {

namespace {

const ui::Color kGrey = ui::Color::rgb255(154, 154, 154);

std::shared_ptr<ui::Label> headerLabel(double x, ui::TextAlignment alignment, const char* name) {
  auto label = std::make_shared<ui::Label>(ui::Rect(x, 3, ui::screenWidth() / 2 - 15, 15));
  label->setName(name);
  // The left label runs from 15 to the middle and the right one from the middle to 15 short of the
  // edge: 15 to 160 and 160 to 305 on a width of 320.
  label->setFixedSize(true);  // half the header each
  label->setTextColor(kGrey);
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setTextAlignment(alignment);
  return label;
}

std::vector<platform::Value> entriesOf(const platform::Value& list) {
  std::vector<platform::Value> entries;
  list.forEachElement([&](const platform::Value& entry) { entries.push_back(entry); });
  return entries;
}

std::string text(const platform::Value& entry, const char* key) { return entry[key].stringValue(); }

}  // namespace

FlowRechargeController::FlowRechargeController() = default;

FlowRechargeController::~FlowRechargeController() {
  // The observers were added under this object's address, so they have to go before that address
  // stops being valid.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (flowPickerView) flowPickerView->delegate.reset();
  if (rangePickerView) rangePickerView->delegate.reset();
}

void FlowRechargeController::loadView() {
  BaseTableViewController::loadView();
  auto table = tableView();
  table->setName("flowTableView");

  // Named apart from the phone-credit page's row, which sits beside it in the same screen.
  auto number = MobileNumberEntry::makeNumberRow("flowPhoneCell", "flowPhoneNumber", "flowAddressBookButton");
  number.contacts->addTarget(this, &FlowRechargeController::addressBookClick, ui::ControlEvent::TouchUpInside);
  phoneNumber = number.field;

  auto range = StaticRow::make("使用范围", "rangeLabel");
  auto size = StaticRow::make("流量大小", "flowLabel");
  rangeLabel = range.value;
  flowLabel = size.value;
  // didSelectRowAtIndexPath and the header methods go by these positions: section 0 holds the
  // number, section 1 the range in row 0 and the size in row 1. Moving a row means changing them
  // too.
  setStaticSections({StaticRow::section({number.cell}), StaticRow::section({range.cell, size.cell})});

  auto footer = RechargeFooter::make("PriceView", "flowPayButton", "立即充值");
  footer.button->addTarget(this, &FlowRechargeController::rechargeClick, ui::ControlEvent::TouchUpInside);
  PriceView = footer.price;
  rechargeButton = footer.button;
  table->setTableFooterView(footer.view);
}

void FlowRechargeController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  navigationBarline()->setHidden(true);
  // Runs before the observers are added, because setHistoryPhoneNumber uses numberEntry, which is
  // made in there.
  UIConfig();
  // The notification center keeps the blocks, so they hold the page weakly; a strong hold would
  // keep the page alive and its destructor, which removes them, would never run.
  std::weak_ptr<FlowRechargeController> weak = shared(this);
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, PhoneRechargeController::kHistoryNotification, [weak](const platform::Notification& note) {
    auto self = weak.lock();
    // The cast is unchecked: whoever posts this notification must pass a platform::Value. One that
    // is not an array gives no numbers, and setHistoryPhoneNumber then does nothing.
    auto list = std::static_pointer_cast<platform::Value>(note.object);
    if (!self || !list) return;
    std::vector<std::string> numbers;
    for (std::size_t i = 0; list->isArray() && i < list->count(); ++i) numbers.push_back((*list)[i].stringValue());
    self->setHistoryPhoneNumber(numbers);
  });
  center.addObserver(this, PhoneRechargeController::kPageNotification, [weak](const platform::Notification& note) {
    auto self = weak.lock();
    auto offset = std::static_pointer_cast<platform::Value>(note.object);
    // The phone-credit page came into view.
    if (!self || !offset || offset->doubleValue() != 0) return;
    if (auto field = self->phoneNumber.lock()) field->resignFirstResponder();
  });
}

void FlowRechargeController::UIConfig() {
  const double width = ui::screenWidth();
  phoneAreaView = std::make_shared<ui::View>(ui::Rect(0, 0, width, 30));
  phoneAreaView->setBackgroundColor(tableView()->backgroundColor());
  phoneAreaLabel = headerLabel(15, ui::TextAlignment::Left, "flowAreaLabel");
  validLabel = headerLabel(width / 2, ui::TextAlignment::Right, "validLabel");
  phoneAreaView->addSubview(phoneAreaLabel);
  phoneAreaView->addSubview(validLabel);

  auto self = shared(this);
  // loadBottomPanel falls back on the widget nibs when a nib is missing, so this one is registered
  // beforehand.
  if (!ui::Nib::hasNib("RechargePickerView")) RechargePickerView::registerNib();
  flowPickerView = loadBottomPanel<RechargePickerView>("RechargePickerView", "flowPickerView", *view());
  rangePickerView = loadBottomPanel<RechargePickerView>("RechargePickerView", "rangePickerView", *view());
  for (const auto& [panel, kind] : {std::pair{flowPickerView, RechargePickerView::kFlowType},
                                    std::pair{rangePickerView, RechargePickerView::kRangeType}}) {
    // A panel is null when the nib holds none of its kind, which is why each later use of the two
    // panels tests for it.
    if (!panel) continue;
    panel->modelType = kind;
    panel->delegate = self;
  }

  // The page holds numberEntry, which is built with these callbacks, so they hold the page weakly
  // to avoid a cycle. Inside the lambdas `page` is the controller, not the callback record
  // outside.
  std::weak_ptr<FlowRechargeController> weak = self;
  MobileNumberEntry::Page page;
  page.clearUIData = [weak] {
    if (auto page = weak.lock()) page->clearUIData();
  };
  page.numberTaken = [weak](const std::string& bare) {
    if (auto page = weak.lock()) page->getBizofferIdWithPhoneNumber(bare, std::nullopt, std::nullopt);
  };
  // A number chosen from the history goes the same way as a typed one: its lists are looked up at
  // once, with no size yet.
  page.historyChosen = page.numberTaken;
  // The message takes the place of the area name above the choices, and clearUIData wipes it.
  page.wrongNumber = [weak] {
    if (auto page = weak.lock()) page->phoneAreaLabel->setText("号码格式错误");
  };
  numberEntry = MobileNumberEntry::make(page, weak, phoneNumber, tableView());
  if (auto field = phoneNumber.lock()) {
    field->setDelegate(numberEntry);
    field->addTarget(this, &FlowRechargeController::textEditingChanged, ui::ControlEvent::EditingChanged);
  }
  // Off until a lookup with a size brings back an offer's id.
  if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
}

void FlowRechargeController::viewWillDisappear(bool animated) {
  BaseTableViewController::viewWillDisappear(animated);
  if (auto field = phoneNumber.lock()) field->resignFirstResponder();
}

// Reads the number from the field as it is now. The member phoneNum is something else: the number
// whose lists the page holds, which can lag behind the field while a lookup is under way.
std::string FlowRechargeController::bareNumber() const {
  auto field = phoneNumber.lock();
  return field ? PhoneNumberText::getMobleNumber(field->text()) : std::string();
}

// ---- looking up

void FlowRechargeController::getBizofferIdWithPhoneNumber(const std::string& number, const std::optional<std::string>& size,
                                                          const std::optional<std::string>& regionId) {
  // Signed out, the number is wiped from the field and from both places that remember it, so after
  // signing in the user enters it afresh and that starts a new lookup.
  if (!userLoggedIn()) {
    GlobalCoordinator::presentLoginController(shared(this));
    phoneNum.clear();
    numberEntry->phoneNum.clear();
    if (auto field = phoneNumber.lock()) field->setText("");
    return;
  }
  auto request = NetRestDoBaseModel::create<NetFlowSizeModel>();
  request->view = view();
  request->pamaToken = loginToken();
  // Not registered with the page: a lookup runs to its end; it then answers only a page that
  // still shows the number (and size) it was for.
  std::vector<AskedFields::Reading> readings{AskedFields::textOf(phoneNumber)};
  // Only an offer lookup also depends on the size. A lookup for the lists stays good whatever the
  // size is, since it is made before one is chosen.
  if (size) readings.push_back(AskedFields::textOf(std::weak_ptr(shared(this)), &FlowRechargeController::flowSize));
  const auto asked = AskedFields::now(std::move(readings));
  // One request serves two steps: without a size the reply is read for the lists of ranges and
  // sizes, with a size for the offer's id and price.
  startGuardedRequest(
      *this, request, NetFlowSizeModel::getPhoneBizofferWithPhoneNumber(number, size, regionId),
      [number, size, asked](FlowRechargeController& page, const std::shared_ptr<NetFlowSizeModel>& request) {
        // The number or the size was changed while the request ran; what it brought belongs to a
        // choice no longer on the screen.
        if (!asked.stand()) return;
        if (size) {
          // The lists shown are this number's.
          if (page.phoneNum != number) return;
          const std::string offer = request->BizOfferID.stringValue();
          // An offer the reply does not name cannot be ordered: the button stays off.
          if (offer.empty() || request->BizOfferID.isNull()) {
            page.BizofferId.clear();
            page.hiddenPayPriceLabel();
            return;
          }
          page.BizofferId = offer;
          if (auto button = page.rechargeButton.lock()) button->setButtonEnable(true);
          if (auto label = page.PriceView.lock())
            OperationHelp::showAttributedPriceView(
                *label, recharge_money::priceText(request->Price));
          return;
        }
        // Both lists are read into locals first, so the page takes them over together or not at
        // all.
        auto flows = entriesOf(request->Flow);
        auto ranges = entriesOf(request->Range);
        if (flows.empty() || ranges.empty()) {
          // Nothing is sold for this number: what the page held came from the number before, and
          // choosing from it would look up (and order) for that number.
          page.forgetLists();
          return;
        }
        page.flowPickerData = std::move(flows);
        page.rangePickerPickerData = std::move(ranges);
        page.phoneAreaLabel->setText(request->AreaName.stringValue());
        // Set only now that the lists are in. From here on an offer for this number is accepted,
        // and the order is posted under it; an offer for 139... that arrives while phoneNum is
        // still 138... is dropped.
        page.phoneNum = number;
        page.validLabel->setText(request->Valid.stringValue());
      },
      [size, asked](FlowRechargeController& page) {
        // The request layer has shown why. A number whose lists never came keeps none of the
        // number before's: a range and size chosen from them would look up an offer for the
        // number shown from another number's lists, whose answer is never taken. The user enters
        // the number again; an offer lookup that failed leaves the choices to be confirmed again.
        if (size || !asked.stand()) return;
        page.forgetLists();
      });
}

// Takes back the choices and the price but keeps the lists and BizofferId. No order can follow all
// the same, because rechargeClick needs AreaId, which is emptied here.
void FlowRechargeController::clearUIData() {
  if (phoneAreaLabel) phoneAreaLabel->setText("");
  if (validLabel) validLabel->setText("");
  flowSize.clear();
  AreaId.clear();
  if (auto label = flowLabel.lock()) label->setText("未选择");
  if (auto label = rangeLabel.lock()) label->setText("未选择");
  if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
  hiddenPayPriceLabel();
  tableViewSeletedNone();
}

void FlowRechargeController::forgetLists() {
  // The panels close first, so that nothing can be confirmed from lists that are about to go.
  cancelButtonClick();
  flowPickerData.clear();
  rangePickerPickerData.clear();
  BizofferId.clear();
  clearUIData();
}

void FlowRechargeController::hiddenPayPriceLabel() {
  if (auto label = PriceView.lock()) {
    // The price is written as attributed text, so clearing the plain text is not relied on alone.
    label->setText("");
    label->setAttributedText({});
  }
}

void FlowRechargeController::tableViewSeletedNone() {
  for (const auto& cell : tableView()->visibleCells()) {
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  }
}

void FlowRechargeController::setHistoryPhoneNumber(const std::vector<std::string>& numbers) {
  if (numbers.empty()) return;
  // The list of earlier numbers is set up in any case; only filling the field depends on whether
  // the user has put a number there.
  numberEntry->configNotesView(numbers, "flowNotesView");
  // A number the user typed or picked stands, with what was chosen for it.
  if (!numberEntry->fillFromHistory(numbers.front())) return;
  // The number is read back from the field, which fillFromHistory has just filled, so the request
  // and the check on its answer start from the same text.
  getBizofferIdWithPhoneNumber(bareNumber(), std::nullopt, std::nullopt);
}

// ---- rows and panels

void FlowRechargeController::openPanel(RechargePickerView& panel, const std::vector<platform::Value>& list) {
  // The last choice is forgotten and the new list set before the wheel reloads; otherwise the
  // wheel would draw the old rows, or a choice from an earlier list could be confirmed against
  // this one.
  panel.seletedData.reset();
  panel.pickerData = list;
  if (auto wheel = panel.pickerView.lock()) wheel->reloadAllComponents();
  placeBottomPanel(panel);
  panel.showPickView();
  // The panel lies in the table's own view among its rows, so it is raised above them each time it
  // opens.
  view()->bringSubviewToFront(&panel);
}

void FlowRechargeController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, false);
  auto field = phoneNumber.lock();
  const std::string shown = field ? field->text() : std::string();
  // Checked on the text as shown, blanks included: "138 0013 800" has 12 characters and is turned
  // down here. The number's validity is tested only afterwards, as taking out the blanks relies on
  // the full display form. Both checks apply to taps on every row.
  if (platform::text::length(shown) != PhoneNumberText::kDisplayLength) {
    warnBriefly("请正确输入手机号码");
    return;
  }
  if (!HandleHelp::isValidateMobile(bareNumber())) {
    warnBriefly("请检查手机号码");
    return;
  }
  // While a list is empty, because its lookup is still running or nothing is sold, a tap opens no
  // panel and just puts the keyboard away.
  if (indexPath.section == 1 && indexPath.row == 0 && !rangePickerPickerData.empty()) {
    if (userLoggedIn()) {
      if (rangePickerView) openPanel(*rangePickerView, rangePickerPickerData);
    } else {
      // Signed out, this call does not look anything up: it shows the login page and clears the
      // number.
      getBizofferIdWithPhoneNumber(bareNumber(), std::nullopt, std::nullopt);
    }
  } else if (indexPath.section == 1 && indexPath.row == 1 && !flowPickerData.empty()) {
    // A size is of use only with a range: sureButtonClick asks for an offer when both are set, and
    // choosing a range later would drop the size again.
    if (AreaId.empty()) {
      warnBriefly("请选择使用范围");
      return;
    }
    if (flowPickerView) openPanel(*flowPickerView, flowPickerData);
  }
  if (field) field->resignFirstResponder();
  table.reloadData();
}

void FlowRechargeController::sureButtonClick(const platform::Value& choice) {
  // The call does not say which panel it comes from, so the one that is showing decides. It is
  // hidden at once, which also keeps it from being taken for the source of the next choice.
  if (rangePickerView && !rangePickerView->isHidden()) {
    rangePickerView->setHidden(true);
    AreaId = text(choice, "id");
    if (auto label = rangeLabel.lock()) label->setText(text(choice, "Area"));
    // A new range voids the size, the offer and the price chosen under the old one. With flowSize
    // empty the lookup at the end is skipped until a size is picked again.
    flowSize.clear();
    BizofferId.clear();
    if (auto label = flowLabel.lock()) label->setText("未选择");
    if (auto button = rechargeButton.lock()) button->setButtonEnable(false);
    hiddenPayPriceLabel();
  }
  if (flowPickerView && !flowPickerView->isHidden()) {
    flowPickerView->setHidden(true);
    flowSize = text(choice, "id");
    // The offer for the previous size must not be ordered while the new one is being looked up.
    // The button may still be on from before, but rechargeClick does nothing while BizofferId is
    // empty.
    BizofferId.clear();
    if (auto label = flowLabel.lock()) label->setText(text(choice, "number"));
  }
  // The rows grow with the values just shown.
  if (auto table = tableView()) table->reloadData();
  // The number the field shows, not the one the lists came for: an offer is only ever asked
  // for the number the user sees (its answer counts only once that number's lists arrived).
  if (!AreaId.empty() && !flowSize.empty()) getBizofferIdWithPhoneNumber(bareNumber(), flowSize, std::nullopt);
}

// Also called by forgetLists, so it only hides the panels and leaves every choice made so far as
// it was.
void FlowRechargeController::cancelButtonClick() {
  if (rangePickerView) rangePickerView->setHidden(true);
  if (flowPickerView) flowPickerView->setHidden(true);
}

// ---- typing and contacts

void FlowRechargeController::textEditingChanged() { numberEntry->textEditingChanged(); }

void FlowRechargeController::addressBookClick() { numberEntry->addressBookClick(); }

// ---- recharging

void FlowRechargeController::rechargeClick() {
  // The button's state is not the only guard: either id can be emptied by a later change of
  // number, range or size, and an order needs both.
  if (BizofferId.empty() || AreaId.empty()) return;
  // Unlike the lookup, this keeps the number and the choices, so after signing in the user can
  // press the button again.
  if (!userLoggedIn()) {
    GlobalCoordinator::presentLoginController(shared(this));
    return;
  }
  downloadPhoneOrder();
}

void FlowRechargeController::downloadPhoneOrder() {
  // The order goes out under phoneNum rather than the field's text, because the offer was accepted
  // only for the number whose lists the page holds.
  const nlohmann::json params = {{"AreaId", AreaId}, {"BizOfferId", BizofferId}, {"AccountCard", phoneNum}};
  postCardOrder<FlowRechargeController>(
      *this, params,
      [](FlowRechargeController& page, const DataGameCategoryModel& made) {
        // `made` refers to the reply's own record, so the page keeps a copy of it.
        page.bizModel = std::make_shared<DataGameCategoryModel>(made);
        page.pushPayViewController(made);
      },
      false);
}

void FlowRechargeController::pushPayViewController(const DataGameCategoryModel& made) {
  // No pushPayVC is given, so handOverCardOrder takes its other branch and opens the order's
  // payment over this page. The order record gets no creation time.
  handOverCardOrder(shared(this), "phoneRechargeOrderClick", made, 9, false);
}

// The 30 points of section 1 match the height UIConfig gives phoneAreaView, which carries the area
// and validity texts; section 0 has a bare gap.
double FlowRechargeController::heightForHeaderInSection(ui::TableView&, long section) { return section == 0 ? 12 : 30; }

std::shared_ptr<ui::View> FlowRechargeController::viewForHeaderInSection(ui::TableView&, long section) {
  return section == 0 ? nullptr : phoneAreaView;
}

double FlowRechargeController::heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Asked again at each reload, which is how a row becomes taller after sureButtonClick has set a
  // longer value.
  return StaticRow::heightOf(cellForRowAtIndexPath(tableView, indexPath));
}

}  // namespace vorn

/*
 * Runs an order form whose rows are built up front but stay out of sight until the offer's
 * description arrives. viewDidLoad schedules downloadBizDetail; a good answer goes through
 * codeDataWith into the labels, singlePrice and countArr and then uncovers the rows and footer,
 * while a failure raises a cover that can ask again. The quantity panel rewrites numberStr and the
 * shown total, and payClick checks the phone number, posts the order and passes the made one on.
 */
#include "recharge/point/PointSecretController.h"

#include <nlohmann/json.hpp>

#include "foundation/HandleHelp.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "foundation/widgets/WidgetNibs.h"
#include "platform/core/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "recharge/common/CardOrderPost.h"
#include "recharge/common/PageHelp.h"
#include "recharge/common/PhoneNumberText.h"
#include "recharge/common/BottomPanel.h"
#include "recharge/common/StaticRow.h"
#include "recharge/point/OfferDescription.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "recharge/records/DataRechargeTypeModel.h"
#include "recharge/records/RechargeMoney.h"

namespace vorn {

namespace {



}  // namespace

// The pending description timer is cancelled, and the cover and the panel let go of their
// delegate, so none of them calls back into a form that is being destroyed.
PointSecretController::~PointSecretController() {
  if (descriptionTimer_) descriptionTimer_->invalidate();
  if (loadFailView) loadFailView->delegate.reset();
  if (pickerView) pickerView->delegate.reset();
}

// The labels, cells and field are kept as weak pointers because the view tree owns them, which is
// why later code locks each one before use. The sections set here fix the indexes used elsewhere:
// 0 holds name and method, 1 the quantity, 2 the phone number.
void PointSecretController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  auto name = StaticRow::make("商品名称", "titleLabel", 48, false);
  name.value->setText("");
  name.value->setTextColor(ui::Color::rgb255(74, 74, 74));
  titleLabel = name.value;
  auto method = StaticRow::make("充值方式", "rechargeType", 48, false);
  method.value->setText("");
  method.value->setTextColor(ui::Color::rgb255(74, 74, 74));
  rechargeType = method.value;
  auto count = StaticRow::make("购买数量", "goodsNumberInfo");
  count.value->setText("1件");
  count.value->setTextColor(ui::Color::rgb255(74, 74, 74));
  goodsNumberCell = count.cell;
  goodsNumberInfo = count.value;
  auto phoneCell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "phoneCell");
  phoneCell->setFrame(ui::Rect(0, 0, width, 48));
  phoneCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto phoneTitle = std::make_shared<ui::Label>(ui::Rect(15, 14, 90, 20));
  phoneTitle->setText("手机号码");
  phoneTitle->setFont(ui::Font::systemFontOfSize(15));
  phoneTitle->setTextColor(ui::Color::rgb255(106, 106, 106));
  phoneCell->contentView()->addSubview(phoneTitle);
  auto field = std::make_shared<ui::TextField>(ui::Rect(110, 9, width - 125, 30));
  field->setName("phoneNumText");
  field->setPlaceholder("请输入手机号码");
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  phoneCell->contentView()->addSubview(field);
  phoneNumText = field;
  setStaticSections({StaticRow::section({name.cell, method.cell}), StaticRow::section({count.cell}), StaticRow::section({phoneCell})});

  auto bottom = RechargeFooter::make("priceLabel", "payButton", "立即支付", "应付金额：");
  bottom.view->setName("bottomView");
  bottom.button->addTarget(this, &PointSecretController::payClick, ui::ControlEvent::TouchUpInside);
  priceLabel = bottom.price;
  tableView()->setTableFooterView(bottom.view);
  bottomView = bottom.view;
}

void PointSecretController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  setTitle("卡密下单页");
  auto self = shared(this);
  if (auto field = phoneNumText.lock()) {
    field->setDelegate(self);
    field->addTarget(this, &PointSecretController::textEditingChanged, ui::ControlEvent::EditingChanged);
  }
  auto table = tableView();
  pickerView = loadBottomPanel<PickerView>("PickerView", "pickerView", *table);
  if (pickerView) {
    pickerView->delegate = self;
    pickerView->modelType = PickerView::kNumberType;
  }
  // The cover's nib is registered on first need. If loading it still yields nothing of the right
  // type, a plain LoadFailedView takes its place, so the lines below can use the pointer
  // unchecked.
  if (!ui::Nib::hasNib("LoadFailedView")) registerWidgetNibs();
  auto covers = ui::Nib::loadNibNamed("LoadFailedView", nullptr);
  loadFailView = covers.empty() ? nullptr : std::dynamic_pointer_cast<LoadFailedView>(covers.back());
  if (!loadFailView) loadFailView = std::make_shared<LoadFailedView>();
  loadFailView->setName("loadFailView");
  loadFailView->delegate = self;
  loadFailView->setHidden(true);
  loadFailView->setFrame(table->bounds());
  table->addSubview(loadFailView);
  // With no sections reported, the table shows none of the rows built in loadView. The footer is
  // not part of a section and has to be hidden separately.
  sectionCount = 0;
  if (auto bottom = bottomView.lock()) bottom->setHidden(true);
  std::weak_ptr<PointSecretController> weak = self;
  // The timer holds the form weakly, so waiting for it does not keep a closed form alive.
  descriptionTimer_ = platform::RunLoop::main().post_delayed(kDescriptionDelay, [weak] {
    if (auto form = weak.lock()) form->downloadBizDetail();
  });
}

// ---- the description

void PointSecretController::showFailure(const std::string& text) {
  if (!loadFailView) return;
  if (auto label = loadFailView->statusTitle.lock()) label->setText(text);
  loadFailView->setHidden(false);
}

void PointSecretController::touchViewLoadDataAgain() { downloadBizDetail(); }

// Serves both the first load and the retry from the cover. Without a rechargeModel there is no
// offer to ask about, and nothing is requested.
void PointSecretController::downloadBizDetail() {
  if (!rechargeModel) return;
  loadOfferDescription<PointSecretController>(
      *this, rechargeModel->BizOfferId,
      [](PointSecretController& form, const std::vector<std::shared_ptr<DataGameCategoryModel>>& items) {
        if (form.loadFailView) form.loadFailView->setHidden(true);
        // Matches the three sections set in loadView. It has to be raised before reloadData, which
        // asks for the count again.
        form.sectionCount = 3;
        form.codeDataWith(items);
        if (auto bottom = form.bottomView.lock()) bottom->setHidden(false);
        form.tableView()->reloadData();
      },
      [](PointSecretController& form, const std::string& text) { form.showFailure(text); });
}

// The description is a list of name and value pairs, matched by ItemName in whatever order they
// come; null entries and other names are skipped. numberStr is set only when a BuyNum entry
// exists, so without one the order carries no quantity.
void PointSecretController::codeDataWith(const std::vector<std::shared_ptr<DataGameCategoryModel>>& items) {
  if (auto label = rechargeType.lock()) label->setText("自动卡密");
  for (const auto& item : items) {
    if (!item) continue;
    const std::string name = item->ItemName.stringValue();
    if (name == "BizOfferName") {
      if (auto label = titleLabel.lock()) label->setText(item->ItemValue.stringValue());
    } else if (name == "Price") {
      singlePrice = recharge_money::priceOf(item->ItemValue);
      if (auto label = priceLabel.lock()) label->setText(recharge_money::priceText(singlePrice));
    } else if (name == "BuyNum") {
      numberStr = "1";
      const long long limit = item->ItemValue.intValue();
      // A limit of 1 enters neither branch: countArr is left as it was, and an empty countArr
      // keeps the panel from opening.
      if (limit == 0 || item->ItemValue.isNull() || item->ItemValue.stringValue().empty()) {
        // Nothing to choose: the quantity stays 1.
        if (auto cell = goodsNumberCell.lock()) {
          cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
          cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        }
      } else if (limit >= 2) {
        // A limit of 3 gives the rows "1", "2" and "3". The old rows are cleared first because a
        // repeated load would otherwise append to them.
        countArr.clear();
        for (long long n = 1; n <= limit; ++n) countArr.push_back(std::to_string(n));
        if (pickerView) {
          pickerView->pickerData.assign(countArr.begin(), countArr.end());
          if (auto wheel = pickerView->pickerView.lock()) wheel->reloadAllComponents();
        }
      }
    }
  }
}

// ---- quantity

long PointSecretController::numberOfSectionsInTableView(ui::TableView&) { return sectionCount; }

void PointSecretController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.section == 1 && indexPath.row == 0 && pickerView && !countArr.empty()) {
    // The keyboard goes away first, since it would share the foot of the screen with the panel.
    if (auto field = phoneNumText.lock()) field->resignFirstResponder();
    placeBottomPanel(*pickerView);
    pickerView->showPickView();
    table.bringSubviewToFront(pickerView.get());
    // The list keeps scrolling under the panel: with a long offer name its last rows lie below
    // the screen's foot, and the panel stays at the foot of what shows (scrollViewDidScroll).
  }
  table.reloadData();
}

// The panel lies inside the scrolling table, so it would drift away with the rows unless it were
// placed again on each scroll. The address comparison ignores scrolling by other views that report
// here.
void PointSecretController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (pickerView && !pickerView->isHidden() && &scrollView == tableView().get()) placeBottomPanel(*pickerView);
}

// The total is worked out from the unit price each time, never from the shown total, so repeated
// picks do not compound: at a unit price of 9.50, picking "3" gives 28.50, and then "2" gives
// 19.00. A choice that is not a string changes nothing and just closes the panel.
void PointSecretController::sureButtonClick(const PickerViewRow& choice) {
  if (const auto* text = std::get_if<std::string>(&choice)) {
    numberStr = *text;
    const long long count = platform::Value(*text).intValue();
    if (auto label = priceLabel.lock()) label->setText(recharge_money::priceText(singlePrice.times(count)));
    if (auto label = goodsNumberInfo.lock()) label->setText(*text + "件");
  }
  cancelButtonClick();
}

void PointSecretController::cancelButtonClick() {
  if (pickerView) pickerView->setHidden(true);
  tableView()->reloadData();
}

// ---- phone number and payment

void PointSecretController::textEditingChanged() {
  // The previous text in phoneNum is what the new text is compared with to tell typing from
  // deleting, so it must be updated only after the edit has been worked out.
  auto field = phoneNumText.lock();
  if (!field) return;
  const auto edit = PhoneNumberText::edited(*field, phoneNum);
  phoneNum = edit.text;
  // The number is checked only when typing has just completed it; deleting back to the full length
  // raises no warning. The keyboard closes whether or not the number is valid.
  if (!edit.grew || platform::text::length(edit.text) != PhoneNumberText::kDisplayLength) return;
  if (!HandleHelp::isValidateMobile(PhoneNumberText::getMobleNumber(edit.text))) warnBriefly("手机号码格式不正确");
  field->resignFirstResponder();
}

bool PointSecretController::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

void PointSecretController::payClick() {
  auto field = phoneNumText.lock();
  const std::string phone = field ? field->text() : std::string();
  // The check made while typing only warns, so both tests are repeated here and either one stops
  // the order. Length is measured on the displayed text, validity on the bare number.
  if (platform::text::length(phone) != PhoneNumberText::kDisplayLength) {
    warnBriefly("请检查手机号码是否正确");
    return;
  }
  const std::string bare = PhoneNumberText::getMobleNumber(phone);
  if (!HandleHelp::isValidateMobile(bare)) {
    warnBriefly("手机号码格式不对");
    return;
  }
  nlohmann::json params = nlohmann::json::object();
  // The offer id is passed on in its own JSON type, and left out altogether when it is nil.
  if (rechargeModel && !rechargeModel->BizOfferId.isNil()) params["bizofferId"] = rechargeModel->BizOfferId.json();
  if (numberStr) params["BuyNum"] = *numberStr;
  params["Tel"] = bare;
  postCardOrder<PointSecretController>(*this, params, [](PointSecretController& form, const DataGameCategoryModel& made) {
    form.pushPayViewController(made.Key, made.ServiceType);
  });
}

// Wraps the two values in a fresh model because the hand-over takes a whole record; its other
// fields stay at their defaults.
void PointSecretController::pushPayViewController(const platform::Value& orderId, const platform::Value& serviceType) {
  DataGameCategoryModel made;
  made.Key = orderId;
  made.ServiceType = serviceType;
  handOverCardOrder(shared(this), "PointRechargeSecretOrderClick", made, 7, true, pushPayVC);
}

// Measures the actual cell, so a long offer name set by codeDataWith gets its taller row at the
// next reload.
double PointSecretController::heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  return StaticRow::heightOf(cellForRowAtIndexPath(tableView, indexPath));
}

}  // namespace vorn

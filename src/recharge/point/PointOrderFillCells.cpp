/*
 * Shows and edits one shared order record through four kinds of table cell. Each setModel copies
 * the fields chosen by the row code from the record into the controls, and the quantity and text
 * cells write changes straight back to it. Because the record holds what was typed or counted, the
 * form can reload its table at any time and the rows fill themselves again. The row code must
 * therefore be set before the record. Only a change of quantity is reported to the delegate.
 */
#include "recharge/point/PointOrderFillCells.h"

#include <algorithm>
#include <map>

#include "foundation/HandleHelp.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "recharge/common/PhoneNumberText.h"
#include "recharge/records/PointOrderFillModel.h"
#include "recharge/records/RechargeMoney.h"

namespace vorn {

namespace {

using Row = PointOrderFillModel::CellType;

// The content view owns the label; the cells keep at most a weak pointer to it and lock that
// before use.
std::shared_ptr<ui::Label> addLabel(ui::View& content, const char* name, const ui::Rect& frame) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setName(name);
  label->setFont(ui::Font::systemFontOfSize(15));
  label->setTextColor(ui::Color::rgb255(74, 74, 74));
  content.addSubview(label);
  return label;
}

// The goods lines' places: the title's column, then the text to 15 points from the row's end.
constexpr double kInfoLeft = 85;
constexpr double kInfoRight = 15;
// With 14 points above and below, one 20-point line fills a row of 48 points.
constexpr double kTextTop = 14;
constexpr double kLineHeight = 20;

// Only a missing value becomes blanks; a value that is present but empty is returned as it is.
std::string orBlanks(const std::optional<std::string>& value) { return value ? *value : "   "; }

}  // namespace

// ---- goods lines

PointOrderFillGoodsInfoCell::PointOrderFillGoodsInfoCell(const std::string& reuseIdentifier)
    : PointOrderFillBaseCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  pointCommodityTitle = addLabel(*contentView(), "pointCommodityTitle", ui::Rect(15, kTextTop, 70, kLineHeight));
  auto info = addLabel(*contentView(), "pointCommodityInfo",
                       ui::Rect(kInfoLeft, kTextTop, ui::screenWidth() - kInfoLeft - kInfoRight, kLineHeight));
  // Zero lifts the limit on lines, so a long offer name can wrap within its taller row.
  info->setNumberOfLines(0);
  pointCommodityInfo = info;
}

void PointOrderFillGoodsInfoCell::setModel(const std::shared_ptr<PointOrderFillModel>& record) {
  PointOrderFillBaseCell::setModel(record);
  auto title = pointCommodityTitle.lock();
  auto info = pointCommodityInfo.lock();
  if (!record || !title || !info) return;
  // Both goods rows share one class and so one reuse identifier; a cell that showed the name may
  // show the price next, which is why title and text are both set in each branch.
  if (cellType == Row::kTitle) {
    title->setText(record->title.value_or(""));
    info->setText(record->titleDescription.value_or(""));
  } else if (cellType == Row::kSinglePrice) {
    title->setText(record->singlePriceTitle.value_or(""));
    info->setText("￥" + recharge_money::priceText(record->singlePrice));
  }
  setNeedsLayout();
}

void PointOrderFillGoodsInfoCell::layoutSubviews() {
  PointOrderFillBaseCell::layoutSubviews();
  // The text fills the row it shows now: the offer's name its tall row, the unit price its line,
  // whichever row the cell showed before.
  if (auto info = pointCommodityInfo.lock()) {
    const ui::Rect content = contentView()->bounds();
    // For a content view 375 wide and 76 high the text gets 375 - 85 - 15 = 275 by 76 - 28 = 48
    // points. The lower bounds keep the width from going negative and the height from falling
    // below one line while the cell has no proper size yet.
    info->setFrame(ui::Rect(kInfoLeft, kTextTop, std::max(0.0, content.width() - kInfoLeft - kInfoRight),
                            std::max(kLineHeight, content.height() - 2 * kTextTop)));
  }
}

// ---- choice rows

PointOrderFillChooseCell::PointOrderFillChooseCell(const std::string& reuseIdentifier)
    : PointOrderFillBaseCell(ui::TableViewCellStyle::Value1, reuseIdentifier) {
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void PointOrderFillChooseCell::setModel(const std::shared_ptr<PointOrderFillModel>& record) {
  PointOrderFillBaseCell::setModel(record);
  if (!record) return;
  // Pairs a row's caption with the record's field that holds the choice, so another choice row
  // needs just one more entry in the map.
  struct Choice {
    const char* title;
    std::optional<std::string> PointOrderFillModel::*value;
  };
  static const std::map<long long, Choice> kChoices = {{Row::kArea, {"游戏区", &PointOrderFillModel::areaName}},
                                                       {Row::kServer, {"游戏服", &PointOrderFillModel::serverName}},
                                                       {Row::kChargeType, {"充值类型", &PointOrderFillModel::chargeType}},
                                                       {Row::kUserType, {"用户类型", &PointOrderFillModel::userType}}};
  const auto it = kChoices.find(cellType);
  // A code outside the map leaves both labels as they were.
  if (it == kChoices.end()) return;
  textLabel()->setText(it->second.title);
  detailTextLabel()->setText(orBlanks((*record).*(it->second.value)));
}

// ---- quantity

PointOrderFillQtyCell::PointOrderFillQtyCell(const std::string& reuseIdentifier)
    : PointOrderFillBaseCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  auto title = addLabel(*contentView(), "qtyTitle", ui::Rect(15, 14, 70, 20));
  title->setText("购买数量");
  // Segment 0 lowers, 1 shows the quantity and 2 raises. The "1" is only a start value, which
  // setModel replaces with the record's quantity.
  auto segment = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"-", "1", "+"}, ui::Rect(85, 9, 120, 30));
  segment->setName("segmentQty");
  segment->setTitleFont(ui::Font::systemFontOfSize(15));
  segment->setTitleColor(ui::Color::rgb255(74, 74, 74));
  segment->addTarget(this, &PointOrderFillQtyCell::qtySegmentChanged, ui::ControlEvent::ValueChanged);
  contentView()->addSubview(segment);
  segmentQty = segment;
}

void PointOrderFillQtyCell::setModel(const std::shared_ptr<PointOrderFillModel>& record) {
  PointOrderFillBaseCell::setModel(record);
  auto segment = segmentQty.lock();
  if (!record || !segment) return;
  // Missing numbers are written into the record itself, which the other rows and the form's total
  // read too. A missing limit becomes 1 and so fixes the quantity, whereas a limit of 0 leaves it
  // open upwards.
  if (record->Quantity.isNilOrNull()) record->Quantity = 1;
  if (record->pointQty.isNilOrNull()) record->pointQty = 1;
  const long long quantity = record->Quantity.intValue();
  const long long limit = record->pointQty.intValue();
  // With quantity 3 and limit 3 lowering is on and raising off; with quantity 1 and limit 0 it is
  // the other way round.
  segment->setEnabled(quantity > 1, 0);
  // A cell given another record (or the same one again) sets both ends afresh, so that a reused
  // cell never offers a raise past the limit.
  segment->setEnabled(limit <= 0 || quantity < limit, 2);
  // A limit of 1 leaves nothing to choose, so the whole control is switched off. It is switched on
  // again for other limits, since the cell may be reused.
  segment->setEnabled(limit != 1);
  segment->setTitle(std::to_string(quantity), 1);
}

void PointOrderFillQtyCell::qtySegmentChanged() {
  auto segment = segmentQty.lock();
  if (!segment || !model) return;
  // The current quantity is read from the middle segment's title, not from the record. Both
  // setModel and the end of this method write that title from the record, and the two must stay
  // equal for the steps below to count correctly.
  const long long n = platform::Value(segment->titleForSegmentAtIndex(1)).intValue();
  const long long limit = model->pointQty.intValue();
  auto target = delegate.lock();
  switch (segment->selectedSegmentIndex()) {
    case 2:
      // At the limit nothing is stored or reported, but the break still reaches the lines that
      // redraw the title and clear the selection.
      if (limit > 0 && n >= limit) break;
      segment->setEnabled(true, 0);
      // With a limit of 5 and a quantity of 4, this tap reaches 5 and turns raising off. A limit
      // of 0 never equals n + 1 here, so raising stays on.
      if (n + 1 == limit) segment->setEnabled(false, 2);
      // Stored before the delegate is told, because the form works out its total from the record
      // during that call.
      model->Quantity = n + 1;
      if (target) target->orderQtyIncrease();
      break;
    case 0:
      if (n <= 1) break;
      segment->setEnabled(true, 2);
      // From 2 the tap goes down to 1, the lowest quantity, so lowering is turned off.
      if (n == 2) segment->setEnabled(false, 0);
      model->Quantity = n - 1;
      if (target) target->orderQtyReduce();
      break;
    default:
      break;
  }
  segment->setTitle(std::to_string(model->Quantity.intValue()), 1);
  // The control reports changes of selection. Without clearing it, a second tap on the same sign
  // would change nothing and go unreported.
  segment->setSelectedSegmentIndex(ui::SegmentedControl::kNoSegment);
}

// ---- text rows

PointOrderFillInCell::PointOrderFillInCell(const std::string& reuseIdentifier)
    : PointOrderFillBaseCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  // The title the offer names (its field's caption) has the room left of the field, on two lines
  // of the row's 48 points, which it does not outgrow: a longer one ends in "…".
  auto title = addLabel(*contentView(), "fillInTitle", ui::Rect(15, 4, 85, 40));
  title->setNumberOfLines(2);
  title->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
  title->setFixedSize(true);
  fillInTitle = title;
  auto field = std::make_shared<ui::TextField>(ui::Rect(100, 9, ui::screenWidth() - 115, 30));
  field->setName("fillInTextField");
  field->setPlaceholder("必填");
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  field->addTarget(this, &PointOrderFillInCell::FillInTextFieldEditingChanged, ui::ControlEvent::EditingChanged);
  contentView()->addSubview(field);
  fillInTextField = field;
}

// The observer is registered under this address, so it has to be removed before the cell's memory
// is released.
PointOrderFillInCell::~PointOrderFillInCell() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// Called from setModel and not from the constructor, because weak_from_this gives nothing until a
// shared pointer owns the cell. The flag keeps a reused cell from registering again with each
// record.
void PointOrderFillInCell::observe() {
  if (observing_) return;
  observing_ = true;
  std::weak_ptr<ui::View> weakCell = weak_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kNotificationPointFillInTextFieldResign, [weakCell](const platform::Notification&) {
        auto cell = std::dynamic_pointer_cast<PointOrderFillInCell>(weakCell.lock());
        if (!cell) return;
        if (auto field = cell->fillInTextField.lock()) field->resignFirstResponder();
      });
  if (auto field = fillInTextField.lock())
    field->setDelegate(std::shared_ptr<ui::TextFieldDelegate>(weak_from_this().lock(), this));
}

void PointOrderFillInCell::setModel(const std::shared_ptr<PointOrderFillModel>& record) {
  PointOrderFillBaseCell::setModel(record);
  observe();
  auto title = fillInTitle.lock();
  auto field = fillInTextField.lock();
  if (!record || !title || !field) return;
  // Named after the record's field it edits, so that each of the form's inputs can be found.
  static const std::map<long long, std::string> kFieldNames = {{Row::kAccount, "accountValue"},
                                                               {Row::kGameUserName, "gameUserNameValue"},
                                                               {Row::kGameTempPwd, "gameTempPwdValue"},
                                                               {Row::kPhoneNumber, "userPhoneNumberValue"}};
  if (const auto it = kFieldNames.find(cellType); it != kFieldNames.end()) field->setName(it->second);
  // Text and keyboard are set together in each case, since a reused cell may still carry those of
  // another text row. A value not typed yet shows as an empty field, which lets the placeholder
  // appear.
  switch (cellType) {
    case Row::kAccount:
      title->setText(record->accountTitle.value_or(""));
      field->setText(record->accountValue.value_or(""));
      field->setKeyboardType(ui::KeyboardType::Default);
      break;
    case Row::kGameUserName:
      title->setText(record->gameUserNameTitle.value_or(""));
      field->setText(record->gameUserNameValue.value_or(""));
      field->setKeyboardType(ui::KeyboardType::Default);
      break;
    case Row::kGameTempPwd:
      title->setText(record->gameTempPwdTitle.value_or(""));
      field->setText(record->gameTempPwdValue.value_or(""));
      field->setKeyboardType(ui::KeyboardType::NumberPad);
      break;
    case Row::kPhoneNumber:
      title->setText("手机号码");
      field->setText(record->userPhoneNumberValue.value_or(""));
      field->setKeyboardType(ui::KeyboardType::NumberPad);
      break;
    default:
      break;
  }
}

// Writes each edit to the record at once, so a table reload brings the typed text back. The
// delegate is not told, so typing by itself does not make the form reload its rows.
void PointOrderFillInCell::FillInTextFieldEditingChanged() {
  auto field = fillInTextField.lock();
  if (!field || !model) return;
  switch (cellType) {
    case Row::kAccount: model->accountValue = field->text(); break;
    case Row::kGameUserName: model->gameUserNameValue = field->text(); break;
    case Row::kGameTempPwd: model->gameTempPwdValue = field->text(); break;
    case Row::kPhoneNumber: {
      // The edit is worked out against the number stored before it, so the record must still hold
      // the old text at this point.
      const auto edit = PhoneNumberText::edited(*field, model->userPhoneNumberValue.value_or(""));
      model->userPhoneNumberValue = edit.text;
      // The number is checked only when an edit makes it longer and brings it to its full display
      // length. Deleting, or typing the first digits, raises no warning.
      if (!edit.grew || platform::text::length(edit.text) != PhoneNumberText::kDisplayLength) break;
      // A valid number puts the keyboard away; an invalid one keeps the field active so that it
      // can be corrected under the warning.
      if (HandleHelp::isValidateMobile(PhoneNumberText::getMobleNumber(edit.text))) field->resignFirstResponder();
      else UIKitHelper::showWarningTopAlertNavViewOfMessage("手机号码格式不对", 2.0);
      break;
    }
    default:
      break;
  }
}

bool PointOrderFillInCell::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

}  // namespace vorn

/*
 * Draws the receiving information from scratch for each record instead of updating labels in
 * place. setModel clears the content view, picks the background, then lets the presence of
 * BuyerTel decide between the role's data and the prompt. The role's lines follow the record's
 * inputDict, which names the fields asked for, while their values come from the record itself.
 */
#include "order/place/cells/OrderFillCustomCell.h"

#include "order/place/records/OrderConfigModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

ui::Color darkGrey() { return ui::Color::rgb255(74, 74, 74); }

}  // namespace

OrderFillCustomCell::OrderFillCustomCell(const std::string& reuseIdentifier) : OrderFillBaseCell(reuseIdentifier) {}

void OrderFillCustomCell::setModel(const std::shared_ptr<OrderConfigModel>& record) {
  OrderFillBaseCell::setModel(record);
  // The list is held in a local copy, so removing views does not disturb the loop. Without the
  // clearing, a reused cell would stack new labels over old ones.
  const auto drawn = contentView()->subviews();
  for (const auto& view : drawn) view->removeFromSuperview();
  // The highlight needs an accessory view as well as the selected flag, so the accessory has to be
  // set before the record.
  const bool chosen = record && record->isSeleted.boolValue() && accessoryView() != nullptr;
  setBackgroundColor(chosen ? ui::Color::rgb255(255, 245, 238) : ui::Color::whiteColor());
  if (record && !record->BuyerTel.isNilOrNull()) {
    configAddressCellWithModel(record);
  } else {
    configDefaultCell();
  }
}

void OrderFillCustomCell::configDefaultCell() {
  auto label = std::make_shared<ui::Label>(ui::Rect(15, 14, 100, 20));
  label->setName("promptLabel");
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setTextColor(darkGrey());
  label->setText("填写收货信息");
  contentView()->addSubview(label);
}

void OrderFillCustomCell::configAddressCellWithModel(const std::shared_ptr<OrderConfigModel>& record) {
  const double width = ui::screenWidth();
  auto contact = std::make_shared<ui::Label>(ui::Rect(15, 14, width - 40, 20));
  contact->setName("contactLabel");
  contact->setFixedSize(true);
  contact->setTextColor(ui::Color::rgb255(154, 154, 154));
  contact->setFont(ui::Font::systemFontOfSize(14));
  contact->setText("手机:" + record->BuyerTel.stringValue() + "  QQ:" + record->BuyerQQ.stringValue());
  contentView()->addSubview(contact);
  const platform::Value& asked = record->inputDict;
  // With exactly two entries asked for, the contact line stands alone at its first position, 14
  // points down.
  if (asked.isObject() && asked.count() == 2) return;
  const std::pair<const char*, const char*> lines[] = {
      {"ReceivingRole", "角色："}, {"RoleGrade", "等级："},  {"GameAccount", "帐号："},        {"BattleNetId", "战网通行证："},
      {"RoleId", "角色ID："},      {"RoleReputation", "角色声望："}, {"BattleNickName", "战网昵称："}};
  // Lines start at 9 and step by 25, in the table's order. Two asked fields sit at 9 and 34, and
  // the contact line then moves to 64. With none of them asked, it ends up at 14.
  double y = 9;
  bool first = true;
  for (const auto& [key, caption] : lines) {
    if (asked[key].isNil()) continue;
    // The key serves twice: it looks up the field in inputDict and names the record's property, so
    // both must spell it alike.
    const std::string value = record->valueForKey(key).stringValue();
    auto label = labelWithRect(ui::Rect(15, y, first ? width - 65 : width - 40, 20), caption + value);
    label->setName(std::string("line") + key);
    contentView()->addSubview(label);
    first = false;
    y += 25;
  }
  contact->setFrame(ui::Rect(15, y + 5, width - 30, 20));
}

std::shared_ptr<ui::Label> OrderFillCustomCell::labelWithRect(const ui::Rect& rect, const std::string& message) {
  auto label = std::make_shared<ui::Label>(rect);
  label->setFixedSize(true);  // one 20-point line a role field, however long its text
  label->setTextColor(darkGrey());
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setNumberOfLines(0);
  label->setText(message);
  return label;
}

}  // namespace vorn

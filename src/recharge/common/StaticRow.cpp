#include "recharge/common/StaticRow.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

StaticRow StaticRow::make(const std::string& title, const std::string& valueName, double height, bool disclosure) {
  const double width = ui::screenWidth();
  StaticRow row;
  row.cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, valueName + "Cell");
  row.cell->setFrame(ui::Rect(0, 0, width, height));
  if (disclosure) row.cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  auto titleLabel = std::make_shared<ui::Label>(ui::Rect(15, (height - 20) / 2, 90, 20));
  titleLabel->setText(title);
  titleLabel->setFont(ui::Font::systemFontOfSize(15));
  titleLabel->setTextColor(ui::Color::rgb255(106, 106, 106));
  row.cell->contentView()->addSubview(titleLabel);
  row.value = std::make_shared<ui::Label>(ui::Rect(110, (height - 20) / 2, width - 145, 20));
  row.value->setName(valueName);
  row.value->setText("未选择");
  row.value->setFont(ui::Font::systemFontOfSize(15));
  row.value->setTextAlignment(ui::TextAlignment::Right);
  row.value->setTextColor(ui::Color::rgb255(154, 154, 154));
  row.cell->contentView()->addSubview(row.value);
  return row;
}

ui::TableViewController::StaticSection StaticRow::section(std::vector<std::shared_ptr<ui::TableViewCell>> cells) {
  ui::TableViewController::StaticSection section;
  section.cells = std::move(cells);
  return section;
}

}  // namespace vorn

#include "recharge/common/StaticRow.h"

#include <algorithm>

#include "foundation/widgets/BaseButton.h"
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
  // A value too long for the room beside the title (an offer's name on a narrow phone) goes on
  // in a second line of the row rather than being cut.
  row.value = std::make_shared<ui::Label>(ui::Rect(110, 4, width - 145, height - 8));
  row.value->setNumberOfLines(0);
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

RechargeFooter RechargeFooter::make(const std::string& priceName, const std::string& buttonName,
                                   const std::string& buttonTitle, const std::string& caption) {
  const double width = ui::screenWidth();
  RechargeFooter footer;
  footer.view = std::make_shared<ui::View>(ui::Rect(0, 0, width, priceName.empty() ? 80 : 130));
  footer.view->setName(buttonName + "Footer");
  double top = 20;
  if (!priceName.empty()) {
    double left = 15;
    if (!caption.empty()) {
      auto title = std::make_shared<ui::Label>(ui::Rect(15, 15, 80, 30));
      title->setText(caption);
      // The caption is as wide as its text (80 at the least), and the price follows it.
      title->setFrame(ui::Rect(15, 15, std::max(80.0, title->sizeThatFits({}).width), 30));
      footer.view->addSubview(title);
      left = title->frame().maxX();
    }
    footer.price = std::make_shared<ui::Label>(ui::Rect(left, 15, width - left - 15, 30));
    footer.price->setName(priceName);
    footer.price->setTextColor(ui::Color::rgb255(255, 102, 0));
    footer.view->addSubview(footer.price);
    top = 60;
  }
  footer.button = std::make_shared<BaseButton>(ui::Rect(15, top, width - 30, 44));
  footer.button->setName(buttonName);
  footer.button->setTitle(buttonTitle);
  footer.button->awakeFromNib();
  footer.view->addSubview(footer.button);
  return footer;
}

}  // namespace vorn

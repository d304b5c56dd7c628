/*
 * Builds the fixed rows and the foot of the recharge pages' tables in code, laid out from the
 * screen's width. A page keeps the labels and the button it gets back and writes its values into
 * them. Row heights are not stored: heightOf asks the row's cell, which measures the text its
 * value label holds at that moment, so a page has to reload its table after changing a value.
 */
#include "recharge/common/StaticRow.h"

#include <algorithm>
#include <cmath>

#include "foundation/widgets/BaseButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

// The value's margin above and below it in its row.
constexpr double kStaticValueMargin = 4;

}  // namespace

StaticRowCell::StaticRowCell(const std::string& reuseIdentifier, double height)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), height_(height) {}

double StaticRowCell::rowHeight() const {
  auto shown = value.lock();
  if (!shown || shown->isHidden()) return height_;
  const double lines = shown->sizeThatFits({shown->bounds().width(), 0}).height;
  return std::max(height_, std::ceil(lines + 2 * kStaticValueMargin));
}

StaticRow StaticRow::make(const std::string& title, const std::string& valueName, double height, bool disclosure) {
  const double width = ui::screenWidth();
  StaticRow row;
  row.cell = std::make_shared<StaticRowCell>(valueName + "Cell", height);
  row.cell->setFrame(ui::Rect(0, 0, width, height));
  if (disclosure) row.cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  // Centred in the row's starting height: a 48-point row puts the 20-point title at 14.
  auto titleLabel = std::make_shared<ui::Label>(ui::Rect(15, (height - 20) / 2, 90, 20));
  titleLabel->setText(title);
  titleLabel->setFont(ui::Font::systemFontOfSize(15));
  titleLabel->setTextColor(ui::Color::rgb255(106, 106, 106));
  row.cell->contentView()->addSubview(titleLabel);
  // A value too long for the room beside the title (an offer's name on a narrow phone) goes on
  // in the lines below rather than being cut: the label grows down with its text, and the row
  // with it (rowHeight).
  row.value = std::make_shared<ui::Label>(
      ui::Rect(110, kStaticValueMargin, width - 145, height - 2 * kStaticValueMargin));
  // Zero lifts the limit on lines; with a fixed number the measured height would stop there and
  // the row would not grow.
  row.value->setNumberOfLines(0);
  row.value->setName(valueName);
  row.value->setText("未选择");
  row.value->setFont(ui::Font::systemFontOfSize(15));
  row.value->setTextAlignment(ui::TextAlignment::Right);
  row.value->setTextColor(ui::Color::rgb255(154, 154, 154));
  row.cell->contentView()->addSubview(row.value);
  // Without this link rowHeight finds no label and the row keeps its starting height however long
  // the value is.
  row.cell->value = row.value;
  return row;
}

double StaticRow::heightOf(const std::shared_ptr<ui::TableViewCell>& cell) {
  if (auto row = std::dynamic_pointer_cast<StaticRowCell>(cell)) return row->rowHeight();
  return cell ? cell->bounds().height() : ui::kTableViewAutomaticDimension;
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
  // With a price the line ends at 45 and the button runs from 60 to 104 of 130; without one the
  // button runs from 20 to 64 of 80.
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
  // The button is made in code, so no nib loading calls this for it.
  footer.button->awakeFromNib();
  footer.view->addSubview(footer.button);
  return footer;
}

}  // namespace vorn

/*
 * Builds the shared widgets' view trees in code and files each builder with the nib registry under
 * a name. Registration hands over functions, not views, so each run of a builder makes a fresh
 * tree. A builder returns its single top-level view in a vector, with the children attached and
 * the outlets set.
 */
#include "foundation/widgets/WidgetNibs.h"

#include "foundation/widgets/CommodityListAccountIdCell.h"
#include "foundation/widgets/CommodityListEquipmentCell.h"
#include "foundation/widgets/CommodityListMoneyCell.h"
#include "foundation/widgets/LoadFailedView.h"
#include "foundation/widgets/PickerView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

namespace vorn {

namespace {

std::vector<std::shared_ptr<ui::View>> makePickerView(const std::shared_ptr<void>&) {
  auto panel = std::make_shared<PickerView>(ui::Rect{0, 0, 320, 260});
  panel->setBackgroundColor(ui::Color::whiteColor());

  auto cancel = std::make_shared<ui::Button>();
  cancel->setName("cancelBtn");
  cancel->setTitle("取消");
  cancel->setTitleColor(ui::Color::rgb255(106, 106, 106));
  // The target is a raw pointer to the panel, which holds this button as a subview; a button kept
  // past the panel's life must not be pressed.
  cancel->addTarget(panel.get(), &PickerView::cancelClick, ui::ControlEvent::TouchUpInside);

  auto confirm = std::make_shared<ui::Button>();
  confirm->setName("successBtn");
  confirm->setTitle("确定");
  confirm->setTitleColor(ui::Color::rgb255(255, 102, 0));
  confirm->addTarget(panel.get(), &PickerView::successClick, ui::ControlEvent::TouchUpInside);

  auto wheel = std::make_shared<ui::PickerView>();
  wheel->setName("pickerView");

  panel->addSubview(wheel);
  panel->addSubview(cancel);
  panel->addSubview(confirm);
  // The outlets are filled before the layout pass, so layout code in the panel can reach the wheel
  // and both buttons, which were made without frames.
  panel->pickerView = wheel;
  panel->cancelBtn = cancel;
  panel->successBtn = confirm;
  panel->layoutIfNeeded();
  return {panel};
}

std::vector<std::shared_ptr<ui::View>> makeLoadFailedView(const std::shared_ptr<void>&) {
  auto cover = std::make_shared<LoadFailedView>(ui::Rect{0, 0, 320, 568});
  cover->setBackgroundColor(ui::Color::whiteColor());

  auto picture = std::make_shared<ui::ImageView>(ui::Image::imageNamed("load_failed"));
  picture->setFrame({110, 150, 100, 100});
  picture->setName("failedImage");

  auto title = std::make_shared<ui::Label>(ui::Rect{20, 260, 280, 40});
  title->setName("statusTitle");
  title->setTextAlignment(ui::TextAlignment::Center);
  // Zero lifts the limit on lines, so a long status text can wrap within the 280-point width.
  title->setNumberOfLines(0);
  title->setFont(ui::Font::systemFontOfSize(15));
  title->setTextColor(ui::Color::rgb255(106, 106, 106));

  cover->addSubview(picture);
  cover->addSubview(title);
  cover->statusTitle = title;
  return {cover};
}

// An offer row's nib: the cell of that class with its outlets, reused under its class name.
template <class Cell>
void registerOfferRow() {
  // The class name serves as nib name and reuse identifier alike, so the two can't drift apart.
  // Cell must offer kClassName, a constructor taking style and identifier, and makeOutlets().
  ui::Nib::registerNib(Cell::kClassName, [](const std::shared_ptr<void>&) {
    auto cell = std::make_shared<Cell>(ui::TableViewCellStyle::Default, Cell::kClassName);
    cell->makeOutlets();
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

}  // namespace

void registerWidgetNibs() {
  ui::Nib::registerNib("PickerView", makePickerView);
  ui::Nib::registerNib("LoadFailedView", makeLoadFailedView);
  registerOfferRow<CommodityListAccountIdCell>();
  registerOfferRow<CommodityListMoneyCell>();
  registerOfferRow<CommodityListEquipmentCell>();
}

}  // namespace vorn

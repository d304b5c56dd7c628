#include "storefront/CommodityListCellConfig.h"

#include "foundation/HandleHelp.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "storefront/CommodityListBaseCell.h"

namespace vorn {

namespace {
// The title label of an offer row: the screen's width less these margins, system font 15.
constexpr double kProductTitleMargins = 16 + 117;
constexpr double kProductTitleFontSize = 15;
constexpr double kProductOneLine = 20;
}  // namespace

const std::string CommodityListCellConfig::kAccountCell = "CommodityListAccountIdCell";
const std::string CommodityListCellConfig::kEquipmentCell = "CommodityListEquipmentCell";
const std::string CommodityListCellConfig::kMoneyCell = "CommodityListMoneyCell";

bool CommodityListCellConfig::measureTitle(DataSearchModel& model) {
  const double width = ui::screenWidth() - kProductTitleMargins;
  const auto title = model.Name.stringView();
  const double height = title ? HandleHelp::textHeightFromString(*title, width, kProductTitleFontSize)
                              : HandleHelp::textHeightFromString(model.Name.stringValue(), width, kProductTitleFontSize);
  const bool longTitle = height > kProductOneLine;
  model.equipmentTitleH = longTitle ? 42 : 22;
  return longTitle;
}

std::shared_ptr<CommodityListCellConfig> CommodityListCellConfig::cellConfigWithClassName(
    const std::string& className, std::shared_ptr<DataSearchModel> model, double heightOfCell) {
  auto config = std::make_shared<CommodityListCellConfig>();
  config->classNameOfCell = className;
  config->model = std::move(model);
  config->heightOfCell = heightOfCell;
  return config;
}

std::shared_ptr<ui::TableViewCell> CommodityListCellConfig::tableView(ui::TableView& tableView,
                                                                      bool cellForRowAtIsNib) const {
  auto cell = tableView.dequeueReusableCellWithIdentifier(classNameOfCell);
  if (!cell) {
    if (cellForRowAtIsNib) {
      auto views = ui::Nib::loadNibNamed(classNameOfCell, nullptr);
      if (!views.empty()) cell = std::dynamic_pointer_cast<ui::TableViewCell>(views.back());
    } else {
      cell = CommodityListBaseCell::cellOfClassNamed(classNameOfCell);
    }
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, classNameOfCell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  if (auto row = std::dynamic_pointer_cast<CommodityListBaseCell>(cell)) row->setModel(model);
  return cell;
}

}  // namespace vorn

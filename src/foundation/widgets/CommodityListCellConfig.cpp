/*
 * Describes offer rows and turns each description into a filled cell. An offer held as a piece of
 * a reply is read on the first get(), and copies, comparisons and cell filling all go through
 * get(), so each of them can trigger that read. Titles can be measured before that, from the raw
 * values, and the measured height is handed to the offer when it is read. tableView then reuses or
 * makes a cell and passes it the offer.
 */
#include "foundation/widgets/CommodityListCellConfig.h"

#include "foundation/HandleHelp.h"
#include "platform/core/Log.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "foundation/widgets/CommodityListBaseCell.h"
#include "foundation/widgets/CommodityListEquipmentCell.h"

namespace vorn {

namespace {
// The title label of an offer row, as the row lays it out.
constexpr double kProductTitleMargins = CommodityListBaseCell::kTitleMargins;
constexpr double kProductTitleFontSize = CommodityListBaseCell::kTitleFontSize;
constexpr double kProductOneLine = 20;
}  // namespace

const std::string CommodityListCellConfig::kAccountCell = "CommodityListAccountIdCell";
const std::string CommodityListCellConfig::kEquipmentCell = "CommodityListEquipmentCell";
const std::string CommodityListCellConfig::kMoneyCell = "CommodityListMoneyCell";

// Reads the other side's offer if it is still pending, so both share one object. This side's own
// pending element and reader are dropped, or the next get() would overwrite the offer just
// assigned.
CommodityListOffer& CommodityListOffer::operator=(const CommodityListOffer& other) {
  if (this != &other) {
    model_ = other.get();
    element_ = platform::Value();
    reader_ = nullptr;
  }
  return *this;
}

const std::shared_ptr<DataSearchModel>& CommodityListOffer::get() const {
  // A set reader means the offer is still unread. Clearing it makes later calls return the same
  // object, and clearing the element lets go of the reply part. The title height is set after the
  // reader has run, so the measured value wins.
  if (reader_) {
    auto model = std::make_shared<DataSearchModel>();
    reader_(*model, element_);
    model->equipmentTitleH = titleHeight_;
    model_ = std::move(model);
    reader_ = nullptr;
    element_ = platform::Value();
  }
  return model_;
}

bool CommodityListCellConfig::isLongTitle(const platform::Value& title, const platform::Value& imageFlag) {
  // The sign takes the start of the first line: a title fits one line when it fits what is left.
  const double sign =
      CommodityListEquipmentCell::showsPictureSign(imageFlag) ? CommodityListEquipmentCell::pictureSignWidth() : 0;
  // On a screen 375 wide, a title without the sign gets 375 - 133 = 242 points.
  const double width = ui::screenWidth() - kProductTitleMargins - sign;
  // A text is measured in place; another kind of value is first converted to a string.
  const auto text = title.stringView();
  const double height = text ? HandleHelp::textHeightFromString(*text, width, kProductTitleFontSize)
                             : HandleHelp::textHeightFromString(title.stringValue(), width, kProductTitleFontSize);
  return height > kProductOneLine;
}

// The 42 or 22 stored here later becomes the height of the title area in the equipment row's
// setModel.
bool CommodityListCellConfig::measureTitle(DataSearchModel& model) {
  const bool longTitle = isLongTitle(model.Name, model.ImgIco);
  model.equipmentTitleH = longTitle ? kLongTitleHeight : kShortTitleHeight;
  return longTitle;
}

std::shared_ptr<CommodityListCellConfig> CommodityListCellConfig::cellConfigWithClassName(
    const std::string& className, CommodityListOffer model, double heightOfCell) {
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
      std::string error;
      auto views = ui::Nib::loadNibNamed(classNameOfCell, nullptr, &error);
      if (!views.empty()) cell = std::dynamic_pointer_cast<ui::TableViewCell>(views.back());
      // A row whose nib nobody registered would show an empty row: a fault of the registrations.
      else platform::logError("offer row: " + error);
    } else {
      cell = CommodityListBaseCell::cellOfClassNamed(classNameOfCell);
    }
    // The table gets a cell even when the nib gave none or the class name is unknown.
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, classNameOfCell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  // Runs for reused and new cells alike, and reads a pending offer here. A plain cell fails the
  // cast and stays unfilled.
  if (auto row = std::dynamic_pointer_cast<CommodityListBaseCell>(cell)) row->setModel(model);
  return cell;
}

}  // namespace vorn

/*
 * Lays out three kinds of row by hand, choosing by cellType. Each setModel call empties the
 * content view, builds fresh labels or tags and leaves the resulting height in cellSignHeight,
 * which sizeThatFits then returns. The cell type must therefore be set before the model, and the
 * model before the height is asked for.
 */
#include "storefront/detail/CommodityDetailSignsCell.h"

#include <cmath>
#include <vector>

#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "storefront/detail/SignView.h"

namespace vorn {

namespace {


const ui::Color kTextGrey = ui::Color::rgb255(74, 74, 74);

// "名称：值单位"; an attribute without a value shows none.
std::string attributeText(const DataAccountPropertyModel& property) {
  return property.Name.value_or("") + "：" + (property.Value ? platform::numberDescription(*property.Value) : "") +
         property.UnitName.value_or("");
}

}  // namespace

CommodityDetailSignsCell::CommodityDetailSignsCell(const std::string& reuseIdentifier)
    : CommodityDetailBaseCell(reuseIdentifier) {}

std::shared_ptr<ui::Label> CommodityDetailSignsCell::accountPropertyLabelWithFrame(const ui::Rect& frame,
                                                                                   const std::string& text) {
  auto label = std::make_shared<ui::Label>(frame);
  // The frame has been computed by the caller, and cellSignHeight counts on it staying as given.
  label->setFixedSize(true);  // the row's own layout
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setTextColor(kTextGrey);
  label->setNumberOfLines(0);
  label->setText(text);
  return label;
}

void CommodityDetailSignsCell::setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) {
  CommodityDetailBaseCell::setModel(offer);
  // Nothing is kept between models, since the number of tags or labels differs from offer to
  // offer. Without this a reused cell would draw the new ones over the old.
  auto content = contentView();
  while (!content->subviews().empty()) content->subviews().back()->removeFromSuperview();
  // Stays 0 for a null offer or a cell type that has no layout here.
  cellSignHeight = 0;
  if (!offer) return;
  switch (cellType) {
    case 107: layoutSigns(*offer); break;
    case 110: layoutAccountSummary(*offer); break;
    case 113: layoutDescription(*offer); break;
    default: break;
  }
}

void CommodityDetailSignsCell::layoutSigns(const DataCommodityDetailModel& offer) {
  const std::size_t count = offer.Signs.size();
  // The 45 points are a left margin of 15, two gaps of 10 and 10 at the right. On a 375-point
  // screen each tag is 110 wide, at 15, 135 and 255.
  const double width = (ui::screenWidth() - 45) / 3;
  const double top = count < 4 ? 10 : 5;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& sign = offer.Signs[i];
    auto tag = std::make_shared<SignView>(
        ui::Rect{15 + (width + 10) * static_cast<double>(i % 3), top + 30 * static_cast<double>(i / 3), width, 20},
        sign ? sign->Key.value_or("") : "");
    tag->setName("sign" + std::to_string(i));
    contentView()->addSubview(tag);
  }
  // Adding 2 before the division rounds up to whole lines: four signs make (4 + 2) / 3 = 2 lines
  // and a height of 60. Up to three signs, or none, give 40.
  cellSignHeight = count <= 3 ? 40 : 30 * static_cast<double>((count + 2) / 3);
}

void CommodityDetailSignsCell::layoutAccountSummary(const DataCommodityDetailModel& offer) {
  const double width = ui::screenWidth();
  const std::string path = OperationHelp::getGameInfo(offer.GameName.value_or(""), offer.AreaName.value_or(""),
                                                      offer.ServerName.value_or(""), offer.GameRaceName.value_or(""),
                                                      "/");
  // The path can wrap, so its height is measured first; the attributes below are placed from it.
  const double pathHeight = HandleHelp::textHeightFromString(path, width - 30, 14);
  auto pathLabel = accountPropertyLabelWithFrame(ui::Rect{15, 10, width - 30, pathHeight}, path);
  pathLabel->setName("gamePath");
  contentView()->addSubview(pathLabel);

  std::vector<std::string> shortTexts, longTexts;
  for (const auto& property : offer.Propertys) {
    if (!property) continue;
    std::string text = attributeText(*property);
    (platform::text::length(text) < 11 ? shortTexts : longTexts).push_back(std::move(text));
  }
  // Margins of 15 and a gap of 5 make the 35: at 375 points the columns are 170 wide and start at
  // 15 and 190.
  const double column = (width - 35) / 2;
  for (std::size_t j = 0; j < shortTexts.size(); ++j) {
    auto label = accountPropertyLabelWithFrame(
        ui::Rect{15 + (column + 5) * static_cast<double>(j % 2), pathHeight + 22 + 25 * static_cast<double>(j / 2),
                 column, 17},
        shortTexts[j]);
    label->setName("property" + std::to_string(j));
    contentView()->addSubview(label);
  }
  // Long attributes start under the last short line, with an odd short one taking a line of its
  // own. With a path 17 high and three short texts, y is 17 + 22 + 25 * 2 = 89.
  double y = pathHeight + 22 + 25 * static_cast<double>((shortTexts.size() + 1) / 2);
  for (std::size_t k = 0; k < longTexts.size(); ++k) {
    const double height = HandleHelp::textHeightFromString(longTexts[k], width - 30, 14);
    auto label = accountPropertyLabelWithFrame(ui::Rect{15, y, width - 30, height}, longTexts[k]);
    label->setName("longProperty" + std::to_string(k));
    contentView()->addSubview(label);
    y += height + 8;
  }
  cellSignHeight = y;
}

void CommodityDetailSignsCell::layoutDescription(const DataCommodityDetailModel& offer) {
  auto label = std::make_shared<ui::Label>(ui::Rect{15, 13, ui::screenWidth() - 30, 21});
  label->setName("sellerDescribe");
  label->setFixedSize(true);  // one line; the accessory view shows it whole
  label->setTextColor(kTextGrey);
  label->setFont(ui::Font::systemFontOfSize(15));
  label->setNumberOfLines(1);
  label->setText(offer.Content.value_or(""));
  contentView()->addSubview(label);
  cellSignHeight = 48;
}

ui::Size CommodityDetailSignsCell::sizeThatFits(ui::Size size) const { return {size.width, cellSignHeight}; }

}  // namespace vorn

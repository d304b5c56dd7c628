#include "storefront/CollectionListCell.h"

#include <algorithm>
#include <string>

#include "catalogue/records/DataGameListModel.h"
#include "foundation/OperationHelp.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "search/records/DataSearchModel.h"

namespace vorn {

namespace {

std::shared_ptr<ui::Label> addLabel(ui::View& parent, const char* name, const ui::Rect& frame, double fontSize,
                                    const ui::Color& color) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setName(name);
  label->setFont(ui::Font::systemFontOfSize(fontSize));
  label->setTextColor(color);
  parent.addSubview(label);
  return label;
}

constexpr double kTextLeft = 65;
constexpr double kTitleTop = 10;
constexpr double kTitleLine = 20;
constexpr double kInfoLine = 18;
constexpr double kPriceLine = 18;
constexpr double kGap = 4;
constexpr double kTitleFontSize = 15;
constexpr double kInfoFontSize = 12;

double textWidth() { return ui::screenWidth() - 80; }

// The height of a text that wraps at the row's text width, one line at least.
double wrappedHeight(const std::string& text, double fontSize, double oneLine) {
  const ui::Font font = ui::Font::systemFontOfSize(fontSize);
  return std::max(oneLine, oneLine - ui::TextMetrics::lineHeight(font) +
                               ui::TextMetrics::boundingSize(text, font, {textWidth(), 0}).height);
}

std::string listGameLine(const DataGameListModel& model) {
  return OperationHelp::getGameInfo("", model.areaName.stringValue(), model.serverName.stringValue(),
                                    model.campName.stringValue(), "/");
}

std::string detailGameLine(const DataSearchModel& model) {
  return OperationHelp::getGameInfo(model.GameName.stringValue(), model.AreaName.stringValue(),
                                    model.ServerName.stringValue(), "", "/");
}

double heightForTexts(double least, const std::string& title, const std::string& gameLine) {
  return least + wrappedHeight(title, kTitleFontSize, kTitleLine) - kTitleLine +
         wrappedHeight(gameLine, kInfoFontSize, kInfoLine) - kInfoLine;
}

}  // namespace

CollectionListCell::CollectionListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  const double width = ui::screenWidth();
  auto content = contentView();
  setFrame({0, 0, width, kOfferRowHeight});
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 12, 40, 40});
  icon->setName("basicTypeIcon");
  content->addSubview(icon);
  basicTypeIcon = icon;
  auto title = addLabel(*content, "titleLabel", {kTextLeft, kTitleTop, width - 80, kTitleLine}, kTitleFontSize,
                        ui::Color::rgb255(74, 74, 74));
  auto info = addLabel(*content, "gameInfoLabel", {kTextLeft, kTitleTop + kTitleLine + kGap, width - 80, kInfoLine},
                       kInfoFontSize, ui::Color::rgb255(154, 154, 154));
  for (const auto& label : {title, info}) {
    label->setFixedSize(true);  // the row places them by their texts
    label->setNumberOfLines(0);
  }
  titleLabel = title;
  gameInfoLabel = info;
  priceLabel = addLabel(*content, "priceLabel", {kTextLeft, 56, width - 80, kPriceLine}, 14, ui::Color::rgb255(255, 102, 0));
}

void CollectionListCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  auto title = titleLabel.lock();
  auto info = gameInfoLabel.lock();
  if (!title || !info) return;
  const double width = textWidth();
  const double titleHeight = wrappedHeight(title->text(), kTitleFontSize, kTitleLine);
  title->setFrame({kTextLeft, kTitleTop, width, titleHeight});
  const double infoTop = kTitleTop + titleHeight + kGap;
  const double infoHeight = wrappedHeight(info->text(), kInfoFontSize, kInfoLine);
  info->setFrame({kTextLeft, infoTop, width, infoHeight});
  if (auto price = priceLabel.lock()) price->setFrame({kTextLeft, infoTop + infoHeight + kGap, width, kPriceLine});
}

double CollectionListCell::heightForListModel(const DataGameListModel* model, double least) {
  return model ? heightForTexts(least, model->gameName.stringValue(), listGameLine(*model)) : least;
}

double CollectionListCell::heightForDetailModel(const DataSearchModel* model, double least) {
  return model ? heightForTexts(least, model->Name.stringValue(), detailGameLine(*model)) : least;
}

const char* CollectionListCell::iconNameOfBasicType(const platform::Value& basicType) {
  if (basicType.isNumber() || (basicType.isString() && !basicType.stringValue().empty())) {
    switch (basicType.intValue()) {
      case 0: return "BasicType_Equipment";
      case 1: return "BasicType_Money";
      case 2: return "BasicType_Account";
      default: break;
    }
  }
  return "BasicType_Other";
}

void CollectionListCell::setListModel(const std::shared_ptr<DataGameListModel>& model) {
  if (auto price = priceLabel.lock()) price->setHidden(true);
  auto icon = basicTypeIcon.lock();
  if (icon) icon->setHidden(false);
  if (!model) return;
  if (icon) icon->setImage(ui::Image::imageNamed(iconNameOfBasicType(model->basictype)));
  if (auto title = titleLabel.lock()) title->setText(model->gameName.stringValue());
  if (auto info = gameInfoLabel.lock()) info->setText(listGameLine(*model));
  setNeedsLayout();
}

void CollectionListCell::setDetailModel(const std::shared_ptr<DataSearchModel>& model) {
  auto price = priceLabel.lock();
  auto icon = basicTypeIcon.lock();
  if (price) price->setHidden(false);
  if (icon) icon->setHidden(false);
  if (!model) return;
  if (icon) icon->setImage(ui::Image::imageNamed(iconNameOfBasicType(model->BizofferBasicType)));
  if (auto title = titleLabel.lock()) title->setText(model->Name.stringValue());
  if (auto info = gameInfoLabel.lock()) info->setText(detailGameLine(*model));
  if (price) price->setText("￥" + model->Price.stringValue());
  setNeedsLayout();
}

std::shared_ptr<CollectionListCell> CollectionListCell::dequeueOrLoad(ui::TableView& tableView) {
  if (auto reused = std::dynamic_pointer_cast<CollectionListCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
    return reused;
  auto views = ui::Nib::loadNibNamed(kIdentifier, nullptr);
  auto cell = views.empty() ? nullptr : std::dynamic_pointer_cast<CollectionListCell>(views.back());
  return cell ? cell : std::make_shared<CollectionListCell>();
}

}  // namespace vorn

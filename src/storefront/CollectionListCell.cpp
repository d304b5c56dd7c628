#include "storefront/CollectionListCell.h"

#include "catalogue/records/DataGameListModel.h"
#include "foundation/OperationHelp.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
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

}  // namespace

CollectionListCell::CollectionListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  const double width = ui::screenWidth();
  auto content = contentView();
  setFrame({0, 0, width, kOfferRowHeight});
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{15, 12, 40, 40});
  icon->setName("basicTypeIcon");
  content->addSubview(icon);
  basicTypeIcon = icon;
  titleLabel = addLabel(*content, "titleLabel", {65, 10, width - 80, 20}, 15, ui::Color::rgb255(74, 74, 74));
  gameInfoLabel = addLabel(*content, "gameInfoLabel", {65, 34, width - 80, 18}, 12, ui::Color::rgb255(154, 154, 154));
  priceLabel = addLabel(*content, "priceLabel", {65, 56, width - 80, 18}, 14, ui::Color::rgb255(255, 102, 0));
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
  if (auto info = gameInfoLabel.lock())
    info->setText(OperationHelp::getGameInfo("", model->areaName.stringValue(), model->serverName.stringValue(),
                                             model->campName.stringValue(), "/"));
}

void CollectionListCell::setDetailModel(const std::shared_ptr<DataSearchModel>& model) {
  auto price = priceLabel.lock();
  auto icon = basicTypeIcon.lock();
  if (price) price->setHidden(false);
  if (icon) icon->setHidden(false);
  if (!model) return;
  if (icon) icon->setImage(ui::Image::imageNamed(iconNameOfBasicType(model->BizofferBasicType)));
  if (auto title = titleLabel.lock()) title->setText(model->Name.stringValue());
  if (auto info = gameInfoLabel.lock())
    info->setText(OperationHelp::getGameInfo(model->GameName.stringValue(), model->AreaName.stringValue(),
                                             model->ServerName.stringValue(), "", "/"));
  if (price) price->setText("￥" + model->Price.stringValue());
}

std::shared_ptr<CollectionListCell> CollectionListCell::dequeueOrLoad(ui::TableView& tableView) {
  if (auto reused = std::dynamic_pointer_cast<CollectionListCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
    return reused;
  auto views = ui::Nib::loadNibNamed(kIdentifier, nullptr);
  auto cell = views.empty() ? nullptr : std::dynamic_pointer_cast<CollectionListCell>(views.back());
  return cell ? cell : std::make_shared<CollectionListCell>();
}

}  // namespace vorn

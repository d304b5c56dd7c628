/*
 * Builds and fills the three kinds of offer row. For each kind, makeOutlets creates the labels
 * through shared helpers and keeps weak references to them, while the content view owns them.
 * setModel then stores the offer through the base class and writes its texts into whichever
 * outlets exist, so it also works on a row that has none. The equipment row differs in that its
 * title height comes from the offer, and layoutSubviews places the lines under the title from it.
 */
#include "foundation/OperationHelp.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "search/records/DataSearchModel.h"
#include "foundation/widgets/CommodityListAccountIdCell.h"
#include "foundation/widgets/CommodityListEquipmentCell.h"
#include "foundation/widgets/CommodityListMoneyCell.h"

namespace vorn {

namespace {

// The title takes the row's width less its left margin and the price column.
constexpr double kLeft = 8;
constexpr double kPriceColumn = CommodityListBaseCell::kPriceColumn;
constexpr double kTitleFontSize = CommodityListBaseCell::kTitleFontSize;

// With the left margin of 8, the title ends at the screen width less 125, which leaves 8 points
// before the price column at the width less 117.
double titleWidth() { return ui::screenWidth() - CommodityListBaseCell::kTitleMargins; }

const ui::Color& titleColour() {
  static const ui::Color colour = ui::Color::rgb255(74, 74, 74);
  return colour;
}

// The outlets are weak, so adding the label to the content view is what keeps it alive after the
// caller's pointer goes.
std::shared_ptr<ui::Label> addLabel(ui::TableViewCell& cell, const char* name, const ui::Rect& frame, double fontSize,
                                    const ui::Color& colour) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setName(name);
  label->setFont(ui::Font::systemFontOfSize(fontSize));
  label->setTextColor(colour);
  cell.contentView()->addSubview(label);
  return label;
}

std::shared_ptr<ui::Label> addTitle(ui::TableViewCell& cell) {
  auto title = addLabel(cell, "titleLabel", {kLeft, 8, titleWidth(), 40}, kTitleFontSize, titleColour());
  title->setNumberOfLines(2);
  return title;
}

std::shared_ptr<ui::Label> addPrice(ui::TableViewCell& cell) {
  // The label is 117 - 8 = 109 wide, so the right-aligned price ends 8 points from the screen's
  // edge, matching the left margin.
  auto price = addLabel(cell, "priceLabel", {ui::screenWidth() - kPriceColumn, 8, kPriceColumn - kLeft, 20}, 16,
                        ui::Color::rgb255(255, 102, 0));
  price->setTextAlignment(ui::TextAlignment::Right);
  return price;
}

const ui::Color& lineColour() {
  static const ui::Color colour = ui::Color::rgb255(154, 154, 154);
  return colour;
}

std::string text(const platform::Value& value) { return value.stringValue(); }

// The area line of gold and equipment rows: the game's name has a label of its own.
std::string areaLine(const DataSearchModel& offer) {
  return OperationHelp::getGameInfo("", text(offer.AreaName), text(offer.ServerName), text(offer.RaceName), "/");
}

// An outlet that was never made, or whose label is gone, is skipped.
void setText(const std::weak_ptr<ui::Label>& outlet, const std::string& value) {
  if (auto label = outlet.lock()) label->setText(value);
}

}  // namespace

// ---- account row

void CommodityListAccountIdCell::makeOutlets() {
  titleLabel = addTitle(*this);
  priceLabel = addPrice(*this);
  gameInfoLabel = addLabel(*this, "gameInfoLabel", {kLeft, 52, ui::screenWidth() - 2 * kLeft, 16}, 12, lineColour());
  auto image = addLabel(*this, "imagePromptLabel", {kLeft, 74, 40, 16}, 11, ui::Color::rgb255(25, 144, 255));
  image->setText("有图");
  image->setTextAlignment(ui::TextAlignment::Center);
  imagePromptLabel = image;
  // The picture prompt spans 8 to 48 and this one starts at 8 + 46 = 54. The position is fixed, so
  // it does not move left when the picture prompt is hidden.
  auto account = addLabel(*this, "accountPromptLabel", {kLeft + 46, 74, 64, 16}, 11, ui::Color::rgb255(38, 212, 145));
  account->setText("找回包赔");
  account->setTextAlignment(ui::TextAlignment::Center);
  accountPromptLabel = account;
}

// The outlets must be in place before this runs, because a prompt that is missing gets no border.
// Each border repeats the colour of its prompt's text.
void CommodityListAccountIdCell::awakeFromNib() {
  CommodityListBaseCell::awakeFromNib();
  if (auto image = imagePromptLabel.lock()) {
    image->setBorderWidth(1);
    image->setBorderColor(ui::Color::rgb255(25, 144, 255));
  }
  if (auto account = accountPromptLabel.lock()) {
    account->setBorderWidth(1);
    account->setBorderColor(ui::Color::rgb255(38, 212, 145));
  }
}

void CommodityListAccountIdCell::setModel(const std::shared_ptr<DataSearchModel>& offer) {
  CommodityListBaseCell::setModel(offer);
  // The base has already stored the null by now; the labels are left untouched.
  if (!offer) return;
  setText(priceLabel, priceText(*offer));
  setText(titleLabel, text(offer->Name));
  setText(gameInfoLabel, OperationHelp::getGameInfo(text(offer->GameName), text(offer->AreaName),
                                                    text(offer->ServerName), text(offer->RaceName), "/"));
  // Both prompts are set to hidden or shown on every fill, so a reused row does not carry over the
  // previous offer's prompts.
  if (auto account = accountPromptLabel.lock()) account->setHidden(offer->RetrieveIco.intValue() != 10);
  if (auto image = imagePromptLabel.lock()) image->setHidden(offer->ImgIco.intValue() != 1);
}

// ---- gold row

void CommodityListMoneyCell::makeOutlets() {
  titleLabel = addTitle(*this);
  priceLabel = addPrice(*this);
  // Sits 2 points under the price, which ends at 8 + 20 = 28.
  auto single = addLabel(*this, "singlePriceLabel", {ui::screenWidth() - kPriceColumn, 30, kPriceColumn - kLeft, 16}, 12,
                         lineColour());
  single->setTextAlignment(ui::TextAlignment::Right);
  singlePriceLabel = single;
  gameNameLabel = addLabel(*this, "gameNameLabel", {kLeft, 52, ui::screenWidth() - 2 * kLeft, 16}, 12, lineColour());
  gameInfoLabel = addLabel(*this, "gameInfoLabel", {kLeft, 70, ui::screenWidth() - 2 * kLeft, 16}, 12, lineColour());
}

void CommodityListMoneyCell::setModel(const std::shared_ptr<DataSearchModel>& offer) {
  CommodityListBaseCell::setModel(offer);
  if (!offer) return;
  // A reused row must not keep the previous offer's unit price.
  const std::string describe = text(offer->PriceDescribe);
  // A description that has text but reads as the number zero counts as saying nothing, so the
  // unit-price line is blanked for it as well.
  const bool telling = !describe.empty() && offer->PriceDescribe.doubleValue() != 0;
  setText(singlePriceLabel, telling ? describe : std::string());
  setText(gameNameLabel, text(offer->GameName));
  setText(gameInfoLabel, areaLine(*offer));
  setText(priceLabel, priceText(*offer));
  setText(titleLabel, text(offer->Name));
}

// ---- equipment row

bool CommodityListEquipmentCell::showsPictureSign(const platform::Value& imageFlag) { return imageFlag.intValue() == 1; }

// Goes through the flag test, so drawing an offer and measuring a title that is not yet read agree
// on whether the sign is there.
bool CommodityListEquipmentCell::showsPictureSign(const DataSearchModel& offer) { return showsPictureSign(offer.ImgIco); }

// Title measuring subtracts this width, so it has to match what setModel puts before the name: a
// 15-point picture and one space in the title font. If they differ, a title measured as one line
// may need two.
double CommodityListEquipmentCell::pictureSignWidth() {
  return kPictureSignSide + ui::TextMetrics::advance(U' ', kTitleFontSize);
}

void CommodityListEquipmentCell::makeOutlets() {
  auto title = std::make_shared<ui::AttributedLabel>(ui::Rect{kLeft, 8, titleWidth(), titleLabelLayoutH});
  title->setName("titleView");
  contentView()->addSubview(title);
  titleView = title;
  priceLabel = addPrice(*this);
  // The zero tops of these two labels are provisional; the layout requested below moves them under
  // the title.
  gameNameLabel = addLabel(*this, "gameNameLabel", {kLeft, 0, ui::screenWidth() - 2 * kLeft, 16}, 12, lineColour());
  gameInfoLabel = addLabel(*this, "gameInfoLabel", {kLeft, 0, ui::screenWidth() - 2 * kLeft, 16}, 12, lineColour());
  setNeedsLayout();
}

void CommodityListEquipmentCell::layoutSubviews() {
  CommodityListBaseCell::layoutSubviews();
  if (auto title = titleView.lock()) title->setFrame({kLeft, 8, titleWidth(), titleLabelLayoutH});
  // A title height of 22 puts the name line at 8 + 22 + 6 = 36 and the area line at 54, ending at
  // 70 in a row 81 high. A height of 42 moves both down by 20, to 56 and 74, which the row height
  // of 101 allows for.
  const double below = 8 + titleLabelLayoutH + 6;
  if (auto name = gameNameLabel.lock()) name->setFrame({kLeft, below, ui::screenWidth() - 2 * kLeft, 16});
  if (auto info = gameInfoLabel.lock()) info->setFrame({kLeft, below + 18, ui::screenWidth() - 2 * kLeft, 16});
}

void CommodityListEquipmentCell::setModel(const std::shared_ptr<DataSearchModel>& offer) {
  CommodityListBaseCell::setModel(offer);
  if (!offer) return;
  if (offer->equipmentTitleH.isNumber()) {
    titleLabelLayoutH = offer->equipmentTitleH.doubleValue();
    // Setting the height moves nothing by itself; the layout pass resizes the title and shifts the
    // lines under it.
    setNeedsLayout();
  }
  setText(priceLabel, priceText(*offer));
  setText(gameNameLabel, text(offer->GameName));
  setText(gameInfoLabel, areaLine(*offer));
  auto title = titleView.lock();
  if (!title) return;
  title->setLineSpacing(5);
  title->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
  title->setTextColor(titleColour());
  // setText replaces the whole content: a reused row keeps nothing of the previous title.
  // The row was measured for the title's lines; one that needs more ends its last line in "…".
  title->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
  if (showsPictureSign(*offer)) {
    // The appends below add to what the label holds, so it is emptied first. The picture goes in
    // before the gap and the name, to stand at the start of the first line.
    title->setText("");
    title->appendImage(ui::Image::imageNamed("search_item"), {kPictureSignSide, kPictureSignSide}, {},
                       ui::AttributedLabelAlignment::Center);
    title->appendText(std::string(1, kPictureSignGap) + text(offer->Name));
  } else {
    title->setText(text(offer->Name));
  }
}

}  // namespace vorn

/*
 * Lays out the order form as lists of row descriptions, one list per section. Rows either copy
 * finished texts out of the record or carry the record itself for their cell to work on; the
 * copied texts stay as they were until the section is built again. A section's header view and
 * height travel on its first row, and tags tell apart rows that share a cell class. The last
 * method goes the other way, collecting the filled role fields into a dictionary.
 */
#include "order/place/records/OrderFillCoordinate.h"

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace vorn {

namespace {

constexpr double kPlainRowHeight = 48;
constexpr double kLineHeight = 25;
constexpr double kAddressSectionHeight = 32;
constexpr double kTitleSectionHeight = 30;
constexpr double kLoginSectionHeight = 44;

std::string yuan(Money price) { return "￥" + price.text(); }


ui::Color headerGrey() { return ui::Color::rgb255(154, 154, 154); }

std::shared_ptr<ui::View> headerView(double height) {
  auto view = std::make_shared<ui::View>(ui::Rect(0, 0, ui::screenWidth(), height));
  view->setBackgroundColor(ui::Color::clearColor());
  return view;
}

std::shared_ptr<ui::Label> headerLabel(const ui::Rect& frame, double fontSize, const std::string& text) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setFont(ui::Font::systemFontOfSize(fontSize));
  label->setTextColor(headerGrey());
  label->setText(text);
  return label;
}

}  // namespace

// The record must not be null, and its two cell heights must be set beforehand: they start at 0,
// and the title and game rows take them as they are.
OrderFillCoordinate::Section OrderFillCoordinate::baseCellConfigWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  Section section;
  auto title = OrderFillCellConfig::cellConfigWithClassName("OrderFillGoodsInfoCell", "商品名称",
                                                            model->commodityTitle.stringValue(), model->cellHeightOfTitle);
  title->sectionHeight = 0;
  section.push_back(title);
  section.push_back(OrderFillCellConfig::cellConfigWithClassName("OrderFillGoodsInfoCell", "游戏区服",
                                                                 model->gameInfo.stringValue(), model->cellHeightOfGameInfo));
  section.push_back(
      OrderFillCellConfig::cellConfigWithClassName("OrderFillGoodsInfoCell", "单价", yuan(model->singlePrice), kPlainRowHeight));
  // This row gets the record rather than a text, since the quantity is the buyer's to change.
  section.push_back(OrderFillCellConfig::cellConfigWithClassName("OrderFillQtyCell", model, kPlainRowHeight));
  if (model->isIndemnity) {
    auto insurance = OrderFillCellConfig::cellConfigWithClassName("OrderFillIndemnityCell", model, kPlainRowHeight);
    insurance->cellTag = kIndemnityTag;
    section.push_back(insurance);
  }
  return section;
}

OrderFillCoordinate::Section OrderFillCoordinate::idCellConfigWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  auto title = OrderFillCellConfig::cellConfigWithClassName("OrderFillGoodsInfoCell", "商品名称",
                                                            model->commodityTitle.stringValue(), model->cellHeightOfTitle);
  // All three rows use the same cell class; the tags tell them apart.
  title->cellTag = kAccountTitleTag;
  auto game = OrderFillCellConfig::cellConfigWithClassName("OrderFillGoodsInfoCell", "游戏区服",
                                                           model->gameInfo.stringValue(), model->cellHeightOfGameInfo);
  game->cellTag = kAccountGameTag;
  auto price =
      OrderFillCellConfig::cellConfigWithClassName("OrderFillGoodsInfoCell", "帐号价格", yuan(model->singlePrice), kPlainRowHeight);
  price->cellTag = kAccountPriceTag;
  return {title, game, price};
}

OrderFillCoordinate::Section OrderFillCoordinate::incrementConfigWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  Section section;
  if (model->isIndemnity) {
    auto insurance = OrderFillCellConfig::cellConfigWithClassName("OrderFillIndemnityCell", model, kPlainRowHeight);
    // The same tag marks the insurance row of baseCellConfigWithModel, so code that goes by the
    // tag treats both alike.
    insurance->cellTag = kIndemnityTag;
    insurance->sectionHeight = kTitleSectionHeight;
    insurance->sectionView = getSectionTitleViewWithTitle("增值服务");
    section.push_back(insurance);
  }
  for (std::size_t i = 0; i < model->IncrementConfigArray.size(); ++i) {
    auto service = OrderFillCellConfig::cellConfigWithClassName("OrderFillIndemnityCell", model, kPlainRowHeight);
    // The tag encodes the position in IncrementConfigArray: the third service (i = 2) gets
    // 20151107, and subtracting kFirstIncrementTag gives 2 again. Indexes up to 98 stay below
    // kIndemnityTag; index 99 would equal it.
    service->cellTag = kFirstIncrementTag + static_cast<std::int64_t>(i);
    section.push_back(service);
  }
  return section;
}

OrderFillCoordinate::Section OrderFillCoordinate::infomationConfigWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  // Both contact rows have the same class and record, so the tag is what tells the cell whether it
  // stands for the QQ number or the phone.
  auto qq = OrderFillCellConfig::cellConfigWithClassName("OrderFIllLableTextCell", model, kPlainRowHeight);
  qq->cellTag = kContactQQTag;
  qq->sectionHeight = kTitleSectionHeight;
  qq->sectionView = getSectionTitleViewWithTitle("联系方式");
  auto phone = OrderFillCellConfig::cellConfigWithClassName("OrderFIllLableTextCell", model, kPlainRowHeight);
  phone->cellTag = kContactPhoneTag;
  return {qq, phone};
}

OrderFillCoordinate::Section OrderFillCoordinate::loginCellConfigWithModel(const std::shared_ptr<OrderConfigModel>& model,
                                                                          std::function<void()> loginAction) {
  // The two login rows need no tags because each has a cell class of its own.
  auto mobile = OrderFillCellConfig::cellConfigWithClassName("OrderFillLoginMobileCell", model, kPlainRowHeight);
  mobile->sectionHeight = kLoginSectionHeight;
  mobile->sectionView = getLoginSignSectionViewTarget(std::move(loginAction));
  auto code = OrderFillCellConfig::cellConfigWithClassName("OrderFillLoginCodeCell", model, kPlainRowHeight);
  return {mobile, code};
}

OrderFillCoordinate::Section OrderFillCoordinate::addressCellConfigWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  // Unlike the other sections this one accepts a null record: the row then has the plain height
  // and carries no record. A record without a phone also keeps the plain height.
  double height = kPlainRowHeight;
  if (model && !model->BuyerTel.isNilOrNull()) {
    // Counts what inputDict holds, not which role fields are filled. Three entries give 25 * 3 - 7
    // = 68 points and five give 118; two would give 43, less than a plain row, and so keep 48.
    const std::size_t entries = model->inputDict.isObject() ? model->inputDict.count() : 0;
    // No entries would give a negative height: such a row keeps the plain height.
    if (entries != 2 && entries > 0) height = kLineHeight * static_cast<double>(entries) - 7;
  }
  auto row = OrderFillCellConfig::cellConfigWithClassName("OrderFillCustomCell", model, height);
  row->sectionHeight = kAddressSectionHeight;
  row->sectionView = getAddressSectionView();
  return {row};
}

std::shared_ptr<ui::View> OrderFillCoordinate::getLoginSignSectionViewTarget(std::function<void()> action) {
  auto view = headerView(kLoginSectionHeight);
  auto label = headerLabel(ui::Rect(14, 14, 120, 20), 12, "手机号快捷登录购买或");
  view->addSubview(label);
  auto button = ui::Button::buttonWithType(ui::ButtonType::System);
  button->setFrame(ui::Rect(110, 14, 100, 20));
  button->setTitle("立即登录");
  button->setTitleColor(ui::Color::rgb255(58, 136, 232));
  if (auto title = button->titleLabel()) title->setFont(ui::Font::systemFontOfSize(12));
  button->setName("loginButton");
  // The handler holds its own copy of `action`, so whatever that function owns lives at least as
  // long as the handler. With an empty function the button is still shown, but a tap does nothing.
  if (action) button->addTarget([action](ui::Control&) { action(); }, ui::ControlEvent::TouchUpInside);
  view->addSubview(button);
  return view;
}

std::shared_ptr<ui::View> OrderFillCoordinate::getAddressSectionView() { return getSectionTitleViewWithTitle("收货信息"); }

// The view is 32 points high even in sections that declare a header of 30. The label ends at 9 +
// 16 = 25, so it fits within both.
std::shared_ptr<ui::View> OrderFillCoordinate::getSectionTitleViewWithTitle(const std::string& title) {
  auto view = headerView(kAddressSectionHeight);
  view->addSubview(headerLabel(ui::Rect(15, 9, 100, 16), 13, title));
  return view;
}

platform::Value OrderFillCoordinate::returnDictWithConfigModel(const std::shared_ptr<OrderConfigModel>& model) {
  nlohmann::json dict = nlohmann::json::object();
  // No record gives an empty dictionary, not nil, so callers can count or look up keys either way.
  if (!model) return platform::Value(std::move(dict));
  // Phone and QQ are included here, though authenticationReceiveInfo does not check them. The
  // order of this list does not reach the result: a nlohmann::json object sorts its keys.
  const std::pair<const char*, const platform::Value*> fields[] = {{"ReceivingRole", &model->ReceivingRole},
                                                                   {"RoleGrade", &model->RoleGrade},
                                                                   {"BuyerTel", &model->BuyerTel},
                                                                   {"BuyerQQ", &model->BuyerQQ},
                                                                   {"GameAccount", &model->GameAccount},
                                                                   {"BattleNetId", &model->BattleNetId},
                                                                   {"RoleId", &model->RoleId},
                                                                   {"RoleReputation", &model->RoleReputation},
                                                                   {"BattleNickName", &model->BattleNickName}};
  for (const auto& [name, value] : fields) {
    auto text = value->string();
    // Empty texts are dropped like absent ones, so the number of keys is the number of filled
    // fields: a role with just a name and a phone gives two. The result has the shape inputDict
    // takes for a stored role, field name to value.
    if (text && !text->empty()) dict[name] = *text;
  }
  return platform::Value(std::move(dict));
}

}  // namespace vorn

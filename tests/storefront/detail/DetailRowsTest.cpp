/*
 * Checks how the model of one offer becomes the sections and rows of its detail, and how single
 * cells draw those rows. An offer from the fixture is adjusted, then either passed to the
 * coordinater, whose type numbers are compared section by section, or put into a cell made by
 * hand, whose labels, frames and heights are read back. The type number ties both halves together:
 * the coordinater gives it to a row, and a cell told that number picks what to show. Login and
 * screen width are shared state, so the tests that vary them set them first.
 */
#include <cmath>
#include <string>
#include <vector>

#include "foundation/widgets/StarRatingBarView.h"
#include "foundation/widgets/StartGradeView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "storefront/detail/CommodityDetailCells.h"
#include "storefront/detail/CommodityDetailCoordinater.h"
#include "storefront/detail/SignView.h"
#include "storefront/detail/DetailTest.h"

namespace vorn::test {
namespace {

using Model = std::shared_ptr<DataCommodityDetailModel>;

// Reduces the sections to nested lists of type numbers, so one comparison covers their number,
// their order and the order of rows inside them.
std::vector<std::vector<long long>> rowTypes(const Model& model) {
  std::vector<std::vector<long long>> types;
  for (const auto& rows : CommodityDetailCoordinater::sectionsWithModel(model)) {
    types.emplace_back();
    for (const auto& row : rows) types.back().push_back(row->cellType);
  }
  return types;
}

std::shared_ptr<DataSignsModel> sign(long long id, const std::string& key) {
  auto s = std::make_shared<DataSignsModel>();
  s->Id = id;
  s->Key = key;
  return s;
}

// The type goes in before the model because one class draws several rows (the signs cell serves
// 107, 110 and 113) and filling depends on which one it is. awakeFromNib runs before both, so that
// set-up done there is in place when the model arrives.
template <class Cell>
std::shared_ptr<Cell> filled(long long type, const Model& model) {
  auto cell = std::make_shared<Cell>(std::string());
  cell->contentView();  // joins the cell once the cell is owned, as a table's cell does
  cell->awakeFromNib();
  cell->setCellType(type);
  cell->setModel(model);
  return cell;
}

void expectFrame(const ui::Rect& actual, const ui::Rect& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
  EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
  EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

std::string textOf(ui::View& cell, const std::string& name) {
  auto label = cell.find<ui::Label>(name);
  return label ? label->text() : "<none>";
}

class DetailRowsTest : public DetailTest {};

// A section appears when the offer has something for it: content gives 113 and signs give 107. The
// gold offer, with neither set here, goes straight from its first section to the seller's. The
// account offer adds 110 under its title and a section of its own, 111 and 112.
TEST_F(DetailRowsTest, SectionsOfEachKindOfOffer) {
  auto equipment = offer(0);
  equipment->Content = "描述";
  equipment->Signs = {sign(3, "担保交易"), sign(8, "无货赔付")};
  EXPECT_EQ(rowTypes(equipment), (std::vector<std::vector<long long>>{{103, 104, 105, 106}, {113}, {107}, {109, 108}}));
  auto sections = CommodityDetailCoordinater::sectionsWithModel(equipment);
  const char* titles[] = {"", "卖家商品描述", "保障服务", "卖家信息"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sections[i].front()->sectionTitle, titles[i]);
    EXPECT_EQ(sections[i].front()->sectionHeight, i == 0 ? 0 : 30);
    EXPECT_EQ(sections[i].front()->model, equipment);
  }
  EXPECT_EQ(sections[0][0]->classNameOfCell, "CommodityDetailEquipmentTitleCell");
  EXPECT_EQ(sections[3][0]->classNameOfCell, "CommodityDetailCreditCell");

  auto account = offer(2);
  account->Content = "描述";
  account->Signs = {sign(13, "找回包赔")};
  EXPECT_EQ(rowTypes(account),
            (std::vector<std::vector<long long>>{{103, 110, 104, 105, 106}, {113}, {111, 112}, {107}, {109, 108}}));

  auto gold = offer(1);
  gold->NotBuyStatus = 4;
  EXPECT_EQ(rowTypes(gold), (std::vector<std::vector<long long>>{{101, 102, 104, 105, 106}, {109, 108}}));
}

// The owner's reason wins over the status: with status 3 the seller still reads that own goods
// cannot be bought. For status 4 the server's text, when there is one, replaces the built-in
// sold-out text.
TEST_F(DetailRowsTest, StatusRowSaysWhyTheOfferCannotBeBought) {
  struct Case {
    const char* name;
    long long status;
    const char* restoreInfo;
    const char* user;
    bool canBuy;
    // Null marks an offer that can be bought, which has no status row to read.
    const char* text;
  };
  const Case cases[] = {
      {"sold out", 4, nullptr, nullptr, false, "售罄"},
      {"server reason", 4, "游戏维护中", nullptr, false, "游戏维护中"},
      {"unknown status", 9, nullptr, nullptr, false, ""},
      {"own offer", 0, nullptr, "10002", false, "不能购买自己出售商品"},
      {"own offer, not sold", 3, nullptr, "10002", false, "不能购买自己出售商品"},
      {"another's offer", 0, nullptr, "10001", true, nullptr},
      {"logged out", 0, nullptr, nullptr, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The login outlives an iteration, so it is cleared first; otherwise the logged-out case would
    // run as the user of the case before it.
    NetCenter::defaultCenter()->LoginOut();
    if (c.user) logIn(c.user);
    auto model = offer(0);
    model->NotBuyStatus = c.status;
    if (c.restoreInfo) model->GameRestoreInfo = c.restoreInfo;
    EXPECT_EQ(CommodityDetailCoordinater::commodityIsCanBuyWithModel(model), c.canBuy);
    const auto types = rowTypes(model);
    EXPECT_EQ(types[0].front() == 101, !c.canBuy);
    if (!c.text) continue;
    auto cell = filled<CommodityDetailStatusCell>(101, model);
    EXPECT_EQ(textOf(*cell, "statusTitle"), c.text);
    EXPECT_EQ(cell->backgroundColor(), ui::Color::colorWithWhite(0.53));
  }
}

TEST_F(DetailRowsTest, InformationRowsShowTheirCaptionAndValue) {
  // The two counts come in different shapes. The deal count is optional text, where "15.00" shows
  // as 15 and a missing value as 0; the sales count is an optional integer, where 0 gets a wording
  // of its own instead of a number.
  struct Case {
    long long type;
    std::optional<std::string> transQty;
    std::optional<long long> tradeCount;
    const char* title;
    const char* value;
  };
  const Case cases[] = {
      {104, {}, {}, "游戏名", "阿露娜远航"},
      {105, {}, {}, "游戏区", "电信一区"},
      {106, {}, {}, "游戏服", "星港码头"},
      {108, "15.00", {}, "成交笔数", "15笔"},
      {108, "7", {}, "成交笔数", "7笔"},
      {108, {}, {}, "成交笔数", "0笔"},
      {112, {}, 0, "出售次数", "首次"},
      {112, {}, 3, "出售次数", "3次"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto model = offer(2);
    model->TransQty = c.transQty;
    model->TradeCount = c.tradeCount;
    auto cell = filled<CommodityDetailInfoCell>(c.type, model);
    EXPECT_EQ(textOf(*cell, "commodityInfoTitle"), c.title);
    EXPECT_EQ(textOf(*cell, "commodityInfoTitleDescription"), c.value);
  }
}

// A game's, an area's or a server's name too long for one line wraps: the row, measured from its
// layout as the detail's table measures it, grows by the lines, and the name's label holds them all
// inside the row, at every phone width; a short name keeps the row at 44 points.
TEST_F(DetailRowsTest, InformationRowsGrowWithNamesOfAnyLength) {
  const std::string kShort = "白帆湾";
  // Wider than the name's place at 414 points.
  const std::string kLong = "阿露娜远航·星海征途怀旧经典永久免费纪念版本（新区火爆开放中）";
  // The width is set before the cell is made, so that whatever a cell reads from the screen while
  // being filled agrees with the width it is measured at.
  for (const int width : {320, 375, 414}) {
    ASSERT_TRUE(ui::Screen::mainScreen().setWidth(width));
    for (const long long type : {104LL, 105LL, 106LL}) {
      for (const std::string* name : {&kShort, &kLong}) {
        SCOPED_TRACE(std::to_string(width) + " " + std::to_string(type) + " " + *name);
        auto model = offer(0);
        model->GameName = model->AreaName = model->ServerName = *name;
        auto cell = filled<CommodityDetailInfoCell>(type, model);
        // The height that comes back becomes the cell's frame, so the label is laid out in the
        // space the row would really have.
        const double height = cell->sizeThatFits({static_cast<double>(width), 0}).height;
        cell->setFrame({0, 0, static_cast<double>(width), height});
        cell->layoutIfNeeded();
        auto label = cell->contentView()->find<ui::Label>("commodityInfoTitleDescription");
        ASSERT_TRUE(label);
        const ui::Rect frame = label->frame();
        // The name is measured again in the label's own font and final width, independently of the
        // height the cell worked out. A label too low for its lines would cut the name off even in
        // a row that had grown.
        const double needed = ui::TextMetrics::boundingSize(*name, label->font(), {frame.width(), 0}).height;
        EXPECT_GE(frame.height() + 1e-6, needed) << "the label holds " << frame.height() << " of the name's " << needed << " points";
        EXPECT_LE(frame.maxY(), height + 1e-6) << "the label reaches past its row";
        EXPECT_LE(frame.maxX(), width + 1e-6);
        // Comparing addresses is enough, since the loop walks pointers to these two strings.
        if (name == &kLong) {
          EXPECT_GT(height, 44);
        } else {
          EXPECT_EQ(height, 44);
        }
      }
    }
  }
  ui::Screen::mainScreen().reset();
}

TEST_F(DetailRowsTest, GradeRowsDrawStarsAndGradeIcons) {
  auto model = offer(2);
  model->QualifyType = 8;
  model->CreditValue = 13;
  // Type 111 turns the grade of 8 into 0.8 of the star bar; type 109, below, draws another view
  // from CreditValue instead.
  auto security = filled<CommodityDetailCreditCell>(111, model);
  ASSERT_TRUE(security->rateBarView);
  EXPECT_DOUBLE_EQ(security->rateBarView->scorePercent, 0.8);
  EXPECT_TRUE(security->rateBarView->allowIncompleteStar);
  EXPECT_EQ(security->startView.lock()->subviews().size(), 1u);

  auto seller = filled<CommodityDetailCreditCell>(109, model);
  ASSERT_TRUE(seller->gradeView);
  EXPECT_EQ(seller->gradeView->starGradeLevel, 13);
  // Filled again, the star area holds one view, not two.
  seller->setModel(model);
  EXPECT_EQ(seller->startView.lock()->subviews().size(), 1u);
  EXPECT_FALSE(seller->startView.lock()->isUserInteractionEnabled());
}

// The heights fit three tags to a line, 30 points a line and a least height of 40: one line's 30
// is raised to 40, four tags need two lines and give 60, seven need three and give 90.
TEST_F(DetailRowsTest, SignRowHeightGrowsByLinesOfThreeTags) {
  const double width = ui::Screen::mainScreen().bounds().width();
  const double expected[] = {40, 40, 40, 60, 60, 60, 90, 90, 90};
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    auto model = offer(0);
    for (int i = 0; i < n; ++i) model->Signs.push_back(sign(3, "担保交易"));
    auto cell = filled<CommodityDetailSignsCell>(107, model);
    EXPECT_EQ(cell->cellSignHeight, expected[n - 1]);
    EXPECT_EQ(cell->sizeThatFits({width, 0}).height, expected[n - 1]);
    EXPECT_EQ(cell->contentView()->subviews().size(), static_cast<std::size_t>(n));
  }
  auto model = offer(0);
  model->Signs = {sign(3, "a"), sign(8, "b"), sign(9, "c"), sign(10, "交易安全险")};
  auto cell = filled<CommodityDetailSignsCell>(107, model);
  // The tags share the width left after 15 points on the left, 10 on the right and two gaps of 10.
  // At 375 points a tag is 110 wide, so the third starts at 255 and ends at 365.
  const double tag = (width - 45) / 3;
  auto fourth = cell->find<SignView>("sign3");
  ASSERT_TRUE(fourth);
  expectFrame(fourth->frame(), ui::Rect{15, 5 + 30, tag, 20});
  expectFrame(cell->find<SignView>("sign2")->frame(), ui::Rect{15 + (tag + 10) * 2, 5, tag, 20});
  EXPECT_EQ(fourth->signLabel->text(), "交易安全险");
}

TEST_F(DetailRowsTest, AccountSummaryPutsShortAttributesInTwoColumnsAndLongOnesBelow) {
  const double width = ui::Screen::mainScreen().bounds().width();
  auto model = offer(2);
  model->GameRaceName = "无相寺";
  auto none = filled<CommodityDetailSignsCell>(110, model);
  auto path = none->find<ui::Label>("gamePath");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->text(), "阿露娜远航/电信一区/星港码头/无相寺");
  // The path's height depends on font and wrapping, so it is taken from the label and the rest is
  // checked relative to it. The 22 points below it are where the first line of attributes starts.
  const double h = path->frame().height();
  EXPECT_GT(h, 0);
  EXPECT_NEAR(none->cellSignHeight, h + 22, 1e-9);

  auto property = [](const char* name, double value, const char* unit) {
    auto p = std::make_shared<DataAccountPropertyModel>();
    p->Name = name;
    p->Value = value;
    if (unit) p->UnitName = unit;
    return p;
  };
  // "等级：90级" has 6 characters; "一二三四五六：123" 10; "一二三四五六七：123" 11.
  model->Propertys = {property("等级", 90, "级"), property("一二三四五六", 123, ""),
                      property("一二三四五六七", 123, nullptr), property("职业", 3, nullptr)};
  auto cell = filled<CommodityDetailSignsCell>(110, model);
  // Two columns with 15 points at both edges and 5 between them: 375 points give columns of 170,
  // the second starting at 190.
  const double column = (width - 35) / 2;
  EXPECT_EQ(textOf(*cell, "property0"), "等级：90级");
  expectFrame(cell->find<ui::Label>("property1")->frame(), ui::Rect{15 + column + 5, h + 22, column, 17});
  EXPECT_EQ(textOf(*cell, "property1"), "一二三四五六：123");
  // Short and long attributes are numbered apart, so the fourth one, short again, becomes
  // property2 and opens the second line, 25 points lower.
  expectFrame(cell->find<ui::Label>("property2")->frame(), ui::Rect{15, h + 22 + 25, column, 17});
  auto longOne = cell->find<ui::Label>("longProperty0");
  ASSERT_TRUE(longOne);
  EXPECT_EQ(longOne->text(), "一二三四五六七：123");
  // Three short attributes fill two lines, so the long one starts 2 * 25 points below the first;
  // the row ends 8 points under it.
  EXPECT_NEAR(longOne->frame().y(), h + 22 + 50, 1e-9);
  EXPECT_NEAR(cell->cellSignHeight, h + 22 + 50 + longOne->frame().height() + 8, 1e-9);
}

TEST_F(DetailRowsTest, TitleRowsShowThePictureCountOrTheGoldIcon) {
  auto model = offer(0);
  for (const char* url : {"http://x/1-small.png", "http://x/2-small.png", "http://x/3-small.png"}) {
    auto image = std::make_shared<DataTCImagePathModel>();
    image->ThumbnailUrl = url;
    model->TCImagePaths.push_back(image);
  }
  auto cell = filled<CommodityDetailEquipmentTitleCell>(103, model);
  EXPECT_EQ(cell->equipmentImageCountLabel->text(), "3");
  EXPECT_EQ(cell->equipmentImageCountLabel->superview(), cell->equipmentSubscriptImage.lock());
  EXPECT_EQ(cell->equipmentImage.lock()->imageURL(), "http://x/1-small.png");
  EXPECT_EQ(textOf(*cell, "equipmentTitle"), "标题");

  // Filling the same cell again is what table reuse does. The placeholder has to replace the old
  // picture, and the count label must be kept rather than added a second time.
  model->TCImagePaths.clear();
  cell->setModel(model);
  EXPECT_EQ(cell->equipmentImageCountLabel->text(), "0");
  EXPECT_EQ(cell->equipmentImage.lock()->image()->name(), "NothingImage");
  EXPECT_EQ(cell->equipmentSubscriptImage.lock()->subviews().size(), 1u);

  auto gold = filled<CommodityDetailMoneyTitleCell>(102, offer(1));
  EXPECT_EQ(gold->moneyIcon.lock()->image()->name(), "MoneyIcon");
  EXPECT_EQ(textOf(*gold, "moneyTitle"), "标题");

  auto describe = offer(0);
  describe->Content = "卖家的描述";
  // The description shares its class with the tag row and the account summary, so cellSignHeight
  // holds a text's height here.
  auto row = filled<CommodityDetailSignsCell>(113, describe);
  EXPECT_EQ(textOf(*row, "sellerDescribe"), "卖家的描述");
  EXPECT_EQ(row->cellSignHeight, 48);
}

}  // namespace
}  // namespace vorn::test

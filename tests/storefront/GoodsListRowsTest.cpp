/*
 * Checks how offers become rows of the goods list and what the cells of those rows show. A search
 * request turns a reply into row descriptions, or into a text to show when there are none; each
 * description holds the offer, the cell class and the height, and produces the cell when a table
 * asks. Kind 0 gives an equipment row, 2 an account row, and the other kinds tested a money row.
 * Building a description also measures the title and stores the height on the offer, so it has to
 * happen before a cell is filled. Rows made from a reply read their offer only on first access,
 * and must then match rows built from finished offers.
 */
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/MarketTest.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "foundation/widgets/CommodityListAccountIdCell.h"
#include "foundation/widgets/CommodityListBaseCell.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "foundation/widgets/CommodityListEquipmentCell.h"
#include "foundation/widgets/CommodityListMoneyCell.h"
#include "storefront/NetRestDoSearchProductListModel.h"
#include "storefront/StorefrontNibs.h"
#include "support/OfferRows.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

// Fits on one line, with a title height of 22.
constexpr const char* kShortTitle = "破军刀";
// Needs more than two lines when the picture sign stands before it, so it serves both for the
// two-line height of 42 and for the cut-off title.
constexpr const char* kLongTitle = "极品 +15 破军刀 暴击加成 全属性满强化 附魔完成 可交易 秒发货";

std::shared_ptr<DataSearchModel> offer(const Json& fields) {
  auto model = std::make_shared<DataSearchModel>();
  model->setValuesForKeysWithDictionary(fields);
  return model;
}

// A table that hands out the rows of a list, as the goods list's table does.
class RowsSource : public ui::TableViewDataSource {
 public:
  NetRestDoSearchProductListModel::Rows rows;
  long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override {
    // The row description makes or reuses the cell itself; true asks for the registered nib, so
    // registerStorefrontNibs() has to have run.
    return rows[static_cast<std::size_t>(path.row)]->tableView(table, true);
  }
};

// Each test gets a fresh request, which serves both to read replies and as the builder of single
// rows.
class GoodsListRowsTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    // Without this, tableView(table, true) would find no nib, log an error and give a plain row,
    // and the casts to the concrete cells would fail.
    registerStorefrontNibs();
    request = NetRestDoBaseModel::create<NetRestDoSearchProductListModel>();
  }
  // The cell a table hands out for one offer, through its row description.
  template <class Cell>
  std::shared_ptr<Cell> cellFor(ui::TableView& table, const std::shared_ptr<DataSearchModel>& model) {
    // This call also measures the title and stores the result on the model, so the cell gets a
    // model that is ready to show. If the row's class is not Cell, the cast gives null; the
    // expectation names the class, and callers must check before use.
    auto row = request->getCellConfigWithmodel(model);
    auto cell = std::dynamic_pointer_cast<Cell>(row->tableView(table, true));
    EXPECT_NE(cell, nullptr) << row->classNameOfCell;
    return cell;
  }
  std::shared_ptr<NetRestDoSearchProductListModel> request;
};

// Only the equipment row grows with its title: 81 becomes 101, the same 20 points by which the
// title goes from 22 to 42. Account rows stay at 100 and money rows at 93.
TEST_F(GoodsListRowsTest, RowClassAndHeightFollowTheKindOfGoodsAndTheTitle) {
  struct Case {
    Value kind;
    const char* title;
    const char* cell;
    double height;
    int titleHeight;
  };
  // The kind may be a number or text, and kinds without a class of their own, here 5 and 12,
  // become money rows.
  const Case cases[] = {
      {0, kShortTitle, "CommodityListEquipmentCell", 81, 22},
      {0, kLongTitle, "CommodityListEquipmentCell", 101, 42},
      {"0", kShortTitle, "CommodityListEquipmentCell", 81, 22},
      {2, kShortTitle, "CommodityListAccountIdCell", 100, 22},
      {2, kLongTitle, "CommodityListAccountIdCell", 100, 42},
      {1, kLongTitle, "CommodityListMoneyCell", 93, 42},
      {5, kShortTitle, "CommodityListMoneyCell", 93, 22},
      {12, kShortTitle, "CommodityListMoneyCell", 93, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.description() + " " + c.title);
    auto model = offer({{"Name", c.title}, {"BizofferBasicType", c.kind.json()}});
    auto row = request->getCellConfigWithmodel(model);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->classNameOfCell, c.cell);
    EXPECT_EQ(row->heightOfCell, c.height);
    // The row keeps the very object it was given, not a copy, which is why the measured title
    // height can be read from model afterwards.
    EXPECT_EQ(row->model, model);
    // The title height is stored for each kind, even where the row height ignores it.
    EXPECT_EQ(model->equipmentTitleH.intValue(), c.titleHeight);
  }
}

TEST_F(GoodsListRowsTest, ReplyBecomesRowsOrTheTextToShow) {
  // The plain string in the middle is skipped, so three entries give two rows and A2 moves up to
  // index 1. A key the model does not know does no harm.
  const Json offers = {{{"Id", "A1"}, {"Name", kShortTitle}, {"BizofferBasicType", 0}, {"Price", "12.5"}},
                       "not an offer",
                       {{"Id", "A2"}, {"Name", kShortTitle}, {"BizofferBasicType", 2}, {"Unknown", 1}}};
  // Starts from a leftover text, as on a request that is used again.
  request->FeedBackResult = "stale";
  request->downFinishConfigDataWith(Value(Json{{"Status", 0}, {"BizResult", {{"OfferList", offers}}}}));
  EXPECT_TRUE(request->isExist);
  ASSERT_EQ(request->dataArray.size(), 2u);
  EXPECT_EQ(request->dataArray[0]->model->Id.stringValue(), "A1");
  EXPECT_EQ(request->dataArray[1]->classNameOfCell, "CommodityListAccountIdCell");

  struct Case {
    const char* what;
    Json reply;
    const char* shown;
  };
  // The server's text is shown only if BizResult is null or the Status is not 0, and only if it is
  // not empty. With Status 0 and a BizResult object the fixed text wins, as in the first case.
  // Offers that come with another Status are discarded.
  const Case cases[] = {
      {"no offers, the server's own text ignored",
       {{"Status", 0}, {"FeedBackResult", "服务器的话"}, {"BizResult", {{"OfferList", Json::array()}}}},
       "没有发现更多您想要的信息"},
      {"no list", {{"Status", 0}, {"BizResult", Json::object()}}, "没有发现更多您想要的信息"},
      {"list of the wrong type", {{"Status", 0}, {"BizResult", {{"OfferList", "x"}}}}, "没有发现更多您想要的信息"},
      {"another status, empty text", {{"Status", 3}, {"FeedBackResult", ""}, {"BizResult", nullptr}},
       "没有发现更多您想要的信息"},
      {"another status with a text", {{"Status", 3}, {"FeedBackResult", "系统繁忙"}}, "系统繁忙"},
      {"null BizResult", {{"Status", 0}, {"BizResult", nullptr}, {"FeedBackResult", "暂无"}}, "暂无"},
      {"another status with offers", {{"Status", 7}, {"BizResult", {{"OfferList", offers}}}},
       "没有发现更多您想要的信息"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The request is not reset between cases. The first one therefore also proves that the rows
    // and isExist of the good reply above are cleared.
    request->downFinishConfigDataWith(Value(c.reply));
    EXPECT_FALSE(request->isExist);
    EXPECT_TRUE(request->dataArray.empty());
    EXPECT_EQ(request->FeedBackResult, c.shown);
  }
}

TEST_F(GoodsListRowsTest, APageOfOneGameComesFromTheMarketplace) {
  auto selection = std::make_shared<DataGameListModel>();
  selection->gm = "101";
  selection->ps = 15;
  selection->setPage(1);
  // Only the game, page size and page were chosen; the ts list "2,1,5" in the body checked below
  // is added by this call.
  auto outcome = run(request, request->getParaInfoWithListModel(selection));
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_TRUE(request->isExist);
  ASSERT_EQ(request->dataArray.size(), 15u);
  for (const auto& row : request->dataArray) {
    EXPECT_EQ(row->model->GameName.stringValue(), "阿露娜远航");
    EXPECT_FALSE(row->model->Id.stringValue().empty());
  }
  EXPECT_EQ(request->method, "zamet.trade.bizoffer.get");
  EXPECT_EQ(request->vers, "3.2");
  // Read before the second search runs, so exactly one body is expected.
  const auto bodies = received("zamet.trade.bizoffer.get");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], Json({{"gm", "101"}, {"p", 1}, {"ps", 15}, {"ts", "2,1,5"}}));

  // A game without offers: a success without rows.
  selection->gm = "999999";
  EXPECT_EQ(run(request, request->getParaInfoWithListModel(selection))->successes, 1);
  // The 15 rows of the first search must not keep isExist true on the reused request.
  EXPECT_FALSE(request->isExist);
  EXPECT_EQ(request->FeedBackResult, "没有发现更多您想要的信息");
}

TEST_F(GoodsListRowsTest, CellsShowTheOffer) {
  ui::TableView table({0, 0, 320, 480});
  // An empty ServerName is skipped, so the info line goes from the area straight to the race.
  // ImgIco 1 and RetrieveIco 10 switch on the two prompts.
  auto account = cellFor<CommodityListAccountIdCell>(
      table, offer({{"Name", "满级 术士"}, {"BizofferBasicType", 2}, {"Price", "12.5"}, {"GameName", "阿露娜远航"},
                    {"AreaName", "电信一区"}, {"ServerName", ""}, {"RaceName", "天道"}, {"ImgIco", 1}, {"RetrieveIco", 10}}));
  ASSERT_TRUE(account);
  EXPECT_EQ(account->priceLabel.lock()->text(), "￥12.50");
  EXPECT_EQ(account->titleLabel.lock()->text(), "满级 术士");
  EXPECT_EQ(account->gameInfoLabel.lock()->text(), "阿露娜远航/电信一区/天道");
  EXPECT_FALSE(account->imagePromptLabel.lock()->isHidden());
  EXPECT_FALSE(account->accountPromptLabel.lock()->isHidden());
  EXPECT_EQ(account->imagePromptLabel.lock()->borderWidth(), 1);
  EXPECT_EQ(account->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  // The same cell gets a second offer to show that both prompts are hidden again. RetrieveIco 1 is
  // not enough, while the 10 above was, and the text "0" counts as no picture.
  account->setModel(offer({{"Name", "x"}, {"ImgIco", "0"}, {"RetrieveIco", 1}}));
  EXPECT_TRUE(account->imagePromptLabel.lock()->isHidden());
  EXPECT_TRUE(account->accountPromptLabel.lock()->isHidden());

  // Unlike the account row, the money row puts the game in a label of its own, so the info line
  // holds only area and server.
  auto money = cellFor<CommodityListMoneyCell>(
      table, offer({{"Name", "5000金"}, {"BizofferBasicType", 1}, {"Price", 2.5}, {"PriceDescribe", "1元=2000.00金"},
                    {"GameName", "阿露娜远航"}, {"AreaName", "网通一区"}, {"ServerName", "灯塔岬"}}));
  ASSERT_TRUE(money);
  EXPECT_EQ(money->priceLabel.lock()->text(), "￥2.50");
  EXPECT_EQ(money->singlePriceLabel.lock()->text(), "1元=2000.00金");
  EXPECT_EQ(money->gameNameLabel.lock()->text(), "阿露娜远航");
  EXPECT_EQ(money->gameInfoLabel.lock()->text(), "网通一区/灯塔岬");
  // A unit price of 0, an empty one or none is not shown, also on a reused row.
  for (const Json& describe : {Json("0"), Json(""), Json(0), Json()}) {
    SCOPED_TRACE(describe.dump());
    Json fields = {{"Name", "y"}, {"BizofferBasicType", 1}};
    // The empty Json stands for a reply without the key, so the field is left out instead of being
    // sent as null.
    if (!describe.is_null()) fields["PriceDescribe"] = describe;
    money->setModel(offer(fields));
    EXPECT_EQ(money->singlePriceLabel.lock()->text(), "");
  }

  // An offer with a picture has a sign before its title, which shows up in the label's text as
  // well as in its height.
  auto equipment = cellFor<CommodityListEquipmentCell>(
      table, offer({{"Name", kLongTitle}, {"BizofferBasicType", 0}, {"ImgIco", 1}, {"Price", "100"}}));
  ASSERT_TRUE(equipment);
  auto title = equipment->titleView.lock();
  // The three bytes are U+FFFC in UTF-8, the object replacement character, which holds the place
  // of the picture within the text. A space separates it from the title.
  EXPECT_EQ(title->text(), std::string("\xEF\xBF\xBC") + " " + kLongTitle);
  EXPECT_EQ(equipment->titleLabelLayoutH, 42);
  EXPECT_EQ(title->lineSpacing(), 5);
  // Reused for another offer: only the new title.
  auto second = offer({{"Name", kShortTitle}, {"BizofferBasicType", 0}});
  // Called for its side effect: it stores the title height on the offer, and its result is not
  // needed. The cell must then lay out for 22 instead of the previous 42.
  request->getCellConfigWithmodel(second);
  equipment->setModel(second);
  EXPECT_EQ(title->text(), kShortTitle);
  EXPECT_EQ(equipment->titleLabelLayoutH, 22);
  // An offer without a price shows zero, not an empty label or the price of the offer before.
  EXPECT_EQ(equipment->priceLabel.lock()->text(), "￥0.00");
}

// An equipment row shows the picture sign before the title of an offer with pictures: a title that
// one line holds only without the sign gets two lines, from the reply as from a record; a title
// longer than two lines ends the second in "…".
TEST_F(GoodsListRowsTest, TheTitleIsMeasuredWithThePictureSignBeforeIt) {
  // At 320 points the title's line is 187 points: this title takes 172.5, and 195 after the sign.
  const std::string fits = "试样 碧落护腕青锋剑 +15";
  struct Case {
    Json picture;
    double height;
    int titleHeight;
  };
  // The number 1 and the text "1" both mean a picture; 0 and a missing key both mean none.
  const Case cases[] = {{1, 101, 42}, {"1", 101, 42}, {0, 81, 22}, {Json(), 81, 22}};
  Json offers = Json::array();
  for (const auto& c : cases) {
    Json fields = {{"Name", fits}, {"BizofferBasicType", 0}};
    if (!c.picture.is_null()) fields["ImgIco"] = c.picture;
    offers.push_back(fields);
  }
  request->downFinishConfigDataWith(Value(Json{{"Status", 0}, {"BizResult", {{"OfferList", offers}}}}));
  ASSERT_EQ(request->dataArray.size(), std::size(cases));
  ui::TableView table({0, 0, 320, 480});
  // Each case is checked on two paths, the row made from the reply and one built from a finished
  // offer, since both have to measure the sign.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].picture.dump());
    EXPECT_EQ(request->dataArray[i]->heightOfCell, cases[i].height);
    auto model = offer(offers[i]);
    EXPECT_EQ(request->getCellConfigWithmodel(model)->heightOfCell, cases[i].height);
    EXPECT_EQ(model->equipmentTitleH.intValue(), cases[i].titleHeight);
    auto cell = std::dynamic_pointer_cast<CommodityListEquipmentCell>(request->dataArray[i]->tableView(table, true));
    ASSERT_TRUE(cell);
    // The cell gets the height its row announced and is laid out before the lines are counted; a
    // height measured without the sign would cut the title here.
    cell->setFrame({0, 0, 320, cases[i].height});
    cell->layoutIfNeeded();
    const auto lines = titleLines(*cell->titleView.lock());
    EXPECT_TRUE(lines.whole) << lines.lines << " line(s) shown";
  }

  auto longer = cellFor<CommodityListEquipmentCell>(table, offer({{"Name", kLongTitle}, {"BizofferBasicType", 0}, {"ImgIco", 1}}));
  ASSERT_TRUE(longer);
  // 101 is the height of a two-line row, so the rest of the title has to be cut instead of making
  // the row taller.
  longer->setFrame({0, 0, 320, 101});
  longer->layoutIfNeeded();
  const auto lines = titleLines(*longer->titleView.lock());
  EXPECT_EQ(lines.lines, 2u);
  EXPECT_FALSE(lines.whole);
  EXPECT_TRUE(lines.ellipsis);
}

// Every kind of row shows an offer's price as its detail and the search results do: two decimals
// of the price as a double, half a fen mostly rounded down.
TEST_F(GoodsListRowsTest, RowsShowThePriceAsTheOffersOtherScreensDo) {
  struct Case {
    Json price;
    const char* shown;
  };
  // The results follow the nearest double, not the decimal text: 1.005 and 2.675 are stored
  // slightly below their value and round down, while 1.235 is stored slightly above and gives
  // 1.24. Text that is no number and null both show zero.
  const Case cases[] = {
      {"1.005", "￥1.00"},           {"2.675", "￥2.67"},     {"1.235", "￥1.24"},
      {"1234567.89", "￥1234567.89"}, {1234567.89, "￥1234567.89"}, {"12.5", "￥12.50"},
      {"abc", "￥0.00"},               {nullptr, "￥0.00"},
  };
  ui::TableView table({0, 0, 320, 480});
  for (const auto& c : cases) {
    // These three kinds cover the equipment, money and account rows.
    for (int kind : {0, 1, 2}) {
      SCOPED_TRACE(c.price.dump() + " kind " + std::to_string(kind));
      auto model = offer({{"Name", kShortTitle}, {"BizofferBasicType", kind}, {"Price", c.price}});
      auto row = request->getCellConfigWithmodel(model);
      auto cell = std::dynamic_pointer_cast<CommodityListBaseCell>(row->tableView(table, true));
      ASSERT_TRUE(cell);
      // The label is looked up by its outlet name, so one check serves all three cell classes
      // through their common base.
      auto label = cell->find<ui::Label>("priceLabel");
      ASSERT_TRUE(label);
      EXPECT_EQ(label->text(), c.shown);
    }
  }
}

// The rows of a reply read each offer only when it is asked for (a frame shows a few of
// thousands); what they then hand out is what reading every offer at once gave.
TEST_F(GoodsListRowsTest, RowsReadTheirOfferWhenAskedAndShowTheSameAsOffersReadAtOnce) {
  // The entries cover input that the delayed reading could treat differently: a kind as text, a
  // title height sent along in the reply, a null or numeric name, a missing kind, an unknown
  // nested key and a line break in the title.
  const Json offers = {
      {{"Id", "A1"}, {"Name", kShortTitle}, {"BizofferBasicType", 0}, {"Price", "12.5"}, {"ImgIco", 1}},
      {{"Id", "A2"}, {"Name", kLongTitle}, {"BizofferBasicType", "0"}, {"equipmentTitleH", 7}, {"LoveIcon", 1}},
      {{"Id", "A3"}, {"Name", kLongTitle}, {"BizofferBasicType", 2}, {"GameName", "阿露娜远航"}, {"RetrieveIco", 10}},
      {{"Id", "A4"}, {"Name", nullptr}, {"BizofferBasicType", 1}, {"PriceDescribe", "1元=2000.00金"}},
      {{"Id", 5}, {"Name", 12345}, {"Unknown", {{"a", 1}}}},
      {{"Id", "A6"}, {"Name", "第一行\n第二行"}, {"BizofferBasicType", 0}},
  };
  // A second request builds the rows to compare with, apart from the one under test.
  std::shared_ptr<NetRestDoSearchProductListModel> eager = NetRestDoBaseModel::create<NetRestDoSearchProductListModel>();
  {
    // The reply goes once read: the rows keep what they need of it.
    const Value reply(Json{{"Status", 0}, {"BizResult", {{"OfferList", offers}}}});
    request->downFinishConfigDataWith(reply);
  }
  ASSERT_EQ(request->dataArray.size(), offers.size());
  // Two tables keep the cells of the two sides apart, so neither side gets a reused cell filled by
  // the other.
  ui::TableView lazyTable({0, 0, 320, 480});
  ui::TableView eagerTable({0, 0, 320, 480});
  for (std::size_t i = 0; i < offers.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& row = request->dataArray[i];
    // Asked through isRead() because comparing or dereferencing the model would itself cause the
    // read.
    EXPECT_FALSE(row->model.isRead());
    auto atOnce = eager->getCellConfigWithmodel(offer(offers[i]));
    EXPECT_EQ(row->classNameOfCell, atOnce->classNameOfCell);
    EXPECT_EQ(row->heightOfCell, atOnce->heightOfCell);
    EXPECT_FALSE(row->model.isRead()) << "the kind and the height need no offer";

    // A copy taken before the offer is read hands out the same offer as the row.
    const CommodityListOffer copy = row->model;
    // This comparison is the first access and triggers the read, which the next line confirms. The
    // copy above has to be taken before it.
    ASSERT_NE(row->model, nullptr);
    EXPECT_TRUE(row->model.isRead());
    EXPECT_EQ(copy, row->model);
    // Repeated access gives the same object, so the offer is decoded once and not anew each time.
    EXPECT_EQ(row->model.get(), row->model.get());
    EXPECT_EQ(row->model->toDictionary(), atOnce->model->toDictionary());

    // The cells show the same.
    auto shown = row->tableView(lazyTable, true);
    auto expected = atOnce->tableView(eagerTable, true);
    ASSERT_TRUE(shown && expected);
    EXPECT_EQ(ui::Renderer::inlineDescription(*shown), ui::Renderer::inlineDescription(*expected));
  }
  // A change made to a row's offer stays with the row.
  request->dataArray[0]->model->LoveIcon = 1;
  EXPECT_EQ(request->dataArray[0]->model->LoveIcon.intValue(), 1);
}

TEST_F(GoodsListRowsTest, RowsAreReusedPerClassAndMadeInCodeWithoutOutlets) {
  auto source = std::make_shared<RowsSource>();
  // The order 0, 2, 1 fixes the classes expected below: equipment, account, money.
  for (int kind : {0, 2, 1}) source->rows.push_back(request->getCellConfigWithmodel(offer({{"Name", "x"}, {"BizofferBasicType", kind}})));
  ui::TableView table({0, 0, 320, 480});
  table.setDataSource(source);
  table.reloadData();
  EXPECT_TRUE(std::dynamic_pointer_cast<CommodityListEquipmentCell>(table.cellForRowAtIndexPath({0, 0})));
  EXPECT_TRUE(std::dynamic_pointer_cast<CommodityListAccountIdCell>(table.cellForRowAtIndexPath({0, 1})));
  EXPECT_TRUE(std::dynamic_pointer_cast<CommodityListMoneyCell>(table.cellForRowAtIndexPath({0, 2})));

  ui::TableView plain({0, 0, 320, 480});
  // With false the cell is made in code, so no nib connects its labels and the weak titleLabel is
  // empty. The class, the reuse identifier and the model must be right all the same.
  auto made = std::dynamic_pointer_cast<CommodityListMoneyCell>(source->rows[2]->tableView(plain, false));
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->titleLabel.expired());
  EXPECT_EQ(made->reuseIdentifier(), "CommodityListMoneyCell");
  EXPECT_EQ(made->model, source->rows[2]->model);
  // An unknown class gives a plain row; asked of a nib nobody registered, it is a logged error.
  auto unknown = CommodityListCellConfig::cellConfigWithClassName("NoSuchCell", nullptr, 10);
  EXPECT_NE(unknown->tableView(plain, true), nullptr);
  // The list is compared as a whole, so the steps before this one must not have logged an error.
  EXPECT_EQ(platform::takeLoggedErrors(), std::vector<std::string>{"offer row: no nib named \"NoSuchCell\""});
  EXPECT_NE(unknown->tableView(plain, false), nullptr);
}

}  // namespace
}  // namespace vorn::test

/*
 * Checks the order form's model and the row descriptions built from it, without opening a screen.
 * The model works out the insurance fee, checks the role fields and takes over a chosen role.
 * OrderFillCoordinate turns the same model into the rows of each section, so the flags and lists
 * set on the model decide which rows appear and in what order. Amounts are parsed from text and
 * compared as text, which keeps floating-point error out of the expected values.
 */
#include "order/place/records/OrderConfigModel.h"
#include "order/place/records/OrderFillCoordinate.h"
#include "platform/core/Json.h"
#include "support/AppTest.h"

namespace {

using platform::Json;
using vorn::Money;
using vorn::OrderConfigModel;
using vorn::Rate;
using vorn::OrderFillCoordinate;
using vorn::OrderIdIncrementModel;

class OrderConfigModelTest : public vorn::test::AppTest {};

TEST_F(OrderConfigModelTest, TheInsuranceFeeIsBoundedAndRoundedUpToTheFen) {
  struct Case {
    const char* rate;
    const char* minimum;  // nullptr: no bound sent
    const char* maximum;
    const char* amount;
    const char* fee;
  };
  // The minimum is applied before the maximum. In the crossed case 100 x 0.5 gives 50, which the
  // minimum of 10 leaves alone and the maximum of 5 brings down to 5.00.
  const Case cases[] = {
      {"0.05", "1", "100", "10", "1.00"},          // raised to the minimum
      {"0.05", "1", "100", "123.45", "6.18"},      // 6.1725 rounded up
      {"0.05", "1", "100", "5000", "100.00"},      // capped
      {"0.012", "0", "1e9", "100.5", "1.21"},      // 1.206
      {"0.01", "0", "1e9", "1234", "12.34"},       // a whole number of fen stays
      {"0.01", "0", "1e9", "1234.05", "12.35"},    // 12.3405: a further fraction raises it
      {"0.5", "10", "5", "100", "5.00"},           // crossed bounds: the maximum wins
      {"0.05", "1", nullptr, "4000", "200.00"},    // no maximum sent: no cap, not a cap of 0
      {"0.05", nullptr, nullptr, "10", "0.50"},    // no bounds at all
      {"0.01", "0", "1e9", "0.0199", "0.01"},      // 0.000199: under 1/10000 yuan is dropped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " x " << c.amount);
    OrderConfigModel model;
    model.IndemnityRate = *Rate::fraction(c.rate);
    // A bound that was not sent stays nullopt, which is different from a parsed 0: a maximum of 0
    // would cap each fee at nothing.
    model.MinIndemnityPrice = c.minimum ? Money::parse(c.minimum) : std::nullopt;
    model.MaxIndemnityPrice = c.maximum ? Money::parse(c.maximum) : std::nullopt;
    EXPECT_EQ(model.countIndemnityPrice(*Money::parse(c.amount)).text(), c.fee);
  }
}

TEST_F(OrderConfigModelTest, TheRoleCheckAsksOnlyTheAskedRoleFields) {
  OrderConfigModel model;
  EXPECT_TRUE(model.authenticationReceiveInfo()) << "nothing asked";
  model.inputDict = Json{{"RoleGrade", "角色等级"}, {"BuyerTel", "您的电话"}, {"BuyerQQ", "QQ"}};
  // The role name is filled in although it was not asked for, so the refusal that follows is due
  // to the missing level alone.
  model.ReceivingRole = "剑侠";
  EXPECT_FALSE(model.authenticationReceiveInfo());
  model.RoleGrade = "";
  EXPECT_FALSE(model.authenticationReceiveInfo()) << "empty text is not filled in";
  model.RoleGrade = "90";
  EXPECT_TRUE(model.authenticationReceiveInfo()) << "phone and QQ are not checked here";
}

TEST_F(OrderConfigModelTest, AChosenRoleReplacesTheRoleFieldsButNotReputationOrPlace) {
  OrderConfigModel order;
  // The order starts with values the role lacks or contradicts. The nickname must be wiped,
  // because it would otherwise belong to a different role than the new name, while the reputation
  // and the game must survive the role's "1" and "999".
  order.BattleNickName = "旧昵称";
  order.RoleReputation = "888";
  order.GameId = "101";
  order.inputDict = Json{{"ReceivingRole", "收货角色名"}};
  auto role = std::make_shared<OrderConfigModel>();
  role->ReceivingRole = "剑侠";
  role->BuyerTel = "13800000001";
  role->serial = "77";
  role->userId = "10001";
  role->isSeleted = 1;
  role->RoleReputation = "1";
  role->GameId = "999";
  order.respondReceiveInfoWithModel(role);
  EXPECT_EQ(order.ReceivingRole.stringValue(), "剑侠");
  EXPECT_TRUE(order.BattleNickName.isNil()) << "an empty value of the role is copied too";
  EXPECT_EQ(order.RoleReputation.stringValue(), "888");
  EXPECT_EQ(order.GameId.stringValue(), "101");
  EXPECT_EQ(order.serial.stringValue(), "77");
  EXPECT_EQ(order.userId.stringValue(), "10001");
  EXPECT_EQ(order.inputDict.json(), (Json{{"ReceivingRole", "收货角色名"}}));

  // Clearing follows the same line as choosing a role: name and phone go, the reputation stays.
  order.clearReceiveInfo();
  EXPECT_TRUE(order.ReceivingRole.isNil());
  EXPECT_TRUE(order.BuyerTel.isNil());
  EXPECT_EQ(order.RoleReputation.stringValue(), "888");
}

TEST_F(OrderConfigModelTest, AServiceIsReadWithItsNeededItemsInOrder) {
  auto service = OrderIdIncrementModel::initWithDict(
      Json{{"Id", "s1"}, {"Name", "角色分离"}, {"Price", "20"}, {"NeedInfo", Json::array({{{"Key", "角色名"}}, {{"Key", "区服"}, {"Value", "一区"}}})}});
  EXPECT_EQ(service->Id.stringValue(), "s1");
  ASSERT_EQ(service->NeedInfo.size(), 2u);
  EXPECT_EQ(service->NeedInfo[0]->Key.stringValue(), "角色名");
  EXPECT_TRUE(service->NeedInfo[0]->Value.isNil());
  EXPECT_EQ(service->NeedInfo[1]->Value.stringValue(), "一区");
  EXPECT_FALSE(service->isSeletedIncrement);
  // The null entry stands for a dictionary without NeedInfo, and the text for one of the wrong
  // type. Both must give an empty list and still a usable service.
  for (const Json& needs : {Json(), Json("text")}) {
    Json dict{{"Id", "s2"}};
    if (!needs.is_null()) dict["NeedInfo"] = needs;
    EXPECT_TRUE(OrderIdIncrementModel::initWithDict(dict)->NeedInfo.empty());
  }
}

// Reduces a section to its row tags, so one comparison covers the number of rows, their identity
// and their order.
std::vector<long long> tags(const OrderFillCoordinate::Section& section) {
  std::vector<long long> out;
  for (const auto& row : section) out.push_back(row->cellTag);
  return out;
}

TEST_F(OrderConfigModelTest, TheSectionsOfEachTradingMode) {
  // One model is changed step by step, and each section is built from its state at that moment, so
  // the order of these blocks matters.
  auto model = std::make_shared<OrderConfigModel>();
  model->commodityTitle = "极品";
  model->singlePrice = *Money::parse("12.5");
  auto goods = OrderFillCoordinate::baseCellConfigWithModel(model);
  ASSERT_EQ(goods.size(), 4u);
  EXPECT_EQ(goods[2]->titleDescription, "￥12.50");
  EXPECT_EQ(goods[3]->classNameOfCell, "OrderFillQtyCell");
  // Insurance adds a fifth row after the quantity. The account section below is built with the
  // flag still on and gets no such row.
  model->isIndemnity = true;
  goods = OrderFillCoordinate::baseCellConfigWithModel(model);
  EXPECT_EQ(tags(goods), (std::vector<long long>{0, 0, 0, 0, 20151204}));

  auto account = OrderFillCoordinate::idCellConfigWithModel(model);
  EXPECT_EQ(tags(account), (std::vector<long long>{1001, 1002, 1003}));
  EXPECT_EQ(account[2]->title, "帐号价格");

  model->isIndemnity = false;
  model->IncrementConfigArray = {std::make_shared<OrderIdIncrementModel>(), std::make_shared<OrderIdIncrementModel>()};
  // Service tags count up from 20151105 by position, so the second service gets 20151106. Without
  // insurance the first service row carries no section header.
  auto services = OrderFillCoordinate::incrementConfigWithModel(model);
  EXPECT_EQ(tags(services), (std::vector<long long>{20151105, 20151106}));
  EXPECT_EQ(services[0]->sectionHeight, 0);
  EXPECT_EQ(services[0]->sectionView, nullptr);
  model->isIndemnity = true;
  services = OrderFillCoordinate::incrementConfigWithModel(model);
  // The insurance row goes in front and brings the header with it, as the header hangs on the
  // first row; the service tags do not shift.
  EXPECT_EQ(tags(services), (std::vector<long long>{20151204, 20151105, 20151106}));
  EXPECT_EQ(services[0]->sectionHeight, 30);
  EXPECT_NE(services[0]->sectionView, nullptr);

  auto contact = OrderFillCoordinate::infomationConfigWithModel(model);
  EXPECT_EQ(tags(contact), (std::vector<long long>{1005, 1004})) << "QQ before phone";
  // The callback does nothing, since the test looks at the rows and taps none of them.
  auto login = OrderFillCoordinate::loginCellConfigWithModel(model, [] {});
  ASSERT_EQ(login.size(), 2u);
  EXPECT_EQ(login[0]->sectionHeight, 44);
  EXPECT_EQ(login[1]->classNameOfCell, "OrderFillLoginCodeCell");
}

}  // namespace

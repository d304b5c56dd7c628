/*
 * Checks two static helpers that read an order's model: one collects its filled role fields into a
 * dictionary, the other describes the form's receiving row. The models are filled by hand, with no
 * reply or screen involved.
 */
#include "order/place/records/OrderFillCoordinate.h"
#include "platform/core/Json.h"
#include "support/AppTest.h"

namespace {

using platform::Json;
using vorn::OrderConfigModel;
using vorn::OrderFillCoordinate;

class OrderFillCoordinateTest : public vorn::test::AppTest {};

TEST_F(OrderFillCoordinateTest, TheFilledRoleFieldsAreThoseWithText) {
  auto model = std::make_shared<OrderConfigModel>();
  // GameId has text too, yet the expected result lacks it: text is not enough, the key must also
  // be one of the role fields.
  model->setValuesForKeysWithDictionary(Json{{"ReceivingRole", "剑侠"},
                                             {"RoleGrade", ""},
                                             {"BuyerTel", "13800000000"},
                                             {"BuyerQQ", nullptr},
                                             {"RoleId", 12345},  // not text
                                             {"GameId", "g1"}});
  EXPECT_EQ(OrderFillCoordinate::returnDictWithConfigModel(model).json(),
            (Json{{"ReceivingRole", "剑侠"}, {"BuyerTel", "13800000000"}}));
  EXPECT_EQ(OrderFillCoordinate::returnDictWithConfigModel(nullptr).json(), Json::object());
}

TEST_F(OrderFillCoordinateTest, TheReceivingRowGrowsWithTheAskedLines) {
  struct Case {
    bool phone;
    int entries;
    double height;
  };
  // With a phone, n asked entries give 25n - 7 points: 3 give 68, 4 give 93, 9 give 218. The
  // exceptions are 0 and 2, which give 48 (the formula would make 2 entries 43). Without a phone,
  // 4 entries still give 48.
  const Case cases[] = {{false, 4, 48}, {true, 2, 48}, {true, 3, 68}, {true, 4, 93},
                        {true, 9, 218}, {true, 0, 48}, {true, 1, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phone << " " << c.entries);
    auto model = std::make_shared<OrderConfigModel>();
    if (c.phone) model->BuyerTel = "13800000000";
    Json asked = Json::object();
    for (int i = 0; i < c.entries; ++i) asked["k" + std::to_string(i)] = "label";
    model->inputDict = asked;
    auto rows = OrderFillCoordinate::addressCellConfigWithModel(model);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->classNameOfCell, "OrderFillCustomCell");
    EXPECT_EQ(rows[0]->model, model);
    EXPECT_EQ(rows[0]->sectionHeight, 32);
    EXPECT_EQ(rows[0]->cellTag, 0);
    EXPECT_EQ(rows[0]->heightOfCell, c.height);
  }
}

}  // namespace

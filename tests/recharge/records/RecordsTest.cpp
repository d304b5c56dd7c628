/*
 * Pins down how recharge records take in a reply and what they derive from it, with no request
 * sent. Records are filled from key and value dictionaries, and a list of such item records is
 * handed to a PointOrderFillModel, which sorts them by ItemName into its titles, prices and choice
 * lists. Other tests cover the row marks on fetched lists, the title height and the price text.
 * Values keep the JSON type they came with, so many checks compare json() rather than
 * stringValue().
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "recharge/records/DataBizofferIdModel.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "recharge/records/RechargeMoney.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using nlohmann::json;

class RechargeRecordsTest : public AppTest {
 protected:
  // Name and value are taken as json so that a test can send a number or a text; the title is an
  // empty text unless given.
  static std::shared_ptr<DataGameCategoryModel> item(const json& name, const json& value, const char* title = "") {
    auto record = std::make_shared<DataGameCategoryModel>();
    record->setValuesForKeysWithDictionary(json{{"ItemName", name}, {"ItemValue", value}, {"ItemTitle", title}});
    return record;
  }
  // Joins each entry's text and row mark, such as 直充/106, so one comparison covers the split, the
  // order and the mark.
  static std::vector<std::string> names(const DataGameAreaModel::List& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.push_back(entry->Name.stringValue() + "/" + entry->pointFillOrderCellType.stringValue());
    return out;
  }
};

TEST_F(RechargeRecordsTest, TheCategoryRecordKeepsEveryKnownKeyAsItCameAndIgnoresTheRest) {
  DataGameCategoryModel record;
  record.setValuesForKeysWithDictionary(json{{"Key", 2026300001}, {"ServiceType", 4}, {"Status", 0}, {"Unknown", "x"},
                                             {"ItemName", 7}, {"Id", "2011"}, {"Channels", json::array()}, {"CateName", "10元"}});
  EXPECT_EQ(record.Key.json(), 2026300001);
  EXPECT_EQ(record.ServiceType.json(), 4);
  EXPECT_EQ(record.ItemName.json(), 7) << "a number stays a number";
  EXPECT_EQ(record.Id.json(), "2011") << "a text stays a text";
  EXPECT_TRUE(record.Channels.isArray());
  EXPECT_EQ(record.CateName.stringValue(), "10元");
  EXPECT_FALSE(record.toDictionary().contains("Unknown"));
  EXPECT_TRUE(record.GameName.isNil());
}

TEST_F(RechargeRecordsTest, TheDescriptionFillsTheOrderRecordItemByItem) {
  PointOrderFillModel order;
  order.accountValue = "typed before";
  // ItemName decides where each item goes. The ChargeType value 直充;代充 is cut at the semicolon into
  // two entries marked 106, and 新用户; into two marked 107, the second with an empty name.
  order.codeDataWithDetailArray({item("Icon", "a.png"), item("BizOfferName", "幻境方舟 30元"), item("Price", "12.5"),
                                 item("BuyNum", 5), item("ChargeType", "直充;代充"), item("UserType", "新用户;"),
                                 item("GameAreaServer", 0), item("AccountCard", "", "游戏帐号"),
                                 item("GameTempPwd", "", "临时密码"), item("CategoryName", "点卡")});
  EXPECT_EQ(order.title, "商品名称");
  EXPECT_EQ(order.titleDescription, "幻境方舟 30元");
  EXPECT_EQ(order.cellHeightOfTitle, 48) << "one line";
  EXPECT_EQ(order.singlePriceTitle, "单价");
  EXPECT_EQ(order.singlePrice.json(), "12.5") << "kept as sent";
  // BuyNum fills pointQty with 5, while the quantity to order starts at 1.
  EXPECT_EQ(order.pointQty.json(), 5);
  EXPECT_EQ(order.Quantity.json(), 1);
  EXPECT_EQ(names(order.chargeTypeArray), (std::vector<std::string>{"直充/106", "代充/106"}));
  EXPECT_EQ(names(order.userTypeArray), (std::vector<std::string>{"新用户/107", "/107"})) << "an empty last piece";
  EXPECT_TRUE(order.isGameAreaServer) << "whatever the value says";
  EXPECT_EQ(order.accountTitle, "游戏帐号");
  EXPECT_EQ(order.gameTempPwdTitle, "临时密码");
  EXPECT_FALSE(order.gameUserNameTitle);
  EXPECT_EQ(order.accountValue, "typed before") << "the buyer's entries are not touched";

  // A second description is read into the same order, so its charge type must take the place of
  // the first two without clearing what the buyer chose.
  order.chargeType = "代充";
  order.codeDataWithDetailArray({item("ChargeType", "网银")});
  EXPECT_EQ(names(order.chargeTypeArray), (std::vector<std::string>{"网银/106"})) << "replaced, not extended";
  EXPECT_EQ(order.chargeType, "代充") << "the chosen text stays";
}

TEST_F(RechargeRecordsTest, ADescriptionWithoutLimitOrTypesLeavesThemUnset) {
  PointOrderFillModel order;
  order.codeDataWithDetailArray({item("BizOfferName", "点卡")});
  // The starting quantity of 1 seen with a BuyNum item is absent here, so both stay nil.
  EXPECT_TRUE(order.pointQty.isNil());
  EXPECT_TRUE(order.Quantity.isNil());
  EXPECT_TRUE(order.chargeTypeArray.empty());
  EXPECT_TRUE(order.userTypeArray.empty());
  EXPECT_FALSE(order.isGameAreaServer);
}

TEST_F(RechargeRecordsTest, ALongOfferNameGetsARowTallEnoughForItsLines) {
  EXPECT_EQ(PointOrderFillModel::heightOfTitle("短名"), 48);
  const double tall = PointOrderFillModel::heightOfTitle(std::string(40, 'W') + " 幻境方舟点卡三十元客服快充长名称长名称");
  EXPECT_GT(tall, 48);
  EXPECT_EQ(tall, std::floor(tall)) << "a whole number of points";
}

TEST_F(RechargeRecordsTest, FetchedListsAreMarkedWithTheRowTheyAreFor) {
  PointOrderFillModel order;
  auto area = std::make_shared<DataGameAreaModel>();
  area->Name = "双线一区";
  order.setAreaIdArray({area});
  // The setter writes the mark into the entries themselves, which the test sees through its own
  // shared pointer: 104 for areas, 105 for servers.
  EXPECT_EQ(area->pointFillOrderCellType.json(), 104);
  auto server = std::make_shared<DataGameAreaModel>();
  order.setServerIdArray({server});
  EXPECT_EQ(server->pointFillOrderCellType.json(), 105);
}

TEST_F(RechargeRecordsTest, PricesAreReadExactlyAndShownToTheFen) {
  struct Case {
    json yuan;
    const char* shown;
  };
  // Half a fen rounds up, so 0.005 becomes 0.01, while 28.494 drops to 28.49. An empty text, a
  // text that is no number and null all read as zero.
  const Case cases[] = {{"12.5", "12.50"}, {"49.50", "49.50"}, {9.9, "9.90"}, {30, "30.00"},   {"0.005", "0.01"},
                        {"28.494", "28.49"}, {"", "0.00"},   {"abc", "0.00"}, {nullptr, "0.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yuan.dump());
    EXPECT_EQ(recharge_money::priceText(platform::Value(c.yuan)), c.shown);
  }
  EXPECT_EQ(recharge_money::priceText(recharge_money::priceOf("9.9").times(3)), "29.70") << "not 29.699999";
}

TEST_F(RechargeRecordsTest, TheOfferRecordKeepsTheLookupAsItCame) {
  DataBizofferIdModel offer;
  offer.setValuesForKeysWithDictionary(json{{"BizofferId", "HF26010050"}, {"AreaId", 11}, {"AreaName", "广东"},
                                            {"GameName", "移动"}, {"Price", "49.5"}, {"Extra", 1}});
  EXPECT_EQ(offer.BizofferId.stringValue(), "HF26010050");
  EXPECT_EQ(offer.AreaId.json(), 11);
  EXPECT_EQ(offer.Price.json(), "49.5");
  EXPECT_FALSE(offer.toDictionary().contains("Extra"));
}

}  // namespace
}  // namespace vorn::test

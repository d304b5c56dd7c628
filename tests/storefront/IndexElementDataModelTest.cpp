#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "storefront/records/IndexElementDataModel.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using nlohmann::json;

class IndexElementDataModelTest : public AppTest {
 protected:
  // A new model for each link, so a field found nil was left nil by that link and holds nothing
  // over from the case before.
  static std::shared_ptr<IndexElementDataModel> fromLink(const std::string& url) {
    auto model = std::make_shared<IndexElementDataModel>();
    model->configModelWithReceiveUrl(url);
    return model;
  }
};

TEST_F(IndexElementDataModelTest, ALinksHostNamesTheActionAndItsQueryTheValues) {
  struct Case {
    const char* link;
    json action;  // null: none
    json values;  // the five link fields that hold a value
  };
  // CardOrder takes its action from Type: 3 gives 147, 2 gives 148, and 4 or no Type gives none,
  // though the values are still read. Host and query names are matched with their case, while the
  // scheme may be anything. Percent signs are not decoded. A space spoils the whole link, so even
  // its id is lost.
  const Case cases[] = {
      {"bVorn://GoodDetail?id=1001&ServiceType=5", 134, {{"CommodityId", "1001"}, {"ServiceType", "5"}}},
      {"bVorn://CardOrder?id=77&Type=3&GameId=12", 147, {{"CommodityId", "77"}, {"CardType", "3"}, {"GameId", "12"}}},
      {"bVorn://CardOrder?id=77&Type=2&GameId=12", 148, {{"CommodityId", "77"}, {"CardType", "2"}, {"GameId", "12"}}},
      {"bVorn://CardOrder?id=77&Type=4", nullptr, {{"CommodityId", "77"}, {"CardType", "4"}}},
      {"bVorn://CardOrder?id=77", nullptr, {{"CommodityId", "77"}}},
      {"bVorn://LoKitQR?OrderId=5566&ServiceType=1", 143, {{"OrderId", "5566"}, {"ServiceType", "1"}}},
      // An order detail without an order leads nowhere.
      {"bVorn://LoKitQR?OrderId=&ServiceType=1", nullptr, {{"OrderId", ""}, {"ServiceType", "1"}}},
      {"bVorn://LoKitQR?ServiceType=1", nullptr, {{"ServiceType", "1"}}},
      // Nor one without its trading mode, which the order is looked up by.
      {"bVorn://LoKitQR?OrderId=5566", nullptr, {{"OrderId", "5566"}}},
      {"bVorn://LoKitQR?OrderId=5566&ServiceType=", nullptr, {{"OrderId", "5566"}, {"ServiceType", ""}}},
      {"bVorn://LoKitQR?OrderId=5566&servicetype=1", nullptr, {{"OrderId", "5566"}}},
      {"bVorn://gooddetail?id=1", nullptr, {{"CommodityId", "1"}}},
      {"bVorn://GoodDetail", 134, json::object()},
      {"bVorn://GoodDetail?id=1&id=2", 134, {{"CommodityId", "2"}}},
      {"bVorn://GoodDetail?id=a=b=c", 134, {{"CommodityId", "c"}}},
      {"bVorn://CardOrder?GameId=a%20b&Type=3", 147, {{"GameId", "a%20b"}, {"CardType", "3"}}},
      {"bVorn://GoodDetail?Id=1&serviceType=2&other=3", 134, json::object()},
      {"bVorn://GoodDetail?id", 134, {{"CommodityId", "id"}}},
      {"anything://LoKitQR?OrderId=1&ServiceType=2", 143, {{"OrderId", "1"}, {"ServiceType", "2"}}},
      {"bVorn://Elsewhere?id=1", nullptr, {{"CommodityId", "1"}}},
      {"bVorn://GoodDetail?id=1 2", nullptr, json::object()},
      {"", nullptr, json::object()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    auto model = fromLink(c.link);
    EXPECT_EQ(model->Action.json(), c.action);
    json values = json::object();
    for (const char* key : {"CommodityId", "CardType", "GameId", "OrderId", "ServiceType"}) {
      // A nil field is left out but an empty text is kept, so "OrderId=" must give an entry with
      // "" and a link without OrderId must give none.
      const platform::Value value = model->valueForKey(key);
      if (!value.isNil()) values[key] = value.json();
    }
    EXPECT_EQ(values, c.values);
    EXPECT_TRUE(model->jumpType.isNil());
  }
}

TEST_F(IndexElementDataModelTest, AHomeElementIsFilledByItsKeys) {
  IndexElementDataModel element;
  element.setValuesForKeysWithDictionary(json{{"Action", 131},
                                              {"LinkUrl", "http://127.0.0.1:18080/h5/sign"},
                                              {"Code", 7001},
                                              {"PicUrl", "http://127.0.0.1:18080/pic/1.png"},
                                              {"transitionModel", "ModalPushPopTransitionAnimation"},
                                              {"isNewQuestion", true},
                                              {"Unknown", 1}});
  EXPECT_EQ(element.Action.json(), 131);
  EXPECT_EQ(element.Code.json(), 7001);
  EXPECT_EQ(element.transitionModel.json(), "ModalPushPopTransitionAnimation");
  EXPECT_TRUE(element.isNewQuestion);
  // The five link keys, and a key that is absent clears its field.
  element.setValuesForKeysWithDict(json{{"id", "9"}, {"Type", 3}});
  // A value keeps the kind it came in: "9" stays a text and 3 a number.
  EXPECT_EQ(element.CommodityId.json(), "9");
  EXPECT_EQ(element.CardType.json(), 3);
  EXPECT_TRUE(element.GameId.isNil());
  // The rules behind the link cases, tried directly: the later "a" wins, a name without "=" is its
  // own value, and "c=2=3" keeps what follows the last "=".
  EXPECT_EQ(IndexElementDataModel::getParameterInfoWithQueryArray({"a=1", "b", "c=2=3", "a=4"}).json(),
            (json{{"a", "4"}, {"b", "b"}, {"c", "3"}}));
}

}  // namespace
}  // namespace vorn::test

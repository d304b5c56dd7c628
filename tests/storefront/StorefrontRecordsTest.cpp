/*
 * Checks the JSON that a goods-list selection or a set of search criteria is turned into, for the
 * product list request and for a favourite record. Whole objects are compared, so a stray or
 * missing key fails just as a wrong value does. The list request leaves names out, while a
 * favourite keeps them beside the ids and can be read back into a selection.
 */
#include "net/NetRestDoBaseModel.h"
#include "platform/core/Json.h"
#include "storefront/requests/NetCollectionCreatInfoModel.h"
#include "storefront/NetRestDoSearchProductListModel.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

class StorefrontRecordsTest : public AppTest {};

TEST_F(StorefrontRecordsTest, GoodsListParametersFromTheSelection) {
  auto request = NetRestDoBaseModel::create<NetRestDoSearchProductListModel>();
  auto selection = std::make_shared<DataGameListModel>();
  // Nothing chosen: only the trading modes.
  EXPECT_EQ(request->getParaInfoWithListModel(selection).json(), Json({{"ts", "2,1,5"}}));
  // A null selection counts as one with nothing chosen, not as an error.
  EXPECT_EQ(request->getParaInfoWithListModel(nullptr).json(), Json({{"ts", "2,1,5"}}));

  selection->gm = "106";
  selection->gameName = "九霄云梦录";  // names are not sent
  selection->ga = "10601";
  selection->gs = 1060101;
  selection->raceid = "7";
  selection->cate = "21|22";
  selection->ps = 15;
  // The argument is not the page number itself: with a page size of 15, setPage(15) comes out as p
  // = 2.
  selection->setPage(15);
  selection->lp = "50";
  selection->hp = "100";
  selection->sort = "UnitPrice_asc";
  selection->Nakedico = "1";
  selection->Retrieveico = "1";
  selection->Flag = "!";
  selection->subcate = "2101";
  selection->keyword = "";  // an empty text asks for nothing
  // Set here yet absent from the expected object: the list request does not carry the kind, while
  // a favourite record does.
  selection->basictype = 1;
  EXPECT_EQ(request->getParaInfoWithListModel(selection).json(),
            Json({{"gm", "106"},
                  {"ga", "10601"},
                  {"gs", 1060101},
                  {"raceid", "7"},
                  {"cate", "21|22"},
                  {"p", 2},
                  {"ps", 15},
                  {"lp", "50"},
                  {"hp", "100"},
                  {"sort", "UnitPrice_asc"},
                  {"Nakedico", "1"},
                  {"Retrieveico", "1"},
                  {"Flag", "!"},
                  {"subcate", "2101"},
                  {"ts", "2,1,5"}}));
}

TEST_F(StorefrontRecordsTest, FavouriteRecordsOfAGame) {
  auto selection = std::make_shared<DataGameListModel>();
  selection->gm = "106";
  selection->gameName = "九霄云梦录";
  selection->ga = "10601";
  selection->areaName = "电信一区";
  selection->ts = 2;
  selection->basictype = 14;
  // Set only to show that it is left out of the record.
  selection->keyword = "not in the record";
  EXPECT_EQ(NetCollectionCreatInfoModel::getCollectionParaInfo(selection).json(),
            Json({{"gm", "106"},
                  {"gameName", "九霄云梦录"},
                  {"ga", "10601"},
                  {"areaName", "电信一区"},
                  {"ts", 2},
                  {"basictype", 14}}));

  // The criteria name the same facts differently: GameServerId has to come out as gs, GameCampId
  // as raceid and tradingType as ts. No area is set, so neither ga nor areaName may appear.
  auto criteria = std::make_shared<SearchDataModel>();
  criteria->GameId = "106";
  criteria->GameName = "九霄云梦录";
  criteria->GameServerId = "1060101";
  criteria->GameServerName = "紫霞";
  criteria->GameCampId = "7";
  criteria->GameCampName = "天道";
  criteria->cate = "21";
  criteria->tradingType = 1;
  // Zero is a real kind and must be written as 0. A mapping that took 0 for "not set" would drop
  // the key.
  criteria->setBasicType(0);
  criteria->setKeyword("not in the record");
  EXPECT_EQ(NetCollectionCreatInfoModel::getCollectionParaInfoWithSearchModel(criteria).json(),
            Json({{"gm", "106"},
                  {"gameName", "九霄云梦录"},
                  {"gs", "1060101"},
                  {"serverName", "紫霞"},
                  {"raceid", "7"},
                  {"campName", "天道"},
                  {"cate", "21"},
                  {"ts", 1},
                  {"basictype", 0}}));
  // The record reads back as the selection it describes (favourites and footprints do so).
  DataGameListModel back;
  back.setValuesForKeysWithDictionary(NetCollectionCreatInfoModel::getCollectionParaInfoWithSearchModel(criteria));
  EXPECT_EQ(back.gm.stringValue(), "106");
  EXPECT_EQ(back.campName.stringValue(), "天道");
  EXPECT_EQ(back.basictype.intValue(), 0);

  // Without criteria the result is an empty object, not a JSON null.
  EXPECT_EQ(NetCollectionCreatInfoModel::getCollectionParaInfoWithSearchModel(nullptr).json(), Json::object());
  auto request = NetRestDoBaseModel::create<NetCollectionCreatInfoModel>();
  // Method and version are in place as soon as create() returns, before any parameters are given.
  EXPECT_EQ(request->method, "zamet.mobileservice.collection.create");
  EXPECT_EQ(request->vers, "1.0");
}

}  // namespace
}  // namespace vorn::test

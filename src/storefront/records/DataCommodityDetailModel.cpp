/*
 * Holds one offer's detail and rewrites it as the content of a favourite or of a footprint. The
 * property table fills the fields by key, with the three lists going through listProperty()
 * because their elements are records themselves. The two para-info methods then read those fields,
 * each writing its own key names. Both leave out what is unset, so an offer has to be filled
 * before either is called.
 */
#include "storefront/records/DataCommodityDetailModel.h"

#include "foundation/IdText.h"
#include "foundation/OperationHelp.h"
#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

namespace {

using platform::Json;

// Only an unset field is left out: a price of "" or a basic type of 0 is set and is still written.
template <class T>
void putIfSet(Json& dict, const char* key, const std::optional<T>& value) {
  if (value) dict[key] = *value;
}

// Ids are held as texts, so the kind they are sent in is decided here: "12" goes in as the number
// 12. Writing the text instead would change the content's JSON, and with it the digest that names
// the favourite.
void putId(Json& dict, const char* key, const std::optional<std::string>& id) {
  if (id) dict[key] = idAsSent(*id).json();
}

// A list property: filled from an array of dictionaries, anything else empties it.
template <class Record>
auto listProperty(std::vector<std::shared_ptr<Record>> DataCommodityDetailModel::*member) {
  // The pair holds the setter first and the getter second, the order in which the table's add()
  // receives them. Both lambdas copy the member pointer, so they stay valid after this call
  // returns.
  return std::make_pair(
      std::function<void(DataCommodityDetailModel&, const platform::Value&)>(
          [member](DataCommodityDetailModel& model, const platform::Value& value) {
            // The whole list is replaced, so filling a model again does not append to the earlier
            // records.
            model.*member = recordsFromArray<Record>(value);
          }),
      std::function<bool(const DataCommodityDetailModel&, Json&)>(
          [member](const DataCommodityDetailModel& model, Json& out) {
            return arrayOfRecords(model.*member, out);
          }));
}

}  // namespace

// Keys, value kinds and the form of each value all shape the JSON text whose digest identifies the
// favourite, so a change to any of them makes the same offer look like a different one.
platform::Value DataCommodityDetailModel::getDetailCollectionParaInfo() const {
  Json dict = Json::object();
  putIfSet(dict, "productid", BizOfferId);
  putIfSet(dict, "proprice", Price);
  putIfSet(dict, "servertype", ServiceType);
  putIfSet(dict, "title", Title);
  // One known name is enough to write the key; the names that are unset are passed as empty texts.
  if (GameName || AreaName || ServerName) {
    dict["areaserver"] =
        OperationHelp::getGameInfo(GameName.value_or(""), AreaName.value_or(""), ServerName.value_or(""), "", "/");
  }
  putId(dict, "gm", GameId);
  putId(dict, "ga", AreaId);
  putId(dict, "gs", ServerId);
  if (!Signs.empty()) {
    // Signs of an account offer carry no type: they add nothing to the list.
    std::string ids;
    // Signs with ids 3, none and 12 give "3;12;": the one without an id is skipped, and the last
    // id keeps its semicolon.
    for (const auto& sign : Signs) {
      if (sign && sign->Id) ids += std::to_string(*sign->Id) + ";";
    }
    // Signs may be present and yet none carry an id; the key is then left out instead of being
    // sent empty.
    if (!ids.empty()) dict["sigh"] = ids;
  }
  putIfSet(dict, "protype", BasicType);
  return dict;
}

// Several fields change name on the way: BizOfferId becomes "Id", BasicType becomes
// "BizofferBasicType" and Title becomes "Name". Game, area and server go in by name only, without
// their ids.
platform::Value DataCommodityDetailModel::getDetailZuJiParaInfo() const {
  Json dict = Json::object();
  putIfSet(dict, "Id", BizOfferId);
  putIfSet(dict, "ServiceType", ServiceType);
  putIfSet(dict, "BizofferBasicType", BasicType);
  putIfSet(dict, "Name", Title);
  putIfSet(dict, "Price", Price);
  putIfSet(dict, "GameName", GameName);
  putIfSet(dict, "AreaName", AreaName);
  putIfSet(dict, "ServerName", ServerName);
  return dict;
}

const platform::PropertyTable& DataCommodityDetailModel::staticPropertyTable() {
  using M = DataCommodityDetailModel;
  // The three accessor pairs are made before the table that takes them, and like it they are built
  // once.
  static const auto signs = listProperty(&M::Signs);
  static const auto images = listProperty(&M::TCImagePaths);
  static const auto propertys = listProperty(&M::Propertys);
  static const platform::PropertyTable table = RecordProperties<M>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("ServiceType", &M::ServiceType)
                                                   .add("BasicType", &M::BasicType)
                                                   .add("GameId", &M::GameId)
                                                   .add("AreaId", &M::AreaId)
                                                   .add("ServerId", &M::ServerId)
                                                   .add("GameRaceId", &M::GameRaceId)
                                                   .add("CreditValue", &M::CreditValue)
                                                   .add("NotBuyStatus", &M::NotBuyStatus)
                                                   .add("QualifyType", &M::QualifyType)
                                                   .add("TradeCount", &M::TradeCount)
                                                   .add("Signs", signs.first, signs.second)
                                                   .add("TCImagePaths", images.first, images.second)
                                                   .add("Propertys", propertys.first, propertys.second)
                                                   .add("BizOfferId", &M::BizOfferId)
                                                   .add("Price", &M::Price)
                                                   .add("Title", &M::Title)
                                                   .add("GameName", &M::GameName)
                                                   .add("AreaName", &M::AreaName)
                                                   .add("ServerName", &M::ServerName)
                                                   .add("GameRaceName", &M::GameRaceName)
                                                   .add("TransQty", &M::TransQty)
                                                   .add("PostUserId", &M::PostUserId)
                                                   .add("GameRestoreInfo", &M::GameRestoreInfo)
                                                   .add("Content", &M::Content);
  return table;
}

}  // namespace vorn

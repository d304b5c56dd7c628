/*
 * Saves a favourite on the server and words the outcome for the user. A caller first builds a
 * record, either with one of the two getCollectionParaInfo methods here or from an offer's detail,
 * then passes it to getDataWithParaInfo(), which sends its JSON text together with the text's MD5
 * digest. The reply's fields are filled through the property table, and isSaved() and replyNote()
 * read them, so both are meaningful only after a reply has come in.
 */
#include "storefront/requests/NetCollectionCreatInfoModel.h"

#include <utility>

#include "foundation/StringMD5.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"

namespace vorn {

namespace {

using Field = std::pair<const char*, const platform::Value*>;

// Collects the fields that have a value; nil and null ones leave their key out instead of writing
// a null. The pairs hold pointers into the caller's model, which has to stay alive until this
// returns.
platform::Value recordOf(std::initializer_list<Field> fields) {
  platform::Json record = platform::Json::object();
  for (const auto& [key, value] : fields)
    if (!value->isNilOrNull()) record[key] = value->json();
  return record;
}

}  // namespace

void NetCollectionCreatInfoModel::configMutablePamas() {
  method = "zamet.mobileservice.collection.create";
  changesState = true;
  vers = "1.0";
}

void NetCollectionCreatInfoModel::getDataWithParaInfo(const platform::Value& record,
                                                      std::optional<long long> categoryId, CallBack success,
                                                      CallBack failure) {
  // The user is looked up at each request, so the token and "UID" follow the current login. With
  // nobody logged in both are sent as empty texts.
  auto user = NetCenter::defaultCenter()->loginUser();
  pamaToken = user ? user->Token : std::string();
  // The text is made once and used for both "Content" and "Name", so the digest always belongs to
  // exactly the text sent. A record that is not an object is sent as "{}".
  const std::string content = record.isObject() ? record.jsonText() : "{}";
  platform::Json params = {{"Content", content},
                           {"UID", user ? user->UserID : std::string()},
                           {"Name", MD5Encryption(content)}};
  // Without a category the key is left out; no default number is sent in its place.
  if (categoryId) params["CategoryId"] = *categoryId;
  modelLoadInfoWithPamaInfo(params, std::move(success), std::move(failure));
}

// The nil check comes first so that a reply without a code, or a model that has had no reply, does
// not pass for code 0, which means saved.
bool NetCollectionCreatInfoModel::isSaved() const { return !code.isNilOrNull() && code.intValue() == 0; }

// Success wins over any message the reply carries. Otherwise the server's own reason is shown, and
// the caller's text is used only when that reason is empty.
std::string NetCollectionCreatInfoModel::replyNote(const std::string& keptAlready) const {
  if (isSaved()) return "收藏成功";
  const std::string reason = message.stringValue();
  return reason.empty() ? keptAlready : reason;
}

const platform::PropertyTable& NetCollectionCreatInfoModel::propertyTable() const {
  // The parent's keys are inherited first, and the four reply fields are added to them.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetCollectionCreatInfoModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetCollectionCreatInfoModel::code)
                                                   .add("message", &NetCollectionCreatInfoModel::message)
                                                   .add("Response", &NetCollectionCreatInfoModel::Response)
                                                   .add("isSuccess", &NetCollectionCreatInfoModel::isSuccess);
  return table;
}

// Writes the same eleven keys as the search-model variant below, so a game gives the same content
// from either source when the values agree. A key or value kind changed in only one of them would
// give that game two digests.
platform::Value NetCollectionCreatInfoModel::getCollectionParaInfo(const std::shared_ptr<DataGameListModel>& model) {
  if (!model) return platform::Value(platform::Json::object());
  return recordOf({{"gm", &model->gm},
                   {"ga", &model->ga},
                   {"gs", &model->gs},
                   {"raceid", &model->raceid},
                   {"cate", &model->cate},
                   {"gameName", &model->gameName},
                   {"areaName", &model->areaName},
                   {"serverName", &model->serverName},
                   {"campName", &model->campName},
                   {"ts", &model->ts},
                   {"basictype", &model->basictype}});
}

// The search record names its fields differently, so they are mapped here: GameAreaId goes to
// "ga", GameCampId to "raceid" and tradingType to "ts". A null model gives an empty object, as
// above.
platform::Value NetCollectionCreatInfoModel::getCollectionParaInfoWithSearchModel(
    const std::shared_ptr<SearchDataModel>& model) {
  if (!model) return platform::Value(platform::Json::object());
  return recordOf({{"gm", &model->GameId},
                   {"ga", &model->GameAreaId},
                   {"gs", &model->GameServerId},
                   {"raceid", &model->GameCampId},
                   {"cate", &model->cate},
                   {"gameName", &model->GameName},
                   {"areaName", &model->GameAreaName},
                   {"serverName", &model->GameServerName},
                   {"campName", &model->GameCampName},
                   {"ts", &model->tradingType},
                   {"basictype", &model->BasicType}});
}

}  // namespace vorn

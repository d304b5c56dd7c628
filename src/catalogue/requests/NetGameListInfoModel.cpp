/*
 * Builds the request for the game list and takes in its reply, which must pass a row of checks
 * before the local database is touched. The outer Status has to be 0, BizResult has to be an
 * object, its code has to be 0 and its Response has to hold a list. The first check that fails
 * ends the method, so the store then keeps what it had.
 */
#include "catalogue/requests/NetGameListInfoModel.h"

#include "platform/core/Json.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

// The games of a Response: its JSON text read, or a list sent as it is (read in place); none
// otherwise.
std::optional<platform::Value> gamesOf(const platform::Value& response) {
  if (response.isArray()) return response;
  auto text = response.string();
  if (!text) return std::nullopt;
  // Text that does not parse and text that parses to something other than an array both count as
  // no list, while "[]" is a list and goes on to the store.
  auto parsed = platform::parseJson(*text);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  return platform::Value(std::move(*parsed));
}

}  // namespace

void NetGameListInfoModel::configMutablePamas() {
  method = "zamet.mobileservice.gamesetting.get";
  vers = "1.0";
  feild = "";
}

platform::Value NetGameListInfoModel::getParaInfoWithDBVersion(const platform::Value& version) const {
  platform::Json params = {{"DeviceType", "iphone"}};
  if (!version.isNil()) params["DbVersion"] = version.json();
  return params;
}

void NetGameListInfoModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  if (!reply.isObject() || OpenAPIStatus.isNilOrNull() || OpenAPIStatus.intValue() != 0) return;
  const platform::Value biz = reply["BizResult"];
  if (!biz.isObject()) return;
  // Both are kept before the code is checked, so a refused request still leaves its code and
  // message to read.
  code = biz["code"];
  message = biz["message"];
  if (code.isNilOrNull() || code.intValue() != 0) return;
  auto games = gamesOf(biz["Response"]);
  if (!games) return;
  // A list without games is stored too: the server withdrew every game.
  DBManger::shareDBManager()->cacheGameList(*games);
}

const platform::PropertyTable& NetGameListInfoModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetGameListInfoModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetGameListInfoModel::code)
                                                   .add("message", &NetGameListInfoModel::message);
  return table;
}

}  // namespace vorn

/*
 * Builds the question for the server's game list version and names the fields that take the
 * answer. No reply handling is overridden here: the property table ties the names code, message
 * and Response to the members, so a member renamed without its entry must keep the old key.
 */
#include "catalogue/requests/NetGameListVersionModel.h"

#include <algorithm>

#include "foundation/HandleHelp.h"
#include "platform/core/Json.h"

namespace vorn {

void NetGameListVersionModel::configMutablePamas() {
  method = "zamet.mobileservice.gamesettingversion.get";
  vers = "1.0";
  feild = "";
}

platform::Value NetGameListVersionModel::getParaInfoWithLocalVersion(const platform::Value& localVersion) const {
  // The server reads the app's version as one number made of its digits.
  std::string digits = HandleHelp::getAppVer();
  // std::remove only moves the kept characters forward and returns their new end, so erase must
  // cut off the tail: "2.3.1" has five characters, of which three stay.
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  platform::Json params = {{"DeviceType", "iphone"}, {"AppVersion", platform::Value(digits).intValue()}};
  // A nil version leaves the key out instead of sending a null.
  if (!localVersion.isNil()) params["LocalDbVersion"] = localVersion.json();
  return params;
}

const platform::PropertyTable& NetGameListVersionModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetGameListVersionModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetGameListVersionModel::code)
                                                   .add("message", &NetGameListVersionModel::message)
                                                   .add("Response", &NetGameListVersionModel::Response);
  return table;
}

}  // namespace vorn

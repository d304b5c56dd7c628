/*
 * Fetches news pushes by their ids: the request carries the ids as an array, and the reply's
 * result code decides whether its pushes are taken.
 */
#include "messages/NetMessageNewsEntityGet.h"

#include "platform/core/Json.h"

namespace vorn {

void NetMessageNewsEntityGet::configMutablePamas() {
  method = "zamet.mobileservice.news.getpush";
  vers = "1.0";
}

const platform::PropertyTable& NetMessageNewsEntityGet::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetMessageNewsEntityGet>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetMessageNewsEntityGet::code)
                                                   .add("message", &NetMessageNewsEntityGet::message);
  return table;
}

void NetMessageNewsEntityGet::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // An absent code reads as 0 and goes on; a non-zero one leaves dataArr as it was.
  if (code.intValue() != 0) return;
  const platform::Value response = reply["BizResult"]["Response"];
  // After code 0 dataArr is a list even when Response is missing, so a reader can loop over it
  // without a nil check.
  dataArr = response.isArray() ? response : platform::Value(platform::Json::array());
}

platform::Value NetMessageNewsEntityGet::getRequestDictWithIds(const std::vector<std::string>& Ids) {
  platform::Json ids = platform::Json::array();
  for (const auto& id : Ids)
    if (!id.empty()) ids.push_back(id);
  return platform::Json{{"Ids", std::move(ids)}};
}

}  // namespace vorn

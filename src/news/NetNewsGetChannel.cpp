/*
 * Names the channel-list request and reads its reply by key through a property table. The base
 * handles the reply first, then the keys of the inner response are set on the same object.
 */
#include "news/NetNewsGetChannel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetNewsGetChannel::configMutablePamas() {
  method = "zamet.mobileservice.news.getchannel";
  vers = "1.0";
}

const platform::PropertyTable& NetNewsGetChannel::propertyTable() const {
  // Built on the first call and shared by all instances. Inheriting the base's table keeps the
  // base's own keys settable too.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetNewsGetChannel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetNewsGetChannel::code)
                                                   .add("message", &NetNewsGetChannel::message)
                                                   .add("version", &NetNewsGetChannel::version)
                                                   .add("channel", &NetNewsGetChannel::channel);
  return table;
}

void NetNewsGetChannel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value biz = reply["BizResult"];
  // The code is tested only after the base has handled the reply. On a nonzero code or a BizResult
  // that is no object, the fields stay as the base left them.
  if (!biz.isObject() || code.intValue() != 0) return;
  const platform::Value response = biz["Response"];
  if (response.isObject()) setValuesForKeysWithDictionary(response);
}

platform::Value NetNewsGetChannel::getRequestDictWithVersion(const std::string& Version) {
  return platform::Json{{"Version", Version}};
}

}  // namespace vorn

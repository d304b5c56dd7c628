#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The news channel list ("zamet.mobileservice.news.getchannel"): the client sends the version
// of the list it keeps and gets the server's version and channels ({"id", "name", "url"}); the
// list may be empty when the client's is current. Needs no login. Main run loop only.
class NetNewsGetChannel : public NetRestDoBaseModel {
 public:
  platform::Value code;     // the reply's result code, 0 = success
  platform::Value message;  // the reply's result text
  platform::Value version;  // the version of the list sent
  platform::Value channel;  // the channels (a list of dictionaries)

  void configMutablePamas() override;
  // After the base: the keys of BizResult's "Response" when the code is 0.
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;

  // {"Version": the version of the kept list}.
  static platform::Value getRequestDictWithVersion(const std::string& Version);
};

}  // namespace vorn

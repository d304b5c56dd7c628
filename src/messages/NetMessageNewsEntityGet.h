#pragma once

#include <string>
#include <vector>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The fetch of news pushes by id ("zamet.mobileservice.news.getpush"): each with its time and
// its articles ({"pushid", "pushtime", "list": [{"title", "direction", "picurl", "linkurl"}]}).
// Needs no login. Main run loop only.
class NetMessageNewsEntityGet : public NetRestDoBaseModel {
 public:
  platform::Value code;     // the reply's result code, 0 = found
  platform::Value message;  // the reply's result text
  // The news pushes of a reply whose code is 0 (or absent); an empty list when it had none.
  platform::Value dataArr;

  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;

  // {"Ids": the ids in order, empty ones left out}.
  static platform::Value getRequestDictWithIds(const std::vector<std::string>& Ids);
};

}  // namespace vorn

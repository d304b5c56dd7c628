#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The order centre's search (zamet.ordercenter.search.get "1.0"); the reply is not read.
class NetOrderCenterSearchModel : public NetRestDoBaseModel {
 public:
  static platform::Value getPamaDictWithUid(const std::string& userId, long long orderStatus, long long count,
                                            const platform::Value& dateTime);
  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override {}
};

}  // namespace vorn

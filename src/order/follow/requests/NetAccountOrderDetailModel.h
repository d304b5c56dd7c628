#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// An account order's detail (zamet.trade.id.orderdetail.get "1.0"); the caller builds the
// parameters and the reply is not read.
class NetAccountOrderDetailModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;
  void downFinishConfigDataWith(const platform::Value& reply) override {}
};

}  // namespace vorn

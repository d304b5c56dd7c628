#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/KeyValue.h"

namespace vorn {

// The fields of a password request whose reply is only a result: the base's, then ResultNo
// and ResultDescription of BizResult. `M` declares both.
template <class M>
const platform::PropertyTable& resultPropertyTable() {
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription);
  return table;
}

}  // namespace vorn

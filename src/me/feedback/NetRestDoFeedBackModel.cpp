/*
 * Describes the request that posts feedback: its method name and version, its parameters, and the
 * reply keys read into the record.
 */
#include "me/feedback/NetRestDoFeedBackModel.h"

#include "foundation/HandleHelp.h"
#include "platform/core/Json.h"

namespace vorn {

void NetRestDoFeedBackModel::configMutablePamas() {
  method = "Zamet.cbo.feedback.post";
  vers = "1.0";
  feild = "";
  pamaToken = "";
}

platform::Value NetRestDoFeedBackModel::getPamaInfoWithFeedBackType(long long type, const std::string& info) {
  // The vers sent here is the app's version, read on each call, and not the "1.0" held in the
  // member vers.
  return platform::Json{{"device", "2"}, {"type", type}, {"info", info}, {"vers", HandleHelp::getAppVer()}};
}

const platform::PropertyTable& NetRestDoFeedBackModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetRestDoFeedBackModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("status", &NetRestDoFeedBackModel::status)
                                                   .add("feedbackResult", &NetRestDoFeedBackModel::feedbackResult);
  return table;
}

}  // namespace vorn

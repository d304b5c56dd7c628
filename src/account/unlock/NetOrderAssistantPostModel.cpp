/*
 * Names the server method and version for posting an unlock answer, and lists the reply fields
 * that the screen reads afterwards.
 */
#include "account/unlock/NetOrderAssistantPostModel.h"

namespace vorn {

void NetOrderAssistantPostModel::configMutablePamas() {
  method = "zamet.security.submitsafemodereleaseinfo.post";
  changesState = true;
  vers = "1.0";
}

const platform::PropertyTable& NetOrderAssistantPostModel::propertyTable() const {
  // Built on the first call and shared by all instances; the inherited table keeps the base
  // model's properties beside these two.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetOrderAssistantPostModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("IsSucceed", &NetOrderAssistantPostModel::IsSucceed)
                                                   .add("ErrorMessage", &NetOrderAssistantPostModel::ErrorMessage);
  return table;
}

}  // namespace vorn

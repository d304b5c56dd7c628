/*
 * Names the server method for the start-up advertisement, lists the reply's fields in a property
 * table, and copies the two addresses out of Response.
 */
#include "shell/NetPosterGetModel.h"

namespace vorn {

void NetPosterGetModel::configMutablePamas() {
  method = "zamet.mobileservice.ad.getstartupadlist";
  vers = "1.0";
}

const platform::PropertyTable& NetPosterGetModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetPosterGetModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetPosterGetModel::code)
                                                   .add("Response", &NetPosterGetModel::Response)
                                                   .add("message", &NetPosterGetModel::message);
  return table;
}

void NetPosterGetModel::downFinishConfigDataWith(const platform::Value& reply) {
  // The base goes first, as code and Response are read straight after it.
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // A missing or non-zero code, such as -14, leaves both addresses untouched.
  if (code.isNilOrNull() || code.intValue() != 0) return;
  imageUrl = Response["PicUrl"].string().value_or("");
  adWebLink = Response["LinkUrl"].string().value_or("");
}

}  // namespace vorn

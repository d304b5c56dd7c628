/*
 * Asks for the daily sign-in bonus and spreads the reply's payload over this object's own fields.
 * The same property table names the reply's outer fields and the payload's, so the object is
 * filled in two passes: the base class takes the reply, then Response is applied on top.
 */
#include "me/requests/NetSignModel.h"

#include "me/requests/ScoreRequests.h"
#include "platform/core/Json.h"

namespace vorn {

void NetSignModel::configMutablePamas() {
  method = "zamet.scoresystem.score.signin";
  changesState = true;
  vers = "1.0";
}

platform::Value NetSignModel::getParament() const { return score_detail::userParameters(); }

void NetSignModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // Turns an explicit JSON null into nil, so that the test below treats it like a missing code.
  if (code.isNull()) code = platform::Value();
  if (!code.isNil() && Response.isObject()) {
    setValuesForKeysWithDictionary(Response);
    return;
  }
  const platform::Value text = reply["FeedBackResult"];
  // An empty text from the server is kept as it is; just nil or null brings in the fallback.
  FeedBackResult = text.isNilOrNull() ? platform::Value("签到失败") : text;
}

const platform::PropertyTable& NetSignModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetSignModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetSignModel::code)
                                                   .add("message", &NetSignModel::message)
                                                   .add("Response", &NetSignModel::Response)
                                                   .add("issuccess", &NetSignModel::issuccess)
                                                   .add("signdays", &NetSignModel::signdays)
                                                   .add("score", &NetSignModel::score)
                                                   .add("FeedBackResult", &NetSignModel::FeedBackResult);
  return table;
}

}  // namespace vorn

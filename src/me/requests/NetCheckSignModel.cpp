/*
 * Asks for the sign-in state and sorts the reply by whether it carries a code. With one, the
 * fields inside Response are copied onto the model by the names in propertyTable; without one, the
 * caller is left a text to show.
 */
#include "me/requests/NetCheckSignModel.h"

#include "me/requests/ScoreRequests.h"
#include "platform/core/Json.h"

namespace vorn {

void NetCheckSignModel::configMutablePamas() {
  method = "zamet.scoresystem.score.checksign";
  vers = "1.0";
}

platform::Value NetCheckSignModel::getParaInfo() const { return score_detail::userParameters(); }

void NetCheckSignModel::downFinishConfigDataWith(const platform::Value& reply) {
  // Has to come first, since the tests below read code, Response and FeedBackResult.
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // A null code says no more than a missing one: callers compare it with -3 and -4.
  if (!code.isNilOrNull()) {
    // A Response that is not an object is skipped, and hassigned, signdays and score stay as they
    // were.
    if (Response.isObject()) setValuesForKeysWithDictionary(Response);
    return;
  }
  code = platform::Value();
  // Text from the reply is kept; only a missing, empty or non-text value is replaced.
  if (!FeedBackResult.isString() || FeedBackResult.stringValue().empty()) FeedBackResult = "获取签到信息异常";
}

const platform::PropertyTable& NetCheckSignModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetCheckSignModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetCheckSignModel::code)
                                                   .add("Response", &NetCheckSignModel::Response)
                                                   .add("hassigned", &NetCheckSignModel::hassigned)
                                                   .add("signdays", &NetCheckSignModel::signdays)
                                                   .add("score", &NetCheckSignModel::score)
                                                   .add("FeedBackResult", &NetCheckSignModel::FeedBackResult);
  return table;
}

}  // namespace vorn

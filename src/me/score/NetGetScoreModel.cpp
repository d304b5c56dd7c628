/*
 * Fetches the user's total score. The reply's BizResult is the bare number itself, not a
 * dictionary, so the reply is read by hand here and the base class's reading is not called. The
 * outcome is either score or a FeedBackResult text.
 */
#include "me/score/NetGetScoreModel.h"

#include "net/records/LoginUser.h"
#include "net/session/NetCenter.h"
#include "platform/core/Json.h"

namespace vorn {

void NetGetScoreModel::configMutablePamas() {
  method = "zamet.scoresystem.score.get";
  vers = "1.0";
}

platform::Value NetGetScoreModel::getParament() const {
  auto user = NetCenter::defaultCenter()->loginUser();
  return platform::Json{{"UID", user ? user->UserID : std::string()}};
}

void NetGetScoreModel::downFinishConfigDataWith(const platform::Value& reply) {
  // Kept before the checks, so that the status can be read after a failure as well.
  OpenAPIStatus = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  // A total of 0 is a valid score and passes; a number sent as text does not, and ends in the
  // failure text.
  if (!biz.isNilOrNull() && OpenAPIStatus.isNumber() && OpenAPIStatus.intValue() == 0 && biz.isNumber()) {
    score = biz;
    return;
  }
  const platform::Value text = reply["FeedBackResult"];
  FeedBackResult = text.isString() && !text.stringValue().empty() ? text : platform::Value("总集分获取失败");
}

const platform::PropertyTable& NetGetScoreModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetGetScoreModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("score", &NetGetScoreModel::score)
                                                   .add("FeedBackResult", &NetGetScoreModel::FeedBackResult);
  return table;
}

}  // namespace vorn

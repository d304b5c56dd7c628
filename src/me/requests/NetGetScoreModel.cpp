/*
 * Fetches a total score and reads the reply without the base class's handling. Either score or
 * FeedBackResult is set by a reply, and the other keeps its former value.
 */
#include "me/requests/NetGetScoreModel.h"

#include "me/requests/ScoreRequests.h"
#include "platform/core/Json.h"

namespace vorn {

void NetGetScoreModel::configMutablePamas() {
  method = "zamet.scoresystem.score.get";
  vers = "1.0";
}

platform::Value NetGetScoreModel::getParament() const { return score_detail::userParameters(); }

void NetGetScoreModel::downFinishConfigDataWith(const platform::Value& reply) {
  // Set by hand, because the base class's downFinishConfigDataWith is not called here.
  OpenAPIStatus = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  // Both tests must hold: a served reply whose BizResult is the text "120" still ends in the
  // failure text.
  if (score_detail::servedOk(reply) && biz.isNumber()) {
    score = biz;
    return;
  }
  FeedBackResult = score_detail::feedBackOr(reply, "总集分获取失败");
}

const platform::PropertyTable& NetGetScoreModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetGetScoreModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("score", &NetGetScoreModel::score)
                                                   .add("FeedBackResult", &NetGetScoreModel::FeedBackResult);
  return table;
}

}  // namespace vorn

/*
 * Requests a page of the user's score changes and reads the reply into scoreArray, or into a
 * FeedBackResult text when there is nothing to show. A page with records is also saved raw in the
 * user defaults before it is converted.
 */
#include "me/requests/NetScoreDetailModel.h"

#include "me/requests/ScoreRequests.h"
#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"

namespace vorn {

void NetScoreDetailModel::configMutablePamas() {
  method = "zamet.scoresystem.score.detail";
  vers = "1.0";
}

platform::Value NetScoreDetailModel::getParamentsWithDate(const std::string& time) const {
  return platform::Json{{"UID", score_detail::currentUserId()}, {"Time", time}, {"Count", kPageSize}};
}

void NetScoreDetailModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // Cleared before the checks, so that a failed or empty page leaves no records from an earlier
  // reply.
  scoreArray.clear();
  const platform::Value biz = reply["BizResult"];
  if (!score_detail::servedOk(reply) || !biz.isArray()) {
    FeedBackResult = score_detail::feedBackOr(reply, "集分明细获取失败");
    return;
  }
  if (biz.count() == 0) {
    FeedBackResult = "无更多集分明细";
    return;
  }
  // Reached only past both returns, so a failed or empty page does not overwrite the saved one.
  // There is one key, so the last page with records wins.
  platform::UserDefaults::standard()->setObject(
      platform::Value(platform::Json{{"BizResult", biz.json()}, {"UserID", score_detail::currentUserId()}}), kCacheKey);
  scoreArray = ScoreDetailModel::modelsWithArray(biz);
}

const platform::PropertyTable& NetScoreDetailModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetScoreDetailModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetScoreDetailModel::FeedBackResult);
  return table;
}

}  // namespace vorn

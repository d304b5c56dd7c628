#pragma once

#include <string>

#include "me/requests/ScoreDetailModel.h"
#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One page of the logged-in user's score changes (zamet.scoresystem.score.detail), at most 20
// records before the given time. A page with records is also kept under "ScoreDetailData" with
// the user it belongs to, so the history shows at once on the next visit. Main run loop only.
class NetScoreDetailModel : public NetRestDoBaseModel {
 public:
  static constexpr const char* kCacheKey = "ScoreDetailData";
  static constexpr int kPageSize = 20;

  ScoreDetailModel::List scoreArray;
  platform::Value FeedBackResult;

  void configMutablePamas() override;
  // {"UID": user id, "Time": the page's time text, "Count": 20}
  platform::Value getParamentsWithDate(const std::string& time) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The logged-in user's total score (zamet.scoresystem.score.get). It reads its reply itself: a
// number in BizResult of a Status-0 reply becomes `score`; otherwise FeedBackResult holds the
// reply's text or "总集分获取失败". Main run loop only.
class NetGetScoreModel : public NetRestDoBaseModel {
 public:
  platform::Value score;
  platform::Value FeedBackResult;

  void configMutablePamas() override;
  // {"UID": the logged-in user's id}
  platform::Value getParament() const;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

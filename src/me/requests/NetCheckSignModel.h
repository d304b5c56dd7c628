#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Today's sign-in state of the logged-in user (zamet.scoresystem.score.checksign). With a `code`
// the payload of `Response` lands on hassigned, signdays and score; without one FeedBackResult
// holds the reply's text or "获取签到信息异常". Main run loop only.
class NetCheckSignModel : public NetRestDoBaseModel {
 public:
  platform::Value code;
  platform::Value Response;
  platform::Value hassigned;
  platform::Value signdays;
  platform::Value score;
  platform::Value FeedBackResult;

  void configMutablePamas() override;
  // {"UID": the logged-in user's id}
  platform::Value getParaInfo() const;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

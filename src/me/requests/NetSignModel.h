#pragma once

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Collects today's sign-in bonus (zamet.scoresystem.score.signin). With a `code` and a
// `Response` dictionary the payload lands on issuccess, signdays and score; otherwise
// FeedBackResult holds the reply's top-level text or "签到失败". Main run loop only.
class NetSignModel : public NetRestDoBaseModel {
 public:
  platform::Value code;
  platform::Value message;
  platform::Value Response;
  platform::Value issuccess;
  platform::Value signdays;
  platform::Value score;
  platform::Value FeedBackResult;

  void configMutablePamas() override;
  // {"UID": the logged-in user's id}
  platform::Value getParament() const;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

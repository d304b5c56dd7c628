#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// An opinion sent to the marketplace itself ("Zamet.cbo.feedback.post"), without a login. No
// screen sends it: the feedback screen talks to the feedback service. Main run loop only.
class NetRestDoFeedBackModel : public NetRestDoBaseModel {
 public:
  platform::Value status;
  platform::Value feedbackResult;

  void configMutablePamas() override;
  // {"device": "2", "type": the type, "info": the text, "vers": the app's short version}.
  static platform::Value getPamaInfoWithFeedBackType(long long type, const std::string& info);

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

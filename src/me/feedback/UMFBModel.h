#pragma once

#include <memory>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One entry of the feedback thread, as the feedback service gives it: the user's opinion
// ("user_reply") or the service desk's answer ("dev_reply"). Main run loop only.
class UMFBModel : public BaseDataModel {
 public:
  using List = std::vector<std::shared_ptr<UMFBModel>>;

  platform::Value reply_id;    // the entry's id at the service
  platform::Value type;        // "user_reply" or "dev_reply"
  platform::Value created_at;  // milliseconds since 1970
  platform::Value is_failed;   // carried, not used
  platform::Value content;     // shown as text, whatever its type
  bool isSendMessage = false;  // not used

  // The content as the row shows it.
  std::string contentText() const;
  // The row's height: the content's height at the screen width - 16 in the 14-point font, + 60.
  double cellHeight() const;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

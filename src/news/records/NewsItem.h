#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One news channel, filled by key from a channel dictionary (keys without a property are
// ignored) and written back to one by the record base. Main thread only.
class NewsItem : public BaseDataModel {
 public:
  // The channel id; 2 is the default channel.
  platform::Value id;
  platform::Value name;
  // The address of the channel's page.
  platform::Value url;
  // Declared; the screens keep the choice in the chosen-channel dictionary instead.
  bool isSelected = false;
  // The channel came with the last list update and has not been seen in the chooser.
  platform::Value isNewItem;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

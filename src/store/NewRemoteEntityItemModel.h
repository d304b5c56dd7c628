#pragma once

#include <optional>
#include <string>

#include "platform/data/ManagedObject.h"

namespace vorn {

// One article of a news push: the object class of the entity "NewRemoteEntityItemModel" of the
// messages store, set by key from an article dictionary. Main run loop only.
class NewRemoteEntityItemModel : public platform::data::ManagedObject {
 public:
  std::optional<std::string> title() const { return textForKey("title"); }
  // The summary line.
  std::optional<std::string> direction() const { return textForKey("direction"); }
  std::optional<std::string> picurl() const { return textForKey("picurl"); }
  std::optional<std::string> linkurl() const { return textForKey("linkurl"); }
};

}  // namespace vorn

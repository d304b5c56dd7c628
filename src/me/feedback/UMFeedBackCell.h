#pragma once

#include <memory>
#include <string>

#include "platform/core/Date.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class UMFBModel;

// One entry of the feedback thread (prototype "UMFeedBackCell"): who wrote it, when, and the
// text, on white for the desk's answers and on light orange for the user's own. Main run loop.
class UMFeedBackCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "UMFeedBackCell";

  UMFeedBackCell();

  std::weak_ptr<ui::Label> FBTypeLabel;
  std::weak_ptr<ui::Label> FBTimeLabel;
  std::weak_ptr<ui::Label> FBMessageLabel;
  std::weak_ptr<ui::ActivityIndicator> LoadActivity;

  void setModel(const std::shared_ptr<UMFBModel>& model);

  // When an entry of that time was written, as the row says it at `now`.
  static std::string timeText(platform::Date entry, platform::Date now);
};

}  // namespace vorn

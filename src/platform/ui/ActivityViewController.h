#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class Button;
class Image;
class ImageView;
class ScrollView;

// What an activity is known by: one of the system's below, or one of the app's own.
using ActivityType = std::string;
// The system's activities for pictures: save them into the photo album, copy them.
inline constexpr const char* kActivityTypeSaveToPhotoAlbum = "saveToPhotoAlbum";
inline constexpr const char* kActivityTypeCopyToPasteboard = "copyToPasteboard";

// An activity of the app's own, which a share sheet offers after the system's.
class Activity {
 public:
  virtual ~Activity() = default;
  virtual ActivityType activityType() const = 0;
  virtual std::string activityTitle() const = 0;
  virtual bool canPerformWithActivityItems(const std::vector<std::shared_ptr<Image>>& items) const {
    return !items.empty();
  }
  // Does it; `done` says whether it completed, during the call or on a later turn.
  virtual void performActivity(const std::vector<std::shared_ptr<Image>>& items,
                               std::function<void(bool completed)> done) = 0;
};

// The system share sheet over pictures, presented modally as the phone shows it: it rises from
// the screen's foot over the screen beneath, which stays and is dimmed; its panel holds the
// pictures' preview (the first picture scaled to fit, however tall), the system's activities for
// pictures ("存储图像" into the photo album, honouring its permission and a failed write; "拷贝"
// onto the general pasteboard as the pictures' encoded bytes), then the app's own, and, apart
// below, "取消". A tap on an activity performs it and dismisses the sheet (animated); once both
// are done the completion handler runs with the activity's type and whether it completed. 取消, or
// a tap on the dimmed screen, dismisses it the same way with no type, not completed. When the
// activities do not fit beside the preview, the preview shrinks and then the activities scroll.
// Main run loop only.
class ActivityViewController : public ViewController {
 public:
  using CompletionHandler = std::function<void(const std::optional<ActivityType>& activityType, bool completed,
                                               const std::optional<std::string>& error)>;

  ActivityViewController(std::vector<std::shared_ptr<Image>> activityItems,
                         std::vector<std::shared_ptr<Activity>> applicationActivities);
  ~ActivityViewController() override;

  const std::vector<std::shared_ptr<Image>>& activityItems() const { return items_; }
  // The activities it offers, in order: the system's, then the app's that can perform.
  std::vector<ActivityType> activityTypes() const;
  // Runs once, after the sheet has gone and its activity (if any) has ended.
  CompletionHandler completionWithItemsHandler;
  // Where the sheet points from where it shows as a popover; the phone shows it from its foot.
  std::weak_ptr<View> popoverSourceView;

  // The user's choices: an activity it offers (others do nothing), or 取消. Only the first
  // choice counts.
  void performActivity(const ActivityType& type);
  void cancel();

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  std::string className() const override { return "ActivityViewController"; }

 private:
  class SheetAnimation;
  class Transitions;
  struct Offered {
    ActivityType type;
    std::string title;
    std::shared_ptr<Activity> own;  // none: the system's
    std::shared_ptr<Button> button;
  };
  using Done = std::function<void(bool completed, std::optional<std::string> error)>;

  // Lays the panel out at its place, or below the screen's foot while lowered.
  void layoutSheet();
  void setLowered(bool lowered);
  void finish(const std::optional<ActivityType>& type, std::function<void(Done)> perform);
  void saveToPhotoAlbum(Done done) const;
  void copyToPasteboard(Done done) const;

  std::vector<std::shared_ptr<Image>> items_;
  std::vector<Offered> offered_;
  std::shared_ptr<Transitions> transitions_;
  bool lowered_ = false;
  bool finishing_ = false;

  std::shared_ptr<View> dimming_;
  std::shared_ptr<View> panel_;
  std::shared_ptr<View> group_;
  std::shared_ptr<ImageView> preview_;
  std::shared_ptr<View> previewLine_;
  std::shared_ptr<ScrollView> activities_;
  std::vector<std::shared_ptr<View>> rowLines_;
  std::shared_ptr<Button> cancel_;
};

}  // namespace ui

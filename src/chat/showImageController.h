#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Forward.h"

namespace vorn {

class chatBaseMessageModel;

// The full-screen view of a chat picture (scene "showImageController" of "Main"): the full
// picture, not the thumbnail, as wide as the screen; an agent's picture not yet on the device is
// downloaded first under a spinner ("下载原图失败" when that fails). A long press offers to save
// it to the photo album; any touch closes the viewer. The status bar hides while it is open.
// Main run loop only.
class showImageController : public BaseViewController, public ui::ActionSheetDelegate {
 public:
  ~showImageController() override;

  std::weak_ptr<ui::ImageView> ShowImage;
  double imageHeight = 0;  // the picture's height on the screen
  std::weak_ptr<ui::ActivityIndicator> activityIndicatorView;
  std::weak_ptr<chatBaseMessageModel> model;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  std::string className() const override { return "showImageController"; }

  void longPress(ui::GestureRecognizer& gesture);
  void clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;
  void saveCurrentImage();
  // The photo album's answer to the save.
  void didFinishSavingWithError(const std::optional<std::string>& error);
  void touchesEnded(const std::vector<ui::Touch>& touches) override;

 private:
  void showPicture(const std::shared_ptr<ui::Image>& picture, double width);
  void layoutPicture();
};

}  // namespace vorn

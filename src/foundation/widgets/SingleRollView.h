#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ScrollView.h"

namespace vorn {

// One page of the picture browser: the picture in a zoom scroller (1 to 5 times), a spinner
// until it has loaded, a single tap that zooms out or closes, a double tap that zooms in or
// out, and a long press that offers to save the picture to the photo album. Main run loop only.
class SingleRollView : public ui::View, public ui::ScrollViewDelegate, public ui::AlertViewDelegate {
 public:
  explicit SingleRollView(const ui::Rect& frame = {});

  std::shared_ptr<ui::ScrollView> scrollView;
  std::shared_ptr<ui::ImageView> imageView;
  std::shared_ptr<ui::ActivityIndicator> activityView;
  // Run with the page's tag when a tap asks to close the browser.
  std::function<void(long)> dismissEquipmentView;
  bool longPressFirstSender = false;

  // Builds the page and starts loading the picture at that address.
  void UIConfigWithUrl(const std::string& url);

  void handleSingleTap(ui::GestureRecognizer& tap);
  void handleDoubleTap(ui::GestureRecognizer& tap);
  void handleLongPress(ui::GestureRecognizer& press);
  // "保存": saves the picture as shown, when the photo library may be used.
  void saveImageToAlbum();

  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

 private:
  bool isZoomed() const;
};

}  // namespace vorn

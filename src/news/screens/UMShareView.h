#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// The share sheet over the whole window: a dimmed backdrop with the share buttons at the bottom
// (tag 0 a WeChat chat, 1 the moments). A tap on the backdrop, the cancel button or a share
// hides it; a hidden sheet stays in the window, invisible, until the next share replaces it.
// Main run loop only.
class UMShareView : public ui::View {
 public:
  static constexpr double kOptionHeight = 160;

  UMShareView();

  std::weak_ptr<ui::View> UMShareOptionView;
  double separateLineLayoutH = 0.5;
  std::string shareText;
  std::shared_ptr<ui::Image> shareImage;
  std::string shareImageName;
  std::string shareUrl;

  // Replaces any sheet in the key window with a new one and shows it.
  static std::shared_ptr<UMShareView> showShareWithShareText(const std::string& text, const std::string& imageName,
                                                             const std::string& url);
  // Removes every sheet lying directly in the key window.
  static void removeFromToSuperView();

  void awakeFromNib() override;
  void shareViewShow();
  void shareViewHide();
  void platformShare(ui::Control& sender);
  void cancleClick(ui::Control& sender);
  std::shared_ptr<ui::TapGestureRecognizer> tapGesture();
  std::string className() const override { return "UMShareView"; }

 private:
  std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
};

}  // namespace vorn

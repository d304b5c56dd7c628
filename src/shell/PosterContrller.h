#pragma once

#include <memory>

#include "platform/core/RunLoop.h"
#include "platform/ui/Forward.h"

namespace vorn {

class NetPosterGetModel;

// The start-up advertisement: at launch it covers the window for three seconds with the
// picture that the previous launch was told of, then fades it out over 0.6 seconds; "跳过"
// ends it at once, a tap on the picture ends it and asks the home screen to open the advertised
// page. Every launch also asks the server for the advertisement of the next one and keeps it in
// the user defaults ("isShowPosterView", "PosterImageURL", "PosterWebURL"), with the picture in
// the image cache. The application delegate makes one at launch and keeps it. Main run loop only.
class PosterContrller : public std::enable_shared_from_this<PosterContrller> {
 public:
  // Other screens find the advertisement on the key window by this tag.
  static constexpr long kTouchViewTag = 1111;
  static constexpr const char* kPushViewNotification = "Notification_PushView_PosterWebView";
  static constexpr double kShowSeconds = 3.0;
  static constexpr double kFadeSeconds = 0.6;

  ~PosterContrller();

  std::weak_ptr<ui::Window> window;
  std::shared_ptr<ui::View> view;             // the launch screen's look under the picture
  std::shared_ptr<ui::ImageView> launchView;  // the picture
  std::shared_ptr<ui::View> touchView;        // takes the taps over the whole window (tag 1111)
  std::shared_ptr<ui::Label> buttonLable;     // "跳过"
  std::shared_ptr<ui::Button> tgButton;       // the skip button over the label (acts on touch down)

  // Shows the stored advertisement, when there is one, and then always fetches the next.
  void setPosterWithWindow(const std::shared_ptr<ui::Window>& window);
  void getPosterInfo();
  void removeLaunchViewFromWindow();
  // Ends the advertisement and posts "Notification_PushView_PosterWebView" (no object).
  void pushToPosterWebView();

 private:
  void showPoster(const std::shared_ptr<ui::Window>& window, const std::string& imageURL);
  void fadeOut();
  void posterInfoArrived();

  std::shared_ptr<ui::ViewController> launchScreen_;
  std::shared_ptr<NetPosterGetModel> request_;
  platform::TimerHandle fadeTimer_;
  platform::TimerHandle endTimer_;
};

}  // namespace vorn

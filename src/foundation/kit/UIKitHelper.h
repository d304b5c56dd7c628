#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Geometry.h"

namespace vorn {

// The same feedback and the same ways to the scenes for every screen: the storyboards by name,
// the system alert with "确定", the top warning bar over the key window, the toast banner, the
// text-only progress overlay, the spinner in a navigation title, the badge, the empty back item,
// colours from hex text and upright photos. Class methods only; main run loop only.
class UIKitHelper {
 public:
  // The standard warning: an orange bar 64 points high that slides down over the key window's
  // top edge and stays `affterDelay` seconds. Nothing without a key window.
  static void showWarningTopAlertNavViewOfMessage(const std::string& message, double affterDelay);
  // Hides every bar on the key window.
  static void hiddenWindowWarningView();

  static void showAlertView(const std::string& message);
  static void showAlertViewWithTitle(const std::string& title, const std::string& message);

  // A toast over the navigation bar's area for 1.0 second, after dismissing the one showing.
  static void showTopToastWithTitle(const std::string& title, const std::string& SubTitle,
                                    std::function<void()> ApperanceBlock, std::function<void()> CompletionBlock);
  // A text-only progress overlay over `view`, hidden (and removed) after `delay` seconds.
  static void showVeilHubMessage(const std::string& message, const std::shared_ptr<ui::View>& view, long long delay);

  // A small grey spinner (tag 1001) and the text as the item's title view.
  static void NavigationItemTitleActivityStartActionWith(const std::shared_ptr<ui::NavigationItem>& item,
                                                         const std::string& Status);
  // Back to a plain title, when the item shows the spinner; otherwise nothing.
  static void navigationItemTitleActivityEndActionWith(const std::shared_ptr<ui::NavigationItem>& item,
                                                       const std::string& Status);

  // The storyboard registries of the app's scenes.
  static std::shared_ptr<ui::Storyboard> getMainStoryBoard();
  static std::shared_ptr<ui::Storyboard> getMessageStoryBoard();
  static std::shared_ptr<ui::Storyboard> getOrderStoryBoard();
  static std::shared_ptr<ui::Storyboard> getMyVornStoryBoard();
  static std::shared_ptr<ui::Storyboard> getLoginAndSignStoryBoard();
  static std::shared_ptr<ui::Storyboard> getSearchStoryBoard();
  static std::shared_ptr<ui::Storyboard> getNewsStoryBoard();

  // A new item with the empty title and the title grey, for screens pushed above.
  static std::shared_ptr<ui::BarButtonItem> backButtonItem();
  // "#ff6600", "0XFF6600" and "FF6600" (blanks around allowed); the clear colour otherwise.
  static ui::Color colorWithHexString(const std::string& text);
  static std::shared_ptr<ui::BadgeView> getPebbleBadgeViewFrame(const ui::Rect& frame, const std::string& withText,
                                                                double andRadius);
  // isCache: the image by name; otherwise read from the bundle file of that name, uncached
  // (no image when there is none).
  static std::shared_ptr<ui::ImageView> creatImageViewWithFrame(const ui::Rect& frame, const std::string& imageName,
                                                                bool isCache);
  // The image redrawn upright (scale 1); an upright image is returned as it is.
  static std::shared_ptr<ui::Image> fixOrientation(const std::shared_ptr<ui::Image>& image);
  static void removeAllSubViewsWithView(const std::shared_ptr<ui::View>& view);
  static void pushTransitionAnimation(const std::shared_ptr<ui::ViewController>& controller);
  static void pushTransitionAnimation(const std::shared_ptr<ui::ViewController>& controller, const std::string& withType);
  static void SystemShake();
  static void SystemAudioPaly();
};

}  // namespace vorn

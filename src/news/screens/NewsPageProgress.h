#pragma once

#include <memory>

#include "platform/ui/WebView.h"

namespace vorn {

// The progress of a news screen's web page: the relay that becomes the web view's delegate,
// passes its calls on to the screen and reports progress to it, and the 2-point bar that shows
// the progress, as wide as the screen at its bottom edge `bottom` and stretching with it. Main
// run loop only.
struct NewsPageProgress {
  std::shared_ptr<ui::WebViewProgress> relay;
  std::shared_ptr<ui::WebViewProgressView> bar;

  template <class Screen>
  static NewsPageProgress attach(const std::shared_ptr<ui::WebView>& web, const std::shared_ptr<Screen>& screen,
                                 double bottom) {
    return attach(web, std::static_pointer_cast<ui::WebViewDelegate>(screen),
                  std::static_pointer_cast<ui::WebViewProgressDelegate>(screen), bottom);
  }
  static NewsPageProgress attach(const std::shared_ptr<ui::WebView>& web,
                                 const std::shared_ptr<ui::WebViewDelegate>& screen,
                                 const std::shared_ptr<ui::WebViewProgressDelegate>& progress, double bottom);
  // Lets go of the web view and the screen (from the screen's destructor).
  static void detach(const std::shared_ptr<ui::WebView>& web, const std::shared_ptr<ui::WebViewProgress>& relay);
};

}  // namespace vorn

#pragma once

#include <memory>
#include <string>

#include "net/RequestDisplay.h"

namespace vorn {

// What a request shows, as every screen shows it: the platform's progress overlay on the
// request's view (taken away when hidden) and the top warning bar over the key window. The
// global coordinator installs it when it is made at start-up; a test that starts requests on
// screens without the coordinator installs it itself. Main run loop only.
//
//   UIKitRequestDisplay::install();
class UIKitRequestDisplay : public RequestDisplay {
 public:
  static void install();

  std::shared_ptr<ui::ProgressOverlay> showProgress(const std::shared_ptr<ui::View>& view) override;
  void hideProgress(const std::shared_ptr<ui::ProgressOverlay>& overlay) override;
  void showWarning(const std::string& text, double duration) override;
  void silently(const std::function<void()>& failure) override;
};

}  // namespace vorn

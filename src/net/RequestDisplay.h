#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Forward.h"

namespace vorn {

// What a request shows while it runs and when it fails: the progress overlay on the view it was
// given, and the warning bar with a failure's text for a while. The request base asks the
// installed display; the UI installs its own at start-up (the global coordinator does, as it
// installs the reply-status observer), so that this layer draws nothing itself. With none
// installed a request shows nothing. Dropped by resetAll(); main run loop only.
//
//   class RecordingDisplay : public RequestDisplay { … };   // a test's stand-in
//   RequestDisplay::install(std::make_shared<RecordingDisplay>());
class RequestDisplay {
 public:
  virtual ~RequestDisplay() = default;
  // Puts a progress overlay on `view` and returns it, for hideProgress.
  virtual std::shared_ptr<ui::ProgressOverlay> showProgress(const std::shared_ptr<ui::View>& view) = 0;
  virtual void hideProgress(const std::shared_ptr<ui::ProgressOverlay>& overlay) = 0;
  // The warning bar with `text` for `duration` seconds.
  virtual void showWarning(const std::string& text, double duration) = 0;
  // Runs the failure callback of an answer dropped for a user no longer logged in, so that it
  // tells whoever holds the phone now nothing: what it raises to tell (a warning bar, an alert, a
  // toast, the activity overlay's text) is taken down, while what it puts back stays. Here it only
  // runs it.
  virtual void silently(const std::function<void()>& failure) { failure(); }

  static void install(const std::shared_ptr<RequestDisplay>& display);
  static std::shared_ptr<RequestDisplay> installed();
};

}  // namespace vorn

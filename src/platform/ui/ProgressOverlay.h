#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

enum class ProgressOverlayMode { Indeterminate = 0, Determinate, AnnularDeterminate, CustomView, Text };

// The progress overlay facility, in its two kinds of use:
// - on a view: showOnView covers a view with an overlay (a spinner, a text, or both), hide or
//   hide-after-a-delay takes it off (hideForView finds it again); animated or not, it goes at
//   once, and a hide's completionBlock runs on the next turn;
// - the shared one: one overlay for the whole app over the key window (showWithStatus, and
//   dismiss, or dismissWithSuccess / dismissWithError, which show the text in that state for a
//   while: the given seconds, or the overlay's own display time for the text).
// The renderer shows an overlay on a view as `Overlay "text" details` among the views, and the
// shared one as `overlay: [success|error] "status"`. Main run loop only.
class ProgressOverlay : public View {
 public:
  explicit ProgressOverlay(const Rect& frame = {});
  ~ProgressOverlay() override;

  // ---- on a view ----
  // A new overlay as large as the view, added on top of it and shown.
  static std::shared_ptr<ProgressOverlay> showOnView(const std::shared_ptr<View>& view, bool animated);
  // Hides (and removes) the topmost overlay of the view; false when it has none.
  static bool hideForView(const std::shared_ptr<View>& view, bool animated);
  static std::size_t hideAllForView(const std::shared_ptr<View>& view, bool animated);
  static std::shared_ptr<ProgressOverlay> overlayForView(const std::shared_ptr<View>& view);

  ProgressOverlayMode mode() const { return mode_; }
  void setMode(ProgressOverlayMode mode) { mode_ = mode; }
  const std::string& labelText() const { return labelText_; }
  void setLabelText(const std::string& text) { labelText_ = text; }
  const std::string& detailsLabelText() const { return detailsLabelText_; }
  void setDetailsLabelText(const std::string& text) { detailsLabelText_ = text; }
  double margin() const { return margin_; }
  void setMargin(double margin) { margin_ = margin; }
  double progress() const { return progress_; }
  void setProgress(double progress);
  bool removeFromSuperViewOnHide() const { return removeOnHide_; }
  void setRemoveFromSuperViewOnHide(bool removes) { removeOnHide_ = removes; }
  bool dimBackground() const { return dimBackground_; }
  void setDimBackground(bool dims) { dimBackground_ = dims; }
  double xOffset() const { return xOffset_; }
  void setXOffset(double offset) { xOffset_ = offset; }
  double yOffset() const { return yOffset_; }
  void setYOffset(double offset) { yOffset_ = offset; }
  double minShowTime() const { return minShowTime_; }
  void setMinShowTime(double seconds) { minShowTime_ = seconds; }
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(const std::shared_ptr<View>& view);
  std::function<void()> completionBlock;

  void show(bool animated);
  void hide(bool animated);
  // Hides after `delay` seconds of the app's clock.
  void hide(bool animated, double delay);
  bool isShown() const { return shown_; }

  // ---- the shared overlay ----
  static void show();
  static void showWithStatus(const std::string& status);
  static void showProgress(double progress, const std::string& status);
  static void showSuccessWithStatus(const std::string& status);
  static void showErrorWithStatus(const std::string& status);
  static void dismiss();
  // Shows the text in the success or error state, then goes after `delay` seconds (less than 0:
  // the display time for the text).
  static void dismissWithSuccess(const std::string& text, double delay = -1);
  static void dismissWithError(const std::string& text, double delay = -1);
  static bool isVisible();
  // The shared overlay while it shows.
  static std::shared_ptr<ProgressOverlay> sharedOverlay();
  // How long a text stays: 0.5 s plus 0.06 s a character (UTF-16 unit), at least 1.5 s and at
  // most 5 s.
  static double displayDurationForString(const std::string& text);

  // What the shared overlay shows: progress, or a success or an error with its text; None for an
  // overlay on a view.
  enum class SharedState { None, Progress, Success, Error };
  SharedState sharedState() const { return sharedState_; }

  // An overlay on a view keeps the user's touches from what it covers; the shared one lets them
  // through.
  bool blocksTouchesBeneath() const override { return shown_ && sharedState_ == SharedState::None; }
  void describe(ViewDescription& d) const override;

 private:
  static void showShared(const std::string& status, SharedState state, ProgressOverlayMode mode, double progress);
  static void dismissShared(const std::string& text, SharedState state, double delay);
  void finishHide();

  ProgressOverlayMode mode_ = ProgressOverlayMode::Indeterminate;
  std::string labelText_;
  std::string detailsLabelText_;
  double margin_ = 20;
  double progress_ = 0;
  bool removeOnHide_ = false;
  bool dimBackground_ = false;
  double xOffset_ = 0;
  double yOffset_ = 0;
  double minShowTime_ = 0;
  std::shared_ptr<View> customView_;
  bool shown_ = false;
  platform::TimerHandle hideTimer_;
  SharedState sharedState_ = SharedState::None;  // for the shared overlay only
};

}  // namespace ui

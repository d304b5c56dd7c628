#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace vorn {

// The top warning bar: a coloured strip that slides in from above its parent view, stays for
// `duration` seconds and slides out again. A parent shows one bar at a time: a new bar waits
// (parked where it was placed, transparent) until the bar already shown has slid out. Type 1 is
// the orange warning, type 0 the pale notice with its icon; other types are an empty strip.
// The renderer shows a bar as `warning: "TEXT"` (type 1) or `notice: "TEXT"` (type 0).
// Main run loop only; the parent holds the bar.
class TopAlertView : public ui::View {
 public:
  static constexpr unsigned long kTypeNotice = 0;
  static constexpr unsigned long kTypeWarning = 1;

  explicit TopAlertView(const ui::Rect& frame = {});
  ~TopAlertView() override;

  double duration = 0;
  // Runs once this bar has slid out, before it leaves its parent: the slide-in of the bar that
  // waits for it. Cleared after it ran.
  std::function<void()> nextTopAlertBlock;

  // Makes a bar of that frame, lays it out, adds it to the parent and shows it; its slide
  // distance is the frame's height.
  static std::shared_ptr<TopAlertView> showTopAlertWithFrame(const ui::Rect& frame, unsigned long type,
                                                             const std::string& message, double duration,
                                                             const std::shared_ptr<ui::View>& parentView);
  // Makes and lays out a bar that is not added or shown (a fixed strip, such as a table header).
  static std::shared_ptr<TopAlertView> topAlertViewWithFrame(const ui::Rect& frame, unsigned long type,
                                                             const std::string& message);
  // Builds the subviews and colours of the type. Called once on a fresh bar.
  void setType(unsigned long type, const std::string& message);
  void show();
  void hide();
  // The first direct subview of the parent that is a bar and not `cur`.
  static std::shared_ptr<TopAlertView> viewWithParentView(const std::shared_ptr<ui::View>& parentView,
                                                          const TopAlertView* cur);

  unsigned long type() const { return type_; }
  const std::string& message() const { return message_; }
  // How far this bar moves when it slides in or out.
  double slideDistance() const;

  void describe(ui::ViewDescription& d) const override;

 private:
  void slideIn();

  unsigned long type_ = 2;
  std::string message_;
  std::optional<double> slideDistance_;
  platform::TimerHandle hideTimer_;
};

}  // namespace vorn

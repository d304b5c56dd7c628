#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Action.h"
#include "platform/ui/View.h"

namespace ui {

// Control events, as the platform's bit mask.
using ControlEvents = unsigned;
namespace ControlEvent {
constexpr ControlEvents TouchDown = 1u << 0;
constexpr ControlEvents TouchDownRepeat = 1u << 1;
constexpr ControlEvents TouchDragInside = 1u << 2;
constexpr ControlEvents TouchDragOutside = 1u << 3;
constexpr ControlEvents TouchDragEnter = 1u << 4;
constexpr ControlEvents TouchDragExit = 1u << 5;
constexpr ControlEvents TouchUpInside = 1u << 6;
constexpr ControlEvents TouchUpOutside = 1u << 7;
constexpr ControlEvents TouchCancel = 1u << 8;
constexpr ControlEvents ValueChanged = 1u << 12;
constexpr ControlEvents EditingDidBegin = 1u << 16;
constexpr ControlEvents EditingChanged = 1u << 17;
constexpr ControlEvents EditingDidEnd = 1u << 18;
constexpr ControlEvents EditingDidEndOnExit = 1u << 19;
constexpr ControlEvents AllTouchEvents = 0x00000FFFu;
constexpr ControlEvents AllEditingEvents = 0x000F0000u;
constexpr ControlEvents AllEvents = 0xFFFFFFFFu;
}  // namespace ControlEvent

// Control states, as the platform's bit mask.
using ControlState = unsigned;
namespace ControlStates {
constexpr ControlState Normal = 0;
constexpr ControlState Highlighted = 1u << 0;
constexpr ControlState Disabled = 1u << 1;
constexpr ControlState Selected = 1u << 2;
}  // namespace ControlStates

// A view that turns touches into target-action events. A disabled control takes no touches.
class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;

  explicit Control(const Rect& frame = {});

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  ControlState state() const;

  // Actions run in the order they were added. `owner` lets removeTarget find them again.
  void addTarget(Action action, ControlEvents events, const void* owner = nullptr);
  // A method of a screen or view, held weakly: `addTarget(this, &MeLoginController::LoginClick, …)`.
  template <class T, class M>
  void addTarget(T* target, M method, ControlEvents events) {
    addTarget(detail::bindAction<Control>(target, method), events, target);
  }
  // Removes the owner's actions for those events (every owner when `owner` is null).
  void removeTarget(const void* owner, ControlEvents events = ControlEvent::AllEvents);
  bool hasActionsFor(ControlEvents events) const;
  ControlEvents allControlEvents() const;
  void sendActionsForControlEvents(ControlEvents events);

  // A user's tap: touch down, then touch up inside (touch up outside with `inside` false).
  bool tap(std::string* error = nullptr) override;
  bool touchUpOutside(std::string* error = nullptr);

  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;

  void describe(ViewDescription& d) const override;

 protected:
  // Why the control takes no touch now (hidden, disabled, …); empty when it does.
  std::string refusal() const;

 private:
  struct Target {
    Action action;
    ControlEvents events;
    const void* owner;
  };
  std::vector<Target> targets_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool touchInside_ = true;
};

}  // namespace ui

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class ViewController;

// What alert views and action sheets share: a title, buttons by index, how far the part of it
// that scrolls is scrolled (AlertLayout.h), and a place on the window-level stack of shown alerts
// (the last shown on top). The stack holds a shown alert; answering it takes it off.
class AlertBase : public View {
 public:
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title) { title_ = title; }
  // Adds a button; returns its index.
  int addButtonWithTitle(const std::string& title);
  std::string buttonTitleAtIndex(int index) const;
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  int cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(int index) { cancelIndex_ = index; }
  bool isVisible() const { return visible_; }
  // The window level it lies at while shown: the alerts' own, or, for one raised by a screen of a
  // window laid over the alerts (the lock's own question), that window's, over it (Stacking).
  double level() const { return level_; }
  // The screen that raised it, which it goes with (the end of a login takes down what the closing
  // screens raised, whatever the delegate): the one named before it was shown, else that of its
  // delegate (or of the view a sheet is shown in), else the app's screen shown when it was shown
  // (CurrentScreen::appWindow: never a lock's, whatever window is key).
  // `byScreen` false: no screen raised it (the app's own notice, the system's question).
  struct Raiser {
    bool byScreen = false;
    std::weak_ptr<ViewController> screen;  // expired once that screen is gone
  };
  const Raiser& raiser() const { return raiser_; }
  // Names the screen that raises it (none: no screen, for the app's own notices), before it shows.
  void setRaisedIn(const std::shared_ptr<ViewController>& screen);
  // How far the part of it that scrolls (an alert's title and message, a sheet's choices) is
  // scrolled, in points from its top; 0 each time it is shown.
  double scrollOffset() const { return scrollOffset_; }
  // Scrolls that part by `points` (more than 0: towards its end, as a finger swiping up does), as
  // far as it goes on the main screen; the points it moved.
  double scrollBy(double points);

  // Takes the alert off the screen as if that button had been tapped, without telling the
  // delegate of a click (the will/did-dismiss calls still come).
  void dismissWithClickedButtonIndex(int index, bool animated);
  // A user's tap on a button: the delegate's click call, then the dismissal.
  bool tapButton(int index, std::string* error = nullptr);
  bool tapButtonTitled(const std::string& title, std::string* error = nullptr);
  // The index of the button of that title; -1, with the reason, when it has none.
  int buttonIndexTitled(const std::string& title, std::string* error = nullptr) const;

  // Calls `seen` once the user has had the alert before them: on the turn of the run loop after
  // the one in which it stands in front (AlertStack::inFront), whether it was shown on top or the
  // ones over it were answered; never when it is taken off first. An alert shown under another, or
  // under a cover, is not before the user until that one goes.
  void whenOnScreen(std::function<void()> seen);

  // The renderer's line: `alert: "TITLE" "MESSAGE" [BUTTON] [BUTTON]`, followed, when its text
  // is too long for the screen, by where it stands as it scrolls ("(scrolls: message lines 1-14
  // of 30)", AlertLayout::scrollNote).
  virtual std::string renderLine() const = 0;

 protected:
  void showOnStack();
  std::string buttonList() const;
  // The view of the screen that raised it (its delegate's, or the view a sheet is shown in), if any.
  virtual std::shared_ptr<const View> raisedBy() const { return nullptr; }
  // A delegate's view: the delegate itself when it is a view, else its screen's view once loaded.
  template <class Delegate>
  static std::shared_ptr<const View> viewOfDelegate(const std::shared_ptr<Delegate>& delegate) {
    if (auto view = std::dynamic_pointer_cast<const View>(delegate)) return view;
    return viewOfScreen(std::dynamic_pointer_cast<const ViewController>(delegate));
  }
  virtual void notifyWillPresent() {}
  virtual void notifyDidPresent() {}
  virtual void notifyClicked(int index) {}
  virtual void notifyWillDismiss(int index) {}
  virtual void notifyDidDismiss(int index) {}

  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;

 private:
  friend class AlertStack;
  static std::shared_ptr<const View> viewOfScreen(const std::shared_ptr<const ViewController>& screen);
  // Looks on the next turn of the run loop whether the alert is on top, and if so calls what
  // waits for that.
  void lookWhetherOnScreen();

  // Where it was raised, once shown: the screen and the window it lies over.
  void recordRaiser();

  std::string title_;
  bool visible_ = false;
  double level_ = 0;
  Raiser raiser_;
  bool raiserNamed_ = false;
  double scrollOffset_ = 0;
  std::vector<std::function<void()>> onScreen_;
};

// The alerts on screen. Where each lies is the screen's order (Stacking: by level, then in the order
// shown), which every answer here reads. Main run loop only.
class AlertStack {
 public:
  // Bottom to top.
  static std::vector<std::shared_ptr<AlertBase>> shown();
  static std::shared_ptr<AlertBase> top();
  // The alert on top when no window covers it (Stacking::coverOver: a lock laid over everything):
  // the one the user sees and a finger meets; none otherwise.
  static std::shared_ptr<AlertBase> inFront();
  // A window that may cover the alerts came or went: the top one may be before the user now.
  static void coversChanged();
  // Taps the button of that title on the top alert; false, with the reason, when no alert
  // shows, a cover lies over it, or it has no such button.
  static bool answer(const std::string& buttonTitle, std::string* error = nullptr);

 private:
  friend class AlertBase;
  friend class Stacking;
  // In the order they were shown, which Stacking places by level.
  static const std::vector<std::shared_ptr<AlertBase>>& inTheOrderShown();
  static void push(const std::shared_ptr<AlertBase>& alert);
  static void remove(const AlertBase* alert);
};

}  // namespace ui

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

// What alert views and action sheets share: a title, buttons by index, and a place on the
// window-level stack of shown alerts (the last shown on top). The stack holds a shown alert;
// answering it takes it off.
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

  // Takes the alert off the screen as if that button had been tapped, without telling the
  // delegate of a click (the will/did-dismiss calls still come).
  void dismissWithClickedButtonIndex(int index, bool animated);
  // A user's tap on a button: the delegate's click call, then the dismissal.
  bool tapButton(int index, std::string* error = nullptr);
  bool tapButtonTitled(const std::string& title, std::string* error = nullptr);

  // The renderer's line: `alert: "TITLE" "MESSAGE" [BUTTON] [BUTTON]`.
  virtual std::string renderLine() const = 0;

 protected:
  void showOnStack();
  std::string buttonList() const;
  virtual void notifyWillPresent() {}
  virtual void notifyDidPresent() {}
  virtual void notifyClicked(int index) {}
  virtual void notifyWillDismiss(int index) {}
  virtual void notifyDidDismiss(int index) {}

  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;

 private:
  std::string title_;
  bool visible_ = false;
};

// The alerts on screen, bottom to top. Main run loop only.
class AlertStack {
 public:
  static std::vector<std::shared_ptr<AlertBase>> shown();
  static std::shared_ptr<AlertBase> top();
  // Taps the button of that title on the top alert; false, with the reason, when no alert
  // shows or it has no such button.
  static bool answer(const std::string& buttonTitle, std::string* error = nullptr);

 private:
  friend class AlertBase;
  static void push(const std::shared_ptr<AlertBase>& alert);
  static void remove(const AlertBase* alert);
};

}  // namespace ui

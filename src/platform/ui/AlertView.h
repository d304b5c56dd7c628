#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertStack.h"

namespace ui {

class AlertView;

// The alert view's delegate; every call is optional.
class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView& alertView, int buttonIndex) {}
  virtual void willPresentAlertView(AlertView& alertView) {}
  virtual void didPresentAlertView(AlertView& alertView) {}
  virtual void willDismissWithButtonIndex(AlertView& alertView, int buttonIndex) {}
  virtual void didDismissWithButtonIndex(AlertView& alertView, int buttonIndex) {}
};

// The system alert: a title, a message and buttons; the cancel button (when given) has index
// 0, the other buttons follow in order. A tap calls the delegate's clickedButtonAtIndex, then
// willDismissWithButtonIndex, and didDismissWithButtonIndex on the next loop turn.
class AlertView : public AlertBase {
 public:
  AlertView() = default;
  AlertView(const std::string& title, const std::string& message, const std::shared_ptr<AlertViewDelegate>& delegate,
            const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);
  static std::shared_ptr<AlertView> make(const std::string& title, const std::string& message,
                                         const std::shared_ptr<AlertViewDelegate>& delegate,
                                         const std::string& cancelButtonTitle,
                                         const std::vector<std::string>& otherButtonTitles = {});

  const std::string& message() const { return message_; }
  void setMessage(const std::string& message) { message_ = message; }
  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<AlertViewDelegate>& delegate) { delegate_ = delegate; }
  // The index of the first button that is not the cancel button, or -1.
  int firstOtherButtonIndex() const;

  void show();

  std::string renderLine() const override;
  void describe(ViewDescription& d) const override;

 protected:
  std::shared_ptr<const View> raisedBy() const override;
  void notifyWillPresent() override;
  void notifyDidPresent() override;
  void notifyClicked(int index) override;
  void notifyWillDismiss(int index) override;
  void notifyDidDismiss(int index) override;

 private:
  std::string message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
};

}  // namespace ui

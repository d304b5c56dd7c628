#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertStack.h"

namespace ui {

class ActionSheet;

// The action sheet's delegate; every call is optional.
class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void clickedButtonAtIndex(ActionSheet& actionSheet, int buttonIndex) {}
  virtual void willPresentActionSheet(ActionSheet& actionSheet) {}
  virtual void didPresentActionSheet(ActionSheet& actionSheet) {}
  virtual void willDismissWithButtonIndex(ActionSheet& actionSheet, int buttonIndex) {}
  virtual void didDismissWithButtonIndex(ActionSheet& actionSheet, int buttonIndex) {}
};

// A sheet of choices from the bottom: the destructive button (when given) first, then the
// other buttons, then the cancel button (when given) last, indexed in that order.
class ActionSheet : public AlertBase {
 public:
  ActionSheet() = default;
  ActionSheet(const std::string& title, const std::shared_ptr<ActionSheetDelegate>& delegate,
              const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
              const std::vector<std::string>& otherButtonTitles);
  static std::shared_ptr<ActionSheet> make(const std::string& title, const std::shared_ptr<ActionSheetDelegate>& delegate,
                                           const std::string& cancelButtonTitle,
                                           const std::string& destructiveButtonTitle,
                                           const std::vector<std::string>& otherButtonTitles);

  std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ActionSheetDelegate>& delegate) { delegate_ = delegate; }
  int destructiveButtonIndex() const { return destructiveIndex_; }
  int firstOtherButtonIndex() const;

  // Shows the sheet over `view`'s screen.
  void showInView(const std::shared_ptr<View>& view);

  // `sheet: "TITLE" [BUTTON] [BUTTON]`, and "(scrolls: choices 1-6 of 12)" when they scroll.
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
  std::weak_ptr<ActionSheetDelegate> delegate_;
  int destructiveIndex_ = -1;
  std::weak_ptr<View> shownIn_;
};

}  // namespace ui

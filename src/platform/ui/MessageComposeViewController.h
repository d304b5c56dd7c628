#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class Button;
class Label;
class MessageComposeViewController;
class TextView;

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

// Told how the composer ended; the delegate dismisses it.
class MessageComposeViewControllerDelegate {
 public:
  virtual ~MessageComposeViewControllerDelegate() = default;
  virtual void didFinishWithResult(MessageComposeViewController& controller, MessageComposeResult result) = 0;
};

// The platform's text-message composer: a screen presented with the recipients and the body
// filled in, where the user sends or cancels. It looks as the phone's own does: a light bar with
// its title and 取消 at the top, the recipients' line below it, and at the foot the bar that
// holds the body beside 发送, which grows with the body up to the recipients' line; a longer body
// scrolls in it. The user may edit the body before sending; its bar then rides on the keyboard.
// The device can send texts until a test or `vorn` says otherwise; resetAll() restores that. Main
// run loop only.
class MessageComposeViewController : public ViewController {
 public:
  static bool canSendText();
  static void setCanSendText(bool can);
  ~MessageComposeViewController() override;

  std::vector<std::string> recipients;
  std::string body;
  std::weak_ptr<MessageComposeViewControllerDelegate> messageComposeDelegate;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The user's end of the composer: send (Sent, or Failed when sending fails) or cancel.
  void finishWithResult(MessageComposeResult result);

  std::string className() const override { return "MessageComposeViewController"; }

 private:
  std::shared_ptr<View> topBar_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<Button> cancel_;
  std::shared_ptr<View> topBarLine_;
  std::shared_ptr<Label> recipientsCaption_;
  std::shared_ptr<Label> recipients_;
  std::shared_ptr<View> recipientsLine_;
  std::shared_ptr<View> inputBar_;
  std::shared_ptr<View> inputBarLine_;
  std::shared_ptr<TextView> body_;
  std::shared_ptr<Button> send_;
};

}  // namespace ui

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class MessageComposeViewController;

enum class MessageComposeResult { Cancelled = 0, Sent = 1, Failed = 2 };

// Told how the composer ended; the delegate dismisses it.
class MessageComposeViewControllerDelegate {
 public:
  virtual ~MessageComposeViewControllerDelegate() = default;
  virtual void didFinishWithResult(MessageComposeViewController& controller, MessageComposeResult result) = 0;
};

// The platform's text-message composer: a screen presented with the recipients and the body
// filled in, where the user sends or cancels. The device can send texts until a test or `vorn`
// says otherwise; resetAll() restores that. Main run loop only.
class MessageComposeViewController : public ViewController {
 public:
  static bool canSendText();
  static void setCanSendText(bool can);

  std::vector<std::string> recipients;
  std::string body;
  std::weak_ptr<MessageComposeViewControllerDelegate> messageComposeDelegate;

  void viewDidLoad() override;
  // The user's end of the composer: send (Sent, or Failed when sending fails) or cancel.
  void finishWithResult(MessageComposeResult result);

  std::string className() const override { return "MessageComposeViewController"; }
};

}  // namespace ui

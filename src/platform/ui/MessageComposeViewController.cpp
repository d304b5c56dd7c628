#include "platform/ui/MessageComposeViewController.h"

#include "platform/core/Reset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {

struct TextCapability {
  bool canSend = true;
};

std::shared_ptr<TextCapability> capability() { return platform::sharedInstance<TextCapability>(); }

}  // namespace

bool MessageComposeViewController::canSendText() { return capability()->canSend; }

void MessageComposeViewController::setCanSendText(bool can) { capability()->canSend = can; }

void MessageComposeViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto root = view();
  std::string to;
  for (const auto& recipient : recipients) to += (to.empty() ? "" : ", ") + recipient;
  auto toLabel = std::make_shared<Label>(Rect(10, 70, root->bounds().size.width - 20, 24));
  toLabel->setName("recipients");
  toLabel->setText(to);
  root->addSubview(toLabel);
  auto bodyLabel = std::make_shared<Label>(Rect(10, 100, root->bounds().size.width - 20, 80));
  bodyLabel->setName("body");
  bodyLabel->setNumberOfLines(0);
  bodyLabel->setText(body);
  root->addSubview(bodyLabel);
  auto send = std::make_shared<Button>(Rect(root->bounds().size.width - 70, 190, 60, 30));
  send->setName("send");
  send->setTitle("发送");
  send->addTarget([this](Control&) { finishWithResult(MessageComposeResult::Sent); }, ControlEvent::TouchUpInside,
                  this);
  root->addSubview(send);
  auto cancel = std::make_shared<Button>(Rect(10, 190, 60, 30));
  cancel->setName("cancel");
  cancel->setTitle("取消");
  cancel->addTarget([this](Control&) { finishWithResult(MessageComposeResult::Cancelled); },
                    ControlEvent::TouchUpInside, this);
  root->addSubview(cancel);
}

void MessageComposeViewController::finishWithResult(MessageComposeResult result) {
  auto keep = weak_from_this().lock();
  if (auto delegate = messageComposeDelegate.lock()) delegate->didFinishWithResult(*this, result);
}

}  // namespace ui

/*
 * Holds one process-wide set of chat operations and forwards the CustomerServiceChat calls to it.
 * install fills the set, and the later calls fetch it through chatOperations, which logs and gives
 * null until then. A caller also checks that its own function is set, so a missing chat or
 * operation ends in no action or an empty result.
 */
#include "foundation/app/RoutedScreens.h"

#include "foundation/app/BaseWebViewController.h"
#include "platform/core/Log.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

namespace {

// Installed with the scenes, it lives like them for the whole process.
struct InstalledChat {
  CustomerServiceChat::Operations operations;
  bool installed = false;
};

InstalledChat* installedChat() {
  // Made on the first call, so install and the calls that read it share one object whatever runs
  // first.
  static InstalledChat chat;
  return &chat;
}

// The installed chat; a use without one is said on the error stream.
const CustomerServiceChat::Operations* chatOperations(const char* use) {
  auto installed = installedChat();
  if (installed->installed) return &installed->operations;
  platform::logError(std::string("the customer-service chat is not installed (") + use + ")");
  return nullptr;
}

}  // namespace

void CustomerServiceChat::install(Operations operations) {
  auto installed = installedChat();
  // Replaces the whole set: an operation left empty in a second install is gone, not kept from the
  // first.
  installed->operations = std::move(operations);
  installed->installed = true;
}

bool CustomerServiceChat::isInstalled() { return installedChat()->installed; }

std::shared_ptr<ui::ViewController> CustomerServiceChat::chatViewControllerWithOrderDetailModel(
    const std::shared_ptr<OrderDetailModel>& model, long long orderType) {
  auto chat = chatOperations("opening the chat");
  // Only a missing chat is logged; an installed one without chatFor gives null silently.
  return chat && chat->chatFor ? chat->chatFor(model, orderType) : nullptr;
}

void CustomerServiceChat::showChat(ui::ViewController& from, const std::shared_ptr<ui::ViewController>& chatScreen) {
  if (auto chat = chatOperations("showing the chat"); chat && chat->showChat) chat->showChat(from, chatScreen);
}

void CustomerServiceChat::setCustomerChater(const std::string& account) {
  if (auto chat = chatOperations("setting the agent"); chat && chat->setCustomerChater) chat->setCustomerChater(account);
}

void CustomerServiceChat::markAllMessageIsRead() {
  if (auto chat = chatOperations("marking the chat read"); chat && chat->markAllMessageIsRead) chat->markAllMessageIsRead();
}

platform::Value CustomerServiceChat::getLastMsgConvertToMessageDataModel() {
  auto chat = chatOperations("the chat row");
  return chat && chat->lastMessageSummary ? chat->lastMessageSummary() : platform::Value();
}

void registerRoutedScenes() {
  ui::Storyboard::registerScene<BaseWebViewController>("Main", "BaseWebViewController");
}

}  // namespace vorn

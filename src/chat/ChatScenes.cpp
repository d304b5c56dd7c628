/*
 * Wires the chat into the app. ChatManager makes its screen from the scene registered here, so the
 * names must agree and this must run first.
 */
#include "chat/ChatScenes.h"

#include "chat/ChatDetailViewController.h"
#include "chat/ChatOpener.h"
#include "chat/ChatOrderDetailView.h"
#include "chat/showImageController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void registerChatScenes() {
  ui::Storyboard::registerScene<ChatDetailViewController>("Messages", "ChatDetailViewController");
  ui::Storyboard::registerScene<showImageController>("Main", "showImageController");
  ChatOrderDetailView::registerNib();
  ChatOpener::install();
}

}  // namespace vorn

/*
 * Ties three message screen classes to their identifiers in the storyboard "Messages"; a screen is
 * later instantiated by that same string, so the registration has to come before the first lookup.
 */
#include "messages/screens/MessageScenes.h"

#include "messages/screens/MessageListViewController.h"
#include "messages/screens/MessagePushTableViewController.h"
#include "messages/screens/MessageViewController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void registerMessageScenes() {
  ui::Storyboard::registerScene<MessagePushTableViewController>("Messages", "MessagePushTableViewController");
  ui::Storyboard::registerScene<MessageListViewController>("Messages", "MessageListViewController");
  ui::Storyboard::registerScene<MessageViewController>("Messages", "MessageViewController");
}

}  // namespace vorn

#pragma once

namespace vorn {

// Registers the chat screen (scene "ChatDetailViewController" of "Messages"), the picture
// viewer (scene "showImageController" of "Main"), the order panel's nib, and installs the way
// other subsystems open the chat (CustomerServiceChat, through ChatOpener). Safe to call again.
void registerChatScenes();

}  // namespace vorn

#pragma once

namespace vorn::cli {

// Adds the commands of the customer-service chat:
// - `agent say TEXT`, `agent image NAME`: the chat's agent (the desk's, when the app has none
//   yet) sends the logged-in user a text, or a picture of the marketplace's images, through the
//   local messaging service's desk control; the app's client is then told at once, as the
//   service's push would;
// - `photo FILE`: a picture file put into the phone's photo album, for the photo picker.
void registerChatCommands();

}  // namespace vorn::cli

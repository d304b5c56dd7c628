#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class Marketplace;

// The message polls: a user's personal messages (zamet.appmessages.get, with the user's token)
// and the broadcasts for everybody (zamet.appmessages.broadcast.get), each for a window of
// time, from the collections "messages" and "broadcasts" (sim/data). A message is sent when its
// "SentAt" (seconds since 1970) lies in [BeginTime, EndTime); an empty or inverted window sends
// none. Seeded records:
//   messages:   {"Id", "UserId", "SentAt", "Title", "Content", "Parmeters": {"msgCategory", ...}}
//               sent as {"Id", "Title", "Content", "Parmeters"} with "userId" and "updateTime"
//               added to "Parmeters"
//   broadcasts: {"Id", "SentAt", "Title", "Content", "Parmeters": {"msgCategory", "pushid"?}}
//               sent as {"Id", "Title", "Content", "Time", "Parmeters"}
// Times are sent as "yyyy/MM/dd HH:mm:ss" (TimeTexts.h). Tests add records to the collections
// inside Marketplace::withState.
void registerMessageMethods(Marketplace& marketplace);

}  // namespace vorn::sim

#pragma once

namespace vorn {

// Registers the order follow-up's scenes in the storyboard "Order": the order detail, the
// buyer identity check, the bought account's data and the my-orders screen.
void registerOrderFollowScenes();

}  // namespace vorn

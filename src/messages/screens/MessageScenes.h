#pragma once

namespace vorn {

// Registers the message screens' scenes in the storyboard "Messages".
void registerMessageScenes();

}  // namespace vorn

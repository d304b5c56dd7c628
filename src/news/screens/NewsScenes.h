#pragma once

namespace vorn {

// Registers the news screens' scenes in the storyboards "News" and "Main".
void registerNewsScenes();

}  // namespace vorn

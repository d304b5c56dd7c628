#pragma once

namespace vorn {

// The scenes of the app's frame: the initial scene "MainTabBarController" of the storyboard
// "Main" (the tab bar with its four tabs, each a navigation stack on the root screen of its
// scene: "IndexStartViewController" and "ChooseGoodsViewController" (the game chooser over every
// kind of goods) of "Main", "MessageViewController" of "Messages", "MeInfoCenterController" of
// "MyVorn", which their features register), and the scene "LaunchScreen" of the storyboard
// "LaunchScreen".
void registerShellScenes();

// Every scene and nib of the app, as start-up needs them registered: each library's own
// registration, then the frame's.
void registerAllScenes();

}  // namespace vorn

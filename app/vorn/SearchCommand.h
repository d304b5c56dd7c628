#pragma once

namespace vorn::cli {

// Adds the command `search`: the keyword entry screen (scene "SearchController" of the
// storyboard "Search") as the root of a new navigation container, presented without animation
// over the screen shown, as the home page's search bar presents it. It stands in for that
// search bar until the home page is built.
void registerSearchCommand();

}  // namespace vorn::cli

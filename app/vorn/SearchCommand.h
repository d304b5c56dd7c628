#pragma once

namespace vorn::cli {

// Adds the command `search`: the keyword entry screen (scene "SearchController" of the
// storyboard "Search") as the root of a new navigation container, presented without animation
// over the screen shown, as the home page's search field presents it (`tap searchBar` on the
// home page does the same); it opens the search from any screen.
void registerSearchCommand();

}  // namespace vorn::cli

/*
 * Adds a command that presents the search screen, inside a navigation container of its own, over
 * whatever screen is shown.
 */
#include "vorn/SearchCommand.h"

#include "foundation/app/BaseNavigationController.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/Storyboard.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

void registerSearchCommand() {
  Interpreter::registerCommand("search", [](Interpreter&, const Interpreter::Call&, std::string& error) {
    auto shown = ui::CurrentScreen::capture().controller;
    if (!shown) {
      error = "no screen is shown";
      return false;
    }
    // The storyboard gets the error text to fill in, so a null screen is returned as a failure
    // without a message added here.
    auto screen = ui::Storyboard::storyboardWithName("Search")->instantiateViewControllerWithIdentifier("SearchController", &error);
    if (!screen) return false;
    // The screen shown may refuse to present; the command then fails and names that screen, so
    // that a run does not go on as if the search were open.
    if (!shown->presentViewController(BaseNavigationController::withRoot(screen), false)) {
      error = shown->className() + " cannot present the search now";
      return false;
    }
    return true;
  }, {"search",
      "Opens the keyword entry screen over the screen shown, as the home page's search bar does\n"
      "(tap searchBar on the home page does the same)."}, false, Interpreter::noArguments("search"),
      Interpreter::touchesScreen());
}

}  // namespace vorn::cli

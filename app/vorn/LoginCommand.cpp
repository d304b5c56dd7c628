#include "vorn/LoginCommand.h"

#include "foundation/app/GlobalCoordinator.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/ViewController.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

void registerLoginCommand() {
  Interpreter::registerCommand("login", [](Interpreter&, const Interpreter::Call&, std::string& error) {
    auto shown = ui::CurrentScreen::capture().controller;
    if (!shown) {
      error = "no screen is shown";
      return false;
    }
    if (shown->presentedViewController()) {
      error = shown->className() + " cannot present the login now";
      return false;
    }
    GlobalCoordinator::presentLoginController(shown, false);
    return true;
  }, {"login", "Presents the login screen over the screen shown, as a screen that needs a logged-in user does."},
     false, Interpreter::noArguments("login"));
}

}  // namespace vorn::cli

#include "vorn/LoginCommand.h"

#include <memory>

#include "account/login/MeLoginController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

// Whether the login is presented already: a screen presented over the tabs, or over another
// presented one, that is the login screen or the stack it heads (registration, quick login).
bool loginPresented() {
  const auto window = ui::Window::keyWindow();
  for (auto shown = window ? window->rootViewController() : nullptr; shown; shown = shown->presentedViewController()) {
    if (std::dynamic_pointer_cast<MeLoginController>(shown)) return true;
    if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shown))
      for (const auto& screen : stack->viewControllers())
        if (std::dynamic_pointer_cast<MeLoginController>(screen)) return true;
  }
  return false;
}

}  // namespace

void registerLoginCommand() {
  Interpreter::registerCommand("login", [](Interpreter& interpreter, const Interpreter::Call&, std::string& error) {
    auto shown = ui::CurrentScreen::capture().controller;
    if (!shown) {
      error = "no screen is shown";
      return false;
    }
    // A second login over the first would have to be closed twice.
    if (loginPresented()) {
      interpreter.note(std::dynamic_pointer_cast<MeLoginController>(shown)
                           ? std::string("the login screen is shown already")
                           : "the login screen is presented already, below " + shown->className());
      return true;
    }
    if (shown->presentedViewController()) {
      error = shown->className() + " cannot present the login now";
      return false;
    }
    GlobalCoordinator::presentLoginController(shown, false);
    return true;
  }, {"login", "Presents the login screen over the screen shown, as a screen that needs a logged-in user does;\n"
               "when the login is presented already, it says so and leaves it as it is."},
     false, Interpreter::noArguments("login"), Interpreter::touchesScreen());
}

}  // namespace vorn::cli

#include "foundation/app/PlaceholderScreen.h"

#include "platform/ui/Storyboard.h"

namespace vorn {

platform::Value PlaceholderScreen::value(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? platform::Value() : it->second;
}

namespace {

void registerPlaceholder(const std::string& storyboard, const std::string& identifier, const std::string& className) {
  if (ui::Storyboard::hasScene(storyboard, identifier)) return;
  ui::Storyboard::registerScene(storyboard, identifier,
                                [className] { return std::make_shared<PlaceholderScreen>(className); });
}

}  // namespace

void registerCoordinatorScenes() {
  registerPlaceholder("Main", "loginController", "MeLoginController");
  registerPlaceholder("Messages", "MessageUserUnlockViewController", "MessageUserUnlockViewController");
  registerPlaceholder("Messages", "MessageListViewController", "MessageListViewController");
  if (!ui::Storyboard::hasScene("MyVorn", "MeGusturePassWordLoginController")) {
    ui::Storyboard::registerScene<GestureLockPlaceholder>("MyVorn", "MeGusturePassWordLoginController");
  }
}

}  // namespace vorn

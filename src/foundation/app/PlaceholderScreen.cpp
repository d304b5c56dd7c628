#include "foundation/app/PlaceholderScreen.h"

#include "foundation/app/RoutedScreens.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

platform::Value PlaceholderScreen::value(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? platform::Value() : it->second;
}

// The label keeps 10 points free on both sides: a view 320 wide gives it 300. Another call adds a
// second label over the first.
void PlaceholderScreen::showNote(const std::string& text) {
  auto root = view();
  auto label = std::make_shared<ui::Label>(ui::Rect(10, 80, root->frame().size.width - 20, 40));
  label->setName("handOver");
  label->setNumberOfLines(0);
  label->setText(text);
  root->addSubview(label);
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
  if (!ui::Storyboard::hasScene("MyVorn", "MeGusturePassWordLoginController")) {
    // Needs its own type, because the plain placeholder does not implement GestureLockScreen and
    // could not take RemoveGusture.
    ui::Storyboard::registerScene<GestureLockPlaceholder>("MyVorn", "MeGusturePassWordLoginController");
  }
  registerRoutedScenes();
}

}  // namespace vorn

/*
 * Checks that an observer reports the keyboard's coming and going through two callbacks, one call
 * each, and only while it is started. The fixture's callbacks append a line per event to one list;
 * a helper takes the simulated keyboard through a full show and hide and runs the pending work,
 * after which the tests compare the list.
 */
#include "foundation/KeyboardObserver.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"
#include "support/AppTest.h"

namespace {

using vorn::KeyboardObserver;

class KeyboardObserverTest : public vorn::test::AppTest {
 protected:
  void start(KeyboardObserver& observer) {
    // The height is cut to a whole number so that the line compares as plain text, "show 216".
    observer.start([this](double height) { seen.push_back("show " + std::to_string(static_cast<int>(height))); },
                   [this] { seen.push_back("hide"); });
  }
  // The keyboard comes up for a view being edited and goes again as its editing ends.
  void showAndHide() {
    auto edited = std::make_shared<ui::View>();
    ui::Keyboard::setFirstResponder(edited);
    ui::Keyboard::show();
    ui::Keyboard::clearFirstResponder(edited.get());
    ui::Keyboard::hide();
    runPending();
  }
  std::vector<std::string> seen;
};

TEST_F(KeyboardObserverTest, TellsTheKeyboardsHeightAndItsGoingOnceEachHoweverOftenStarted) {
  KeyboardObserver observer;
  start(observer);
  start(observer);  // the form appears again without having disappeared
  EXPECT_TRUE(observer.isObserving());
  showAndHide();
  EXPECT_EQ(seen, (std::vector<std::string>{"show 216", "hide"}));
}

TEST_F(KeyboardObserverTest, HearsNothingOnceStoppedOrGoneAndListensAgainWhenRestarted) {
  auto observer = std::make_unique<KeyboardObserver>();
  start(*observer);
  observer->stop();
  EXPECT_FALSE(observer->isObserving());
  showAndHide();
  EXPECT_TRUE(seen.empty());

  start(*observer);
  showAndHide();
  EXPECT_EQ(seen, (std::vector<std::string>{"show 216", "hide"}));

  // The list still holds the two lines of the restart, so it is emptied before the last check
  // expects nothing new.
  seen.clear();
  observer.reset();  // the form goes while observing
  showAndHide();
  EXPECT_TRUE(seen.empty());
}

}  // namespace

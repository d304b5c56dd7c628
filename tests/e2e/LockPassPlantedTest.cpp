// The lock pass names the faults it is there for, planted: a link's screen presented above the
// lock (as when links were presented from whatever screen showed last, the lock's included), and a
// navigation bar's field left editing under the lock (as when the window's end of editing did not
// reach the fields a bar shows). The sound forms draw no complaint.
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "LockPass.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"

namespace vorn::test {
namespace {

class LockPassPlantedTest : public LockPassTest {
 protected:
  // The rules the lock broke, judged once the plant (or the sound arrival) is in.
  std::vector<char> judged(const std::function<void()>& plant) {
    std::vector<LockMisfit> found;
    if (!startCase(Login::Buyer, nullptr, found) || !attempt("tap searchBar")) {
      ADD_FAILURE() << "the start: " << failure();
      return {};
    }
    if (!layTheLock(found)) {
      ADD_FAILURE() << "no lock: " << failure();
      return {};
    }
    plant();
    interpreter->settle();
    found.clear();
    judgeTheLock("planted", found);
    std::vector<char> rules;
    std::string said;
    for (const auto& misfit : found) {
      rules.push_back(misfit.rule);
      said += std::string("(") + misfit.rule + ") " + misfit.what + "\n";
    }
    std::sort(rules.begin(), rules.end());
    rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
    if (!said.empty()) std::cout << said;
    return rules;
  }
};

TEST_F(LockPassPlantedTest, ALinkPresentedAboveTheLockIsNamed) {
  // The link's screen presented from the lock's screen, the last that showed.
  const auto rules = judged([] {
    auto lock = GlobalCoordinator::sharedInstance()->meGustureVC;
    ASSERT_TRUE(lock);
    auto flow = BaseNavigationController::withRoot(std::make_shared<BaseViewController>());
    lock->presentViewController(flow, true);
  });
  EXPECT_EQ(rules, std::vector<char>{'a'});
  // The link as the app opens it: under the lock.
  EXPECT_TRUE(judged([this] { attempt("open \"bVorn://GoodDetail?id=YX26010016&ServiceType=1\""); }).empty());
}

TEST_F(LockPassPlantedTest, ANavigationBarFieldLeftEditingIsNamed) {
  // The home's keyword field taking the keyboard again under the lock, as a window that ended only
  // the editing of its own subviews left it.
  const auto rules = judged([] {
    auto field = ui::Driver::findOnScreen<ui::TextField>("searchTextField");
    ASSERT_TRUE(field);
    ui::Keyboard::setFirstResponder(field);
    ui::Keyboard::show();
  });
  EXPECT_TRUE(std::find(rules.begin(), rules.end(), 'k') != rules.end());
  // Nothing planted: the lock ended the editing.
  EXPECT_TRUE(judged([] {}).empty());
}

}  // namespace
}  // namespace vorn::test

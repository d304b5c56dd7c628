// Every scene the app registers, made as its openers make it, with the hand-overs they give it:
// a scene that does not take its hand-over, or a registration nobody listed here, fails.

#include <set>
#include <string>

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "shell/ShellScenes.h"
#include "support/AppScenes.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

class SceneHandOversTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    registerAllScenes();
    GlobalCoordinator::sharedInstance();  // made as at start-up (it registers nothing)
  }
};

TEST_F(SceneHandOversTest, EveryRegisteredSceneTakesWhatItsOpenersHandIt) {
  std::set<std::pair<std::string, std::string>> listed;
  for (const auto& scene : appScenes()) {
    SCOPED_TRACE(std::string(scene.storyboard) + "/" + scene.identifier);
    listed.insert({scene.storyboard, scene.identifier});
    auto made = ui::Storyboard::storyboardWithName(scene.storyboard)->instantiateViewControllerWithIdentifier(scene.identifier);
    ASSERT_TRUE(made) << ui::Storyboard::lastError();
    for (const auto& handOver : scene.handOvers) EXPECT_TRUE(handOver.takes(made)) << handOver.name;
  }
  for (const auto& [storyboard, identifier] : ui::Storyboard::registeredScenes()) {
    EXPECT_TRUE(listed.count({storyboard, identifier}))
        << "the scene " << identifier << " of " << storyboard << " is registered but not listed with its hand-overs";
  }
}

// The goods list's filter panel comes from the search's nib and takes the panel's hand-over.
TEST_F(SceneHandOversTest, TheGoodsListFilterPanelTakesItsHandOver) {
  auto panel = ui::Nib::loadFirst<ui::View>("CommoditySiftView");
  ASSERT_TRUE(panel) << ui::Nib::lastError();
  EXPECT_TRUE(handOverTo<GoodsListFilterPanel>(panel));
}

}  // namespace
}  // namespace vorn::test

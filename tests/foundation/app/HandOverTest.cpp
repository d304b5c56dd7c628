#include "foundation/app/HandOver.h"

#include <string>
#include <vector>

#include "foundation/app/PlaceholderScreen.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/core/Log.h"
#include "platform/ui/Storyboard.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using HandOverTest = AppTest;

// A screen that takes its hand-over gets it without a word; one that does not is an error in the
// log (which would fail the test that met it) and no hand-over.
TEST_F(HandOverTest, AScreenThatDoesNotTakeItsHandOverIsALoggedError) {
  registerRoutedScenes();
  auto help = ui::Storyboard::storyboardWithName("MyVorn")->instantiateViewControllerWithIdentifier("HelpCenterController");
  ASSERT_TRUE(help);
  auto taken = handOverTo<HelpCenterScreen>(help);
  ASSERT_TRUE(taken);
  taken->helpCenterType = "IndexQuestion";
  EXPECT_TRUE(platform::takeLoggedErrors().empty());

  EXPECT_EQ(handOverTo<OrderListScreen>(help), nullptr);
  EXPECT_EQ(platform::takeLoggedErrors(), std::vector<std::string>{
                                              "the screen HelpCenterController does not take the hand-over OrderListScreen"});

  EXPECT_EQ(handOverTo<OrderListScreen>(nullptr), nullptr);  // no screen: reported where it was made
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

}  // namespace
}  // namespace vorn::test

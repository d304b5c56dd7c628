#include "foundation/app/HandOver.h"

#include <string>
#include <vector>

#include "foundation/app/RoutedScreens.h"
#include "platform/core/Log.h"
#include "platform/ui/ViewController.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using HandOverTest = AppTest;

// A screen that takes the help centre's hand-over, as the help centre does.
class HelpScreen : public ui::ViewController, public HelpCenterScreen {};

// A screen that takes its hand-over gets it without a word; one that does not is an error in the
// log (which would fail the test that met it) and no hand-over.
TEST_F(HandOverTest, AScreenThatDoesNotTakeItsHandOverIsALoggedError) {
  std::shared_ptr<ui::ViewController> help = std::make_shared<HelpScreen>();
  auto taken = handOverTo<HelpCenterScreen>(help);
  ASSERT_TRUE(taken);
  taken->helpCenterType = "IndexQuestion";
  EXPECT_TRUE(platform::takeLoggedErrors().empty());

  EXPECT_EQ(handOverTo<OrderListScreen>(help), nullptr);
  EXPECT_EQ(platform::takeLoggedErrors(), std::vector<std::string>{
                                              "the screen HelpScreen does not take the hand-over OrderListScreen"});

  EXPECT_EQ(handOverTo<OrderListScreen>(std::shared_ptr<ui::ViewController>()), nullptr);  // reported where made
  EXPECT_TRUE(platform::takeLoggedErrors().empty());

  // A view loaded from a nib is held to its hand-over the same way.
  auto plain = std::make_shared<ui::View>();
  EXPECT_EQ(handOverTo<GoodsListFilterPanel>(plain), nullptr);
  EXPECT_EQ(platform::takeLoggedErrors(),
            std::vector<std::string>{"the view ui::View does not take the hand-over GoodsListFilterPanel"});
}

}  // namespace
}  // namespace vorn::test

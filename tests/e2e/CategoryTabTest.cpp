// The category tab in the running app against the local marketplace: the game chooser over every
// kind of goods, down to a server's offers.
#include "RunningAppTest.h"
#include "ScreenText.h"

namespace vorn::test {
namespace {

class CategoryTabTest : public RunningAppTest {};

TEST_F(CategoryTabTest, AGameAreaAndServerChosenThereOpenTheirOffersOfEveryKind) {
  const auto shown = runScript("category-tab.vorn");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(has(shown[0], "screen: ChooseGoodsViewController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Button cateBtn \"全部\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "tabs: [首页] [分类]* [消息] [我的]")) << shown[0];
  EXPECT_TRUE(has(shown[1], "screen: SearchDetailViewController")) << shown[1];
  EXPECT_TRUE(has(shown[1], "阿露娜远航/电信一区/星港码头")) << shown[1];
}

}  // namespace
}  // namespace vorn::test

#include "SearchScreensTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "foundation/widgets/CategoryViewCell.h"
#include "search/filters/SearchNibs.h"
#include "search/filters/SearchOrderDetailCategory.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/CatalogueMethods.h"

namespace vorn::test {
namespace {

using Strings = std::vector<std::string>;

// The older chooser as a nib would place it: on a screen of its own.
class OlderChooserTest : public SearchScreensTest {
 protected:
  void SetUp() override {
    SearchScreensTest::SetUp();
    host = std::make_shared<ui::ViewController>();
    present(host);
    page = ui::Nib::loadFirst<SearchOrderDetailCategory>("SearchOrderDetailCategory");
    ASSERT_NE(page, nullptr);
    page->setFrame(host->view()->bounds());
    host->view()->addSubview(page);
  }
  // Each heading as "title/state".
  Strings headings() const {
    Strings out;
    for (const auto& model : page->BCDataSource) out.push_back(model->title.stringValue() + "/" + model->setype.stringValue());
    return out;
  }
  Strings entries() {
    auto table = page->SubTableView.lock();
    return table ? rowTexts(*table) : Strings{};
  }
  // Taps and lets the replies arrive (but those `held` keeps back).
  void tapHeading(long row, const sim::Hold* held = nullptr) {
    ASSERT_TRUE(page->BCTableView.lock()->tapRow(ui::IndexPath::indexPathForRow(row, 0)));
    held ? settle(*held) : settle();
  }
  void tapEntry(const std::string& name, const sim::Hold* held = nullptr) {
    const Strings shown = entries();
    auto it = std::find(shown.begin(), shown.end(), name);
    ASSERT_NE(it, shown.end()) << name;
    ASSERT_TRUE(page->SubTableView.lock()->tapRow(ui::IndexPath::indexPathForRow(it - shown.begin(), 0)));
    held ? settle(*held) : settle();
  }

  std::shared_ptr<ui::ViewController> host;
  std::shared_ptr<SearchOrderDetailCategory> page;
};

TEST_F(OlderChooserTest, GameAreaServerAndCampFillTheHeadingsInTurn) {
  cacheSeededGameList();
  page->dataConfig();
  runPending();
  EXPECT_EQ(headings(), (Strings{"游戏/202", "游戏区/201", "游戏服/201", "类型/201"}));
  EXPECT_EQ(entries().size(), 19u);
  // The heading rows show their titles on their buttons.
  auto cell = std::dynamic_pointer_cast<CategoryViewCell>(
      page->BCTableView.lock()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->categorySiftButton.lock()->currentTitle(), "游戏");

  tapEntry("斗笠江湖");
  EXPECT_EQ(headings(), (Strings{"斗笠江湖/203", "游戏区/202", "游戏服/201", "游戏阵营/201", "类型/201"}));
  EXPECT_EQ(entries(), (Strings{"全区", "江南区", "塞北区", "巴蜀区"}));
  tapEntry("江南区");
  EXPECT_EQ(headings(), (Strings{"斗笠江湖/203", "江南区/203", "游戏服/202", "游戏阵营/201", "类型/201"}));
  tapEntry("烟雨楼");
  EXPECT_EQ(headings(), (Strings{"斗笠江湖/203", "江南区/203", "烟雨楼/203", "游戏阵营/202", "类型/201"}));
  EXPECT_EQ(entries(), (Strings{"全部", "天机阁", "逍遥谷", "无相寺"}));
  // The "all" entries change nothing.
  tapEntry("全部");
  EXPECT_EQ(headings()[3], "游戏阵营/202");

  // The game heading starts again from the games; the camp heading goes.
  tapHeading(0);
  EXPECT_EQ(headings(), (Strings{"游戏/202", "游戏区/201", "游戏服/201", "类型/201"}));
  EXPECT_EQ(entries().size(), 19u);
}

// The camps are asked for quietly: the user goes back to the games and chooses another while those
// of the first are on their way. They come last and are no heading of the game chosen now.
TEST_F(OlderChooserTest, CampsOfAnEarlierGameAnsweredLastAreNoHeading) {
  cacheSeededGameList();
  page->dataConfig();
  runPending();
  auto hold = holdNext("zamet.lm.game.Race.get");
  tapEntry("斗笠江湖", &hold);
  ASSERT_TRUE(held(hold));
  tapHeading(0, &hold);
  tapEntry("龙鳞纪元", &hold);
  hold.release();
  settle();
  EXPECT_EQ(headings(), (Strings{"龙鳞纪元/203", "游戏区/202", "游戏服/201", "游戏阵营/201", "类型/201"}));
  tapEntry("一区");
  tapEntry("赤龙");
  EXPECT_EQ(entries(), (Strings{"全部", "龙裔", "人族", "精灵"}));
}

TEST_F(OlderChooserTest, WithoutReadableGamesTheVersionCheckRunsOnceAndStops) {
  // The server's list holds nothing to store: the database stays without games, and reading it
  // again after the download must not ask for the version again and again.
  marketplace->withState(
      [](sim::MarketplaceState& state) { sim::catalogue::setGameListDownload(state, sim::catalogue::GameListDownload::kEmpty); });
  page->dataConfig();
  settle();
  clock().advance(2);
  settle();
  EXPECT_EQ(received("zamet.mobileservice.gamesettingversion.get").size(), 1u);
  EXPECT_EQ(received("zamet.mobileservice.gamesetting.get").size(), 1u);
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(headings()[0], "游戏/202");
}

}  // namespace
}  // namespace vorn::test

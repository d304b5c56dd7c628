/*
 * Tests the news screen: its strip of channel buttons, the web view below them and the chooser
 * that decides which channels the strip holds. Channels and selection live in
 * SettingProfileManager, which the tests fill before open() and the chooser changes while it is
 * shown. The helpers turn strip and chooser rows into short texts, so one comparison covers
 * titles, order and marks. Page loads are counted by address, to tell a real reload from a page
 * that merely stayed.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseNavigationController.h"
#include "news/records/NewsItem.h"
#include "news/screens/AddNewsItemsButton.h"
#include "news/screens/NewsAddNewsItemsViewController.h"
#include "news/screens/NewsDetailViewController.h"
#include "news/screens/NewsIndexViewController.h"
#include "news/screens/NewsItemCell.h"
#include "news/screens/NewsScenes.h"
#include "platform/core/Json.h"
#include "platform/core/Reachability.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "store/SettingProfileManager.h"
#include "support/ScreenTest.h"

namespace vorn::test {
namespace {

using platform::Json;

std::string channelPage(int id) { return "https://127.0.0.1:18080/news/module?channelid=" + std::to_string(id); }

Json channel(int id, const std::string& name) { return {{"id", id}, {"name", name}, {"url", channelPage(id)}}; }

// Channel 2 is also the default one; its id, unlike its position, appears in the page address and
// in the stored selection.
const Json kChannels = Json::array({channel(2, "推荐"), channel(5, "手游"), channel(7, "攻略")});

// The news screen at the root of a navigation stack over the home screen.
class NewsIndexTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The scenes must be registered before open() asks the storyboard for the screen by name.
    registerNewsScenes();
  }

  // Kept out of SetUp so that a test can first store channels, a selection or pages. A failed
  // ASSERT here ends only this helper, not the test that called it.
  void open() {
    screen = ui::Storyboard::storyboardWithName("Main")->instantiate<NewsIndexViewController>("NewsIndexViewController");
    ASSERT_TRUE(screen);
    navigation = present(screen);
  }
  // The strip's buttons as their titles, the shown one with "*".
  std::vector<std::string> strip() const {
    std::vector<std::string> titles;
    for (const auto& view : screen->NewsItmesScrollView.lock()->subviews()) {
      auto button = std::dynamic_pointer_cast<ui::Button>(view);
      if (button) titles.push_back(button->currentTitle() + (button->isSelected() ? "*" : ""));
    }
    return titles;
  }
  // The index counts all subviews of the strip, and at() throws when it is past the end.
  std::shared_ptr<ui::Button> stripButton(std::size_t i) const {
    return std::dynamic_pointer_cast<ui::Button>(screen->NewsItmesScrollView.lock()->subviews().at(i));
  }
  // A dot that was never added and one that is hidden both count as no dot.
  bool entryDot() const {
    auto dot = screen->addNewsItems.lock()->viewWithTag(AddNewsItemsButton::kDotTag);
    return dot && !dot->isHidden();
  }
  std::shared_ptr<ui::WebView> web() const { return screen->webView.lock(); }
  // Compares whole addresses, so a channel's page with "&page=2" is not counted as the channel
  // page itself. Failed loads count too.
  static std::size_t loads(const std::string& address) {
    const auto& loaded = ui::WebPages::loaded();
    return static_cast<std::size_t>(std::count(loaded.begin(), loaded.end(), address));
  }
  std::shared_ptr<NewsAddNewsItemsViewController> openChooser() {
    tap("addNewsItems");
    return top<NewsAddNewsItemsViewController>();
  }
  // The chooser's rows as "name", ticked with "✓", new with "(new)".
  static std::vector<std::string> rows(NewsAddNewsItemsViewController& chooser) {
    std::vector<std::string> shown;
    auto table = chooser.tableView.lock();
    // Asks the chooser for its cells directly, so the texts show its present state without
    // depending on what the table has drawn.
    for (long row = 0; row < chooser.numberOfRowsInSection(*table, 0); ++row) {
      auto cell = std::dynamic_pointer_cast<NewsItemCell>(
          chooser.cellForRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(row, 0)));
      shown.push_back(cell->itemTitle->text() + (cell->itemSelectBtn->isSelected() ? "✓" : "") +
                      (cell->itemIsNew->isHidden() ? "" : "(new)"));
    }
    return shown;
  }
  static void tapRow(NewsAddNewsItemsViewController& chooser, long row) {
    auto table = chooser.tableView.lock();
    chooser.didSelectRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(row, 0));
  }
  // The pop is not animated, and pending work runs at once, so the strip is up to date when this
  // returns.
  void back() {
    navigation->popViewControllerAnimated(false);
    runPending();
  }
  std::vector<std::string> events() const {
    std::vector<std::string> found;
    for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
      if (record.kind == "event") found.push_back(record.name);
    return found;
  }

  std::shared_ptr<NewsIndexViewController> screen;
  std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(NewsIndexTest, AFirstStartShowsTheDefaultChannelAndLoadsItsPage) {
  open();
  EXPECT_EQ(strip(), (std::vector<std::string>{"推荐*"}));
  EXPECT_EQ(web()->request().url, channelPage(2));
  EXPECT_EQ(loads(channelPage(2)), 1u);
  EXPECT_FALSE(entryDot());
  EXPECT_EQ(events(), (std::vector<std::string>{"推荐"}));
}

TEST_F(NewsIndexTest, NewChannelsAreMarkedUntilTheChooserAndOnlyTickedOnesJoinTheStrip) {
  // Storing channels does not select them: the strip still shows the default alone, and the dot
  // announces the others.
  SettingProfileManager::setNewsItemsWithVersion("3", kChannels);
  open();
  EXPECT_EQ(strip(), (std::vector<std::string>{"推荐*"}));
  EXPECT_TRUE(entryDot());

  auto chooser = openChooser();
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->navigationItem()->title(), "频道定制");
  EXPECT_FALSE(SettingProfileManager::isNewItems()) << "entering clears the warning";
  EXPECT_EQ(rows(*chooser), (std::vector<std::string>{"推荐✓", "手游(new)", "攻略(new)"}));
  tapRow(*chooser, 0);  // the default channel stays
  tapRow(*chooser, 2);
  EXPECT_EQ(rows(*chooser), (std::vector<std::string>{"推荐✓", "手游(new)", "攻略✓(new)"}));
  // The selection maps each id as text to the same id as a number. The tap on the default
  // channel's row changed nothing.
  EXPECT_EQ(SettingProfileManager::getSelectedNewsItems().json(), (Json{{"2", 2}, {"7", 7}}));
  // Two taps tick and untick the row, so the selection ends as it was.
  tapRow(*chooser, 1);
  tapRow(*chooser, 1);
  EXPECT_EQ(SettingProfileManager::getSelectedNewsItems().json(), (Json{{"2", 2}, {"7", 7}}));

  back();
  const auto stored = SettingProfileManager::getAllNewsItems();
  ASSERT_TRUE(stored);
  // The warning was cleared on entering, yet the rows still said "(new)" inside the chooser. The
  // marks of the single channels are gone only after leaving it.
  for (const auto& item : stored->allItems)
    EXPECT_FALSE(item->isNewItem.boolValue()) << item->name.stringValue();
  EXPECT_EQ(strip(), (std::vector<std::string>{"推荐*", "攻略"}));
  EXPECT_FALSE(entryDot());
  EXPECT_EQ(loads(channelPage(2)), 1u) << "coming back does not reload";
}

TEST_F(NewsIndexTest, AButtonIsItsTitleInSixteenPointTypeAndThirtyPointsWider) {
  SettingProfileManager::setNewsItemsWithVersion("4", Json::array({channel(2, "推荐"), channel(9, "游戏攻略")}));
  SettingProfileManager::setSelectedNewsItemsWithDict(Json{{"2", 2}, {"9", 9}});
  open();
  // Two characters of 16 points make 32, plus 30 is 62. The second title has four, so 64 plus 30
  // is 94; it starts at 62, and the content is 62 + 94 = 156 wide.
  EXPECT_EQ(stripButton(0)->frame(), (ui::Rect{0, 0, 62, 40}));
  EXPECT_EQ(stripButton(1)->frame(), (ui::Rect{62, 0, 94, 40}));
  EXPECT_EQ(screen->NewsItmesScrollView.lock()->contentSize(), (ui::Size{156, 40}));
}

TEST_F(NewsIndexTest, AChannelTappedInTheStripLoadsItsPageOnce) {
  SettingProfileManager::setNewsItemsWithVersion("3", kChannels);
  SettingProfileManager::setSelectedNewsItemsWithDict(Json{{"2", 2}, {"5", 5}, {"7", 7}});
  open();
  // The number is the position in the strip, counted from zero, so this is 攻略 with id 7.
  tap("newsItem2");
  EXPECT_EQ(strip(), (std::vector<std::string>{"推荐", "手游", "攻略*"}));
  EXPECT_EQ(web()->request().url, channelPage(7));
  // Opening records the shown channel's name. A tap records the name and a second event that
  // carries the position, 2, not the id.
  EXPECT_EQ(events(), (std::vector<std::string>{"推荐", "攻略", "kUMZiXunUserSelectedItem2"}));
  // The button is already the shown one, so a second tap must not load its page again.
  tap("newsItem2");
  EXPECT_EQ(loads(channelPage(7)), 1u);
}

TEST_F(NewsIndexTest, ChannelLinksStayAndAnyOtherLinkOpensTheArticle) {
  ui::WebPages::registerPage("https://127.0.0.1:18080/news/article/1", {.title = "文章一"});
  for (const std::string& page : {channelPage(2), channelPage(2) + "&page=2"}) ui::WebPages::registerPage(page, {.title = "推荐"});
  open();
  web()->clickLink(channelPage(2) + "&page=2");
  runPending();
  // The link was followed inside the web view: its address moved on while the navigation stack
  // still holds one screen.
  EXPECT_EQ(web()->pageURL(), channelPage(2) + "&page=2");
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  web()->clickLink("https://127.0.0.1:18080/news/article/1");
  runPending();
  auto article = top<NewsDetailViewController>();
  ASSERT_TRUE(article);
  EXPECT_EQ(article->req.url, "https://127.0.0.1:18080/news/article/1");
  EXPECT_TRUE(article->hidesBottomBarWhenPushed());
  EXPECT_EQ(web()->pageURL(), channelPage(2) + "&page=2") << "the channel page stays";
  EXPECT_FALSE(web()->isHidden());
}

TEST_F(NewsIndexTest, AFailedPageHidesUntilATapAndTheNetworkHidesAndShowsIt) {
  // Registered before open(), because opening already loads the page.
  ui::WebPages::registerPage(channelPage(2), {.failure = ui::WebError{ui::WebError::kURLErrorDomain, -1009, "offline"}});
  open();
  EXPECT_TRUE(web()->isHidden());
  ui::WebPages::registerPage(channelPage(2), {.title = "推荐"});
  tap("reloadControl");
  EXPECT_FALSE(web()->isHidden());
  EXPECT_EQ(web()->pageTitle(), "推荐");

  platform::Reachability::shared()->setStatusForTesting(0);
  // The status change reaches the screen through pending work, so it must run before the check.
  runPending();
  EXPECT_TRUE(web()->isHidden());
  platform::Reachability::shared()->setStatusForTesting(2);
  runPending();
  EXPECT_FALSE(web()->isHidden());
  // The two loads are the failed one from opening and the one after the tap.
  EXPECT_EQ(loads(channelPage(2)), 2u) << "the network's return reloads nothing";
}

TEST_F(NewsIndexTest, TheShownChannelKeepsItsMarkAndWhenItLeavesTheFirstIsShown) {
  SettingProfileManager::setNewsItemsWithVersion("3", kChannels);
  SettingProfileManager::setSelectedNewsItemsWithDict(Json{{"2", 2}, {"5", 5}, {"7", 7}});
  open();
  tap("newsItem2");

  // 手游 leaves the strip: 攻略 is still the one shown.
  auto chooser = openChooser();
  // Row 1 is 手游, which is selected, so this tap removes it.
  tapRow(*chooser, 1);
  back();
  // The mark follows the channel and not the position: 攻略 moved from index 2 to 1, stayed selected
  // and was not loaded again.
  EXPECT_EQ(strip(), (std::vector<std::string>{"推荐", "攻略*"}));
  EXPECT_EQ(loads(channelPage(7)), 1u);

  // 攻略 leaves too: the first channel is shown.
  chooser = openChooser();
  // The row is still 2, because the chooser lists the unticked channels as well.
  tapRow(*chooser, 2);
  back();
  EXPECT_EQ(strip(), (std::vector<std::string>{"推荐*"}));
  EXPECT_EQ(web()->request().url, channelPage(2));
  // One load came from opening the screen, the other from falling back to the first channel.
  EXPECT_EQ(loads(channelPage(2)), 2u);
}

}  // namespace
}  // namespace vorn::test

/*
 * Drives the settings screen and the pages reached from it: clearing the cache, the about and
 * licence pages, logging out and the lost-password address. The fixture puts a plain home
 * controller in a key window, and openSettings() presents the screen on it, so a test that opens
 * it twice has to dismiss the first one before. Actions and presentations may leave work queued,
 * which runPending() carries out before the result is checked. What a clear did is judged from two
 * sides: the text on the shared progress overlay, and what is left on disk and in the database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/app/BaseNavigationController.h"
#include "me/settings/SettingVC.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/drive/Driver.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "order/place/records/OrderConfigModel.h"
#include "platform/sql/Database.h"
#include "search/records/SearchDataModel.h"
#include "store/DBManger.h"
#include "support/AppTest.h"
#include "support/SmallFilesystem.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

class SettingsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The scenes have to be registered before openSettings() asks the storyboard for one by its
    // identifier.
    registerSettingScenes();
    registerStandInScenes();  // the login the coordinator presents once the login ends
    home = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(home);
    runPending();
  }
  void TearDown() override {
    // The window and its root go before the base fixture is torn down, in the reverse of the order
    // in which they were set up.
    window.reset();
    home.reset();
    AppTest::TearDown();
  }

  // The settings screen as the me tab shows it: presented in a navigation container of its own.
  std::shared_ptr<SettingVC> openSettings() {
    auto screen = std::dynamic_pointer_cast<SettingVC>(
        ui::Storyboard::storyboardWithName("MyVorn")->instantiateViewControllerWithIdentifier("SettingVC"));
    // Kept in the fixture because tests read the pushed pages from its top controller; it also
    // holds the screen when a test drops the returned pointer.
    navigation = BaseNavigationController::withRoot(screen);
    EXPECT_TRUE(home->presentViewController(navigation, false));
    runPending();
    return screen;
  }
  // Puts the login straight into NetCenter, without the login screen.
  static void logIn() { NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken("t-1", "buyer01", "10001"); }
  // A missing user and a user whose isLogin is false both count as logged out.
  static bool loggedIn() {
    auto user = NetCenter::defaultCenter()->loginUser();
    return user && user->isLogin;
  }
  // The names of the files in the folder, in order.
  static std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so without the sort a comparison
    // with a written list could fail by chance.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Calls the table's delegate method directly, whereas ui::Driver::selectRow finds the table by
  // name. The screen must be open already, since the table is reached through a weak pointer that
  // is not checked here.
  static void tapRow(SettingVC& screen, long row) {
    auto table = screen.tableView.lock();
    screen.didSelectRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(row, 0));
  }

  std::shared_ptr<ui::ViewController> home;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(SettingsTest, TheLogOutButtonShowsOnlyToALoggedInUser) {
  EXPECT_TRUE(openSettings()->logOutBtn.lock()->isHidden());
  // The login changes while the settings are closed, so what is tested is the button's state at
  // opening, not a change under an open screen.
  home->dismissViewControllerAnimated(false);
  runPending();
  logIn();
  auto screen = openSettings();
  EXPECT_FALSE(screen->logOutBtn.lock()->isHidden());
  auto table = screen->tableView.lock();
  ASSERT_EQ(table->numberOfRowsInSection(0), 2);
  auto first = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0));
  auto second = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0));
  // The other tests rely on this order: row 0 clears the cache and row 1 opens the about page.
  EXPECT_EQ(first->textLabel()->text(), "清除缓存");
  EXPECT_EQ(first->accessoryType(), ui::TableViewCellAccessoryType::None);
  EXPECT_EQ(second->textLabel()->text(), "关于");
  EXPECT_EQ(second->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
}

TEST_F(SettingsTest, ClearingTheCacheEmptiesCachesButKeepsTheLoginAndTheReceivingRoles) {
  logIn();
  ui::RemoteImages::storeImage("http://127.0.0.1/a.png", "bytes");
  auto search = std::make_shared<SearchDataModel>();
  search->keyword = "wow";
  DBManger::shareDBManager()->saveSearchHistoryWith(search);
  auto role = std::make_shared<OrderConfigModel>();
  role->serial = "1";
  DBManger::shareDBManager()->saveReceiveInfo({role}, false, nullptr, nullptr);
  runPending();
  // Makes sure the role was stored before the clear, or the same count at the end would say
  // nothing about its being kept.
  ASSERT_EQ(DBManger::shareDBManager()->receiveInfoCountWithModel(nullptr), 1);
  auto screen = openSettings();

  tapRow(*screen, 0);
  ASSERT_TRUE(ui::ProgressOverlay::isVisible());
  EXPECT_EQ(ui::ProgressOverlay::sharedOverlay()->labelText(), "清理完毕");
  EXPECT_EQ(ui::RemoteImages::diskCount(), 0u);
  // Starts at a number the query cannot give here, so a callback that never runs fails the test
  // instead of passing as an empty history.
  std::size_t history = 99;
  DBManger::shareDBManager()->getSearchHistorySuccess([&](DBManger::SearchHistory rows) { history = rows.size(); });
  runPending();
  EXPECT_EQ(history, 0u);
  EXPECT_TRUE(loggedIn());
  EXPECT_EQ(DBManger::shareDBManager()->receiveInfoCountWithModel(nullptr), 1);
}

// 清除缓存 empties the chat's pictures too, fetched and sent, but for the one a message still to be
// sent (kept on the device by an earlier run) is sent from.
TEST_F(SettingsTest, ClearingTheCacheEmptiesTheChatsPicturesButThoseOfMessagesStillToBeSent) {
  const auto pictures = platform::Home::caches() / "IMFiles";
  const auto unsent = pictures / "m2-image_jpg";
  for (const char* name : {"m1-image_jpg", "m2-image_jpg", "f1", "f1-thumbnail"})
    ASSERT_TRUE(platform::writeFileAtomically(pictures / name, std::string(1000, 'x')));
  // One kept message, m2, whose image body is sent from m2-image_jpg. The braces matter:
  // nlohmann::json reads a list made up of pairs that begin with a string as an object and other
  // lists as arrays, so the extra pair of braces after "messages" and after "bodies" makes an
  // array of one object.
  const nlohmann::json kept{
      {"messages",
       {{{"id", "m2"}, {"from", "vornim10001"}, {"to", "tester"}, {"timestamp", 1},
         {"bodies", {{{"type", "image"}, {"displayName", "image.jpg"}, {"width", 3}, {"height", 3},
                      {"localPath", unsent.string()}}}}}}}};
  ASSERT_TRUE(platform::writeFileAtomically(
      platform::outside::LocalInstantMessaging::keptFolder() / "vornim10001.json", kept.dump()));
  // Nobody is logged in here: a kept message holds on to its picture even while its sender is
  // logged out.
  openSettings();

  ASSERT_TRUE(ui::Driver::selectRow("tableView", 0, 0));
  ASSERT_TRUE(ui::ProgressOverlay::isVisible());
  EXPECT_EQ(ui::ProgressOverlay::sharedOverlay()->labelText(), "清理完毕");
  EXPECT_EQ(filesIn(pictures), std::vector<std::string>{"m2-image_jpg"});
}

// Kept messages the disk will not read may be sent from any of the chat's pictures: none goes, and
// the clear says it failed.
TEST_F(SettingsTest, AClearThatCannotReadTheKeptMessagesKeepsEveryChatPictureAndSaysSo) {
  const auto pictures = platform::Home::caches() / "IMFiles";
  const auto keptFile = platform::outside::LocalInstantMessaging::keptFolder() / "vornim10001.json";
  struct Case {
    const char* what;
    // Puts something unreadable at keptFile. It runs after the parent folder is made, which the
    // link needs.
    std::function<void()> spoil;
  };
  // The link's target is the bare file name, which is resolved in the link's own folder and so
  // leads back to the link; opening it fails however often it is followed.
  const Case cases[] = {
      {"a folder in the place of the file", [&] { std::filesystem::create_directories(keptFile / "x"); }},
      {"a link that leads only to itself", [&] { std::filesystem::create_symlink(keptFile.filename(), keptFile); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written in sorted order, because the list is compared with what filesIn() returns.
    const std::vector<std::string> names{"f1", "f1-thumbnail", "m1-image_jpg", "m2-image_jpg"};
    for (const auto& name : names) ASSERT_TRUE(platform::writeFileAtomically(pictures / name, std::string(1000, 'x')));
    std::filesystem::create_directories(keptFile.parent_path());
    c.spoil();
    openSettings();

    ASSERT_TRUE(ui::Driver::selectRow("tableView", 0, 0));
    ASSERT_TRUE(ui::ProgressOverlay::isVisible());
    // The failure is limited to the chat: the text says that the remote pictures, the footprints
    // and the searches were cleared all the same.
    EXPECT_EQ(ui::ProgressOverlay::sharedOverlay()->labelText(), "网络图片、足迹和搜索记录已清理，聊天图片未能清理");
    EXPECT_EQ(filesIn(pictures), names);

    // Clears the way for the next case: a link cannot be created where something already lies, and
    // remove_all takes away a link itself without following it.
    std::filesystem::remove_all(keptFile.parent_path());
    // An overlay left on screen would satisfy the next case's visibility check before its clear
    // had done anything.
    ui::ProgressOverlay::dismiss();
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(SettingsTest, AClearThatFailsSaysSo) {
  // This search is the witness: it must still be there after the clear has failed.
  auto search = std::make_shared<SearchDataModel>();
  search->keyword = "wow";
  DBManger::shareDBManager()->saveSearchHistoryWith(search);
  {
    // A second handle on the same database file, limited to this block so that it is gone before
    // the screen starts its clear.
    platform::sql::Database db(DBManger::shareDBManager()->db_Path);
    ASSERT_TRUE(db.open());
    // Without this table the clear of the stored caches fails, although the table with the
    // searches is intact.
    ASSERT_TRUE(db.executeUpdate("drop table app_ZuJiCacheList"));
  }
  auto screen = openSettings();
  tapRow(*screen, 0);
  ASSERT_TRUE(ui::ProgressOverlay::isVisible());
  EXPECT_EQ(ui::ProgressOverlay::sharedOverlay()->labelText(), "图片已清理，足迹和搜索记录未能清理");
  // Starts at 0 because 1 is expected, so a callback that never runs cannot pass.
  std::size_t history = 0;
  DBManger::shareDBManager()->getSearchHistorySuccess([&](DBManger::SearchHistory rows) { history = rows.size(); });
  runPending();
  EXPECT_EQ(history, 1u) << "nothing of a failed clear is kept";
}

// On a real filesystem that is nearly full 清除缓存 empties what it can and says what it could not:
// the pictures go (a removal takes no room), the stored caches need room for their log and stay
// as they were, all of them. The categories' record is emptied where it lies, which takes neither
// room nor a file entry.
TEST_F(SettingsTest, OnANearlyFullRealFilesystemTheClearSaysWhatItEmptiedAndWhatNot) {
  struct Case {
    const char* what;
    // Turned into bytes for leaveFree(), 8 becoming 8192. It also names the mount folder, so the
    // cases need different values. When noEntryLeft is set it serves for the name alone.
    int free;          // KB
    bool noEntryLeft;  // the filesystem has no file entry left either
    const char* told;
    std::size_t searches;  // left stored
  };
  // With 8 or 16 KB free the search stays stored and the text says so. Running out of file entries
  // alone does not stop the clear: it reports full success and leaves 0 searches.
  const Case cases[] = {
      {"8 KB free", 8, false, "图片已清理，足迹和搜索记录未能清理", 1},
      {"16 KB free", 16, false, "图片已清理，足迹和搜索记录未能清理", 1},
      {"room, but no file entry left", 1024, true, "清理完毕", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto mount = AppTest::home() / ("small" + std::to_string(c.free));
    const auto run = inSmallFilesystem(
        mount, 4 << 20,
        [&] {
          // Moved before anything is stored, so that the caches written through Home land on the
          // small filesystem.
          platform::Home::setRoot(mount / "home");
          // A run's caches: a remote picture, the chat's pictures, a search and the categories' record.
          ui::RemoteImages::storeImage("http://127.0.0.1/a.png", std::string(2000, 'p'));
          const auto pictures = platform::Home::caches() / "IMFiles";
          for (const char* name : {"f1", "f1-thumbnail"})
            ASSERT_TRUE(platform::writeFileAtomically(pictures / name, std::string(1000, 'x')));
          const auto categories = platform::Home::documents() / "CategoryHistory";
          ASSERT_TRUE(platform::writeFileAtomically(categories, std::string(1000, 'c')));
          auto search = std::make_shared<SearchDataModel>();
          search->keyword = "wow";
          DBManger::shareDBManager()->saveSearchHistoryWith(search);
          // The next start finds the disk so.
          window.reset();
          // The old screens are let go before the reset, and new ones are built below once the
          // scenes are registered again.
          home.reset();
          platform::resetAll();
          // Set again after the reset, so that the second start works on the files the first one
          // wrote.
          platform::Home::setRoot(mount / "home");
          (void)DBManger::shareDBManager()->loadLoginUser();  // as a start reads it
          // The filesystem is filled up only now, after the caches are written and the login is
          // read; done earlier, the preparation itself would run out of room.
          if (c.noEntryLeft) {
            ASSERT_TRUE(useUpFileEntries(mount));
          } else {
            ASSERT_TRUE(leaveFree(mount, c.free * 1024));
          }
          registerSettingScenes();
          registerStandInScenes();
          home = std::make_shared<ui::ViewController>();
          window = ui::Window::makeKeyWindowWithRoot(home);
          runPending();
          openSettings();

          ASSERT_TRUE(ui::Driver::selectRow("tableView", 0, 0));
          ASSERT_TRUE(ui::ProgressOverlay::isVisible());
          EXPECT_EQ(ui::ProgressOverlay::sharedOverlay()->labelText(), c.told);
          EXPECT_EQ(ui::RemoteImages::diskCount(), 0u);
          EXPECT_TRUE(filesIn(pictures).empty());
          // file_size throws for a missing file, so this also shows that the record is still there
          // and was emptied, not removed.
          EXPECT_EQ(std::filesystem::file_size(categories), 0u);
          // As above, 99 stands for a callback that never ran, because the third case expects 0.
          std::size_t searches = 99;
          DBManger::shareDBManager()->getSearchHistorySuccess([&](DBManger::SearchHistory rows) { searches = rows.size(); });
          runPending();
          EXPECT_EQ(searches, c.searches);
          (void)platform::takeLoggedErrors();
        },
        c.noEntryLeft ? 64 : 0);
    // The skip returns from the whole test, so the remaining cases are not tried either.
    if (!run.mounted) GTEST_SKIP() << "no small filesystem can be mounted here: " << run.why;
    // An ASSERT that fails inside the lambda leaves the lambda alone and not the test, so the
    // outcome is checked again out here.
    EXPECT_TRUE(run.held);
  }
}

TEST_F(SettingsTest, AboutShowsTheVersionAndTheLicenceRefusesEditing) {
  auto screen = openSettings();
  tapRow(*screen, 1);
  runPending();
  auto about = std::dynamic_pointer_cast<GuanYuController>(navigation->topViewController());
  ASSERT_TRUE(about);
  EXPECT_TRUE(about->hidesBottomBarWhenPushed());
  EXPECT_EQ(about->versons.lock()->text(), "版本:" + platform::Bundle::main()->shortVersionString());
  const auto& records = platform::outside::LocalAnalytics::shared()->records();
  // Other events may have been recorded by then, so the click on the about row is looked for
  // anywhere in the list.
  EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                          [](const auto& record) { return record.name == "kUMMeInfoAppInfoClick"; }));

  // Row 0 of the about page pushes the licence onto the same navigation container.
  about->didSelectRowAtIndexPath(*about->tableView(), ui::IndexPath::indexPathForRow(0, 0));
  runPending();
  auto licence = std::dynamic_pointer_cast<SignShouCeController>(navigation->topViewController());
  ASSERT_TRUE(licence);
  EXPECT_EQ(licence->navigationItem()->title(), "软件许可协议");
  auto text = licence->textView.lock();
  // If the resource is missing, "?" is compared instead, so an empty page cannot pass as a match
  // for a missing text.
  EXPECT_EQ(text->text(), platform::Bundle::main()->contentsOfResource("softCopyRight", "txt").value_or("?"));
  // The end of a touch is where a text view would take the focus to be edited; neither this view
  // nor the keyboard may end up with a first responder.
  text->touchesEnded({});
  EXPECT_FALSE(text->isFirstResponder());
  EXPECT_EQ(ui::Keyboard::firstResponder(), nullptr);
}

TEST_F(SettingsTest, LoggingOutEndsTheLoginAndShowsTheLoginInPlaceOfTheSettings) {
  logIn();
  auto screen = openSettings();
  screen->logOutBtn.lock()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  runPending();
  EXPECT_FALSE(loggedIn());
  // The login is looked for where the settings were, as the controller that home presents, which
  // shows that it took their place.
  auto login = std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->viewControllers().front()->className(), "MeLoginController");
}

TEST_F(SettingsTest, TheTipPageSendsTheUserToTheLostPasswordPageInTheBrowser) {
  auto tip = std::make_shared<MeShowTishiViewController>();
  tip->view()->find<ui::Button>("goButton")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  // Has to hold before back() is called, which is undefined on an empty list.
  ASSERT_FALSE(platform::Application::shared()->openedURLs().empty());
  EXPECT_EQ(platform::Application::shared()->openedURLs().back(), "https://127.0.0.1:18080/User/LostPassword");
}

TEST_F(SettingsTest, TheLostPasswordPageIsOnHttpsUnlessTheDeploymentListsItsPlainHttpOrigin) {
  struct Case {
    const char* host;
    std::vector<std::string> origins;
    const char* address;
  };
  // The scheme is http only if the list holds exactly that origin for the host. A host that is not
  // listed, as in the second case, and an empty list both give https.
  const Case cases[] = {
      {"127.0.0.1:18080", {"https://127.0.0.1:18080"}, "https://127.0.0.1:18080/User/LostPassword"},
      {"passport.vorn.example", {"https://127.0.0.1:18080"}, "https://passport.vorn.example/User/LostPassword"},
      // A deployment that still serves its pages over plain http says so.
      {"127.0.0.1:18080", {"http://127.0.0.1:18080"}, "http://127.0.0.1:18080/User/LostPassword"},
      {"127.0.0.1:18080", {}, "https://127.0.0.1:18080/User/LostPassword"},
  };
  auto deployment = platform::DeploySettings::shared();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    // Both settings are overridden in each pass, so no value of the case before is left in effect.
    deployment->setOverride("links.passportWebHost", c.host);
    // Going through nlohmann::json turns an empty vector into an empty array and not into null, so
    // the last case tests a list without entries.
    deployment->setOverride("links.pageOrigins", platform::Value(nlohmann::json(c.origins)));
    EXPECT_EQ(MeShowTishiViewController::lostPasswordAddress(), c.address);
  }
}

}  // namespace
}  // namespace vorn::test

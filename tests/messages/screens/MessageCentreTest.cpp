/*
 * Drives the message centre as a user would and checks its rows, the red dot on its tab and the
 * screen a tap opens. A test puts JSON records into the shared store, brings the message tab
 * forward and reads the rows back as plain strings, so one comparison covers order, text, time and
 * unread mark. The helpers that store, tap, clear or go back end in settle(), so the work they set
 * off has run before the next check.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "messages/records/MessageDataModel.h"
#include "messages/records/MessageItem.h"
#include "messages/screens/MessageListViewController.h"
#include "messages/screens/MessagePushTableViewController.h"
#include "messages/screens/MessageScenes.h"
#include "messages/screens/MessageTypeCell.h"
#include "messages/screens/MessageViewController.h"
#include "news/screens/NewsScenes.h"
#include "platform/core/PropertyList.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Window.h"
#include "session/NetCenter.h"
#include "shell/MainTabBarController.h"
#include "store/CoreDataManager.h"
#include "support/ScreenTest.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

using platform::Json;

// Zero-based place of the centre among the four tabs. The dot's tag is 3000 plus this, here 3002,
// so the number must follow the order of the controllers in SetUp.
constexpr std::size_t kMessageTab = 2;

// The message centre as the root of the message tab, beside three plain tabs, in the key window.
class MessageCentreTest : public ScreenTest {
 protected:
  // Scenes are registered before the storyboard is asked for the centre, and the chat is installed
  // before the centre exists. The tab bar has its controllers before awakeFromNib(). A test starts
  // with the message tab not yet chosen.
  void SetUp() override {
    ScreenTest::SetUp();
    registerMessageScenes();
    registerNewsScenes();
    registerStandInScenes();
    installChat();
    centre = ui::Storyboard::storyboardWithName("Messages")->instantiate<MessageViewController>("MessageViewController");
    ASSERT_TRUE(centre);
    messages = ui::NavigationController::withRoot(centre);
    tabs = std::make_shared<MainTabBarController>();
    tabs->setViewControllers({ui::NavigationController::withRoot(std::make_shared<PlaceholderScreen>("Home")),
                              ui::NavigationController::withRoot(std::make_shared<PlaceholderScreen>("Category")),
                              messages,
                              ui::NavigationController::withRoot(std::make_shared<PlaceholderScreen>("Me"))});
    tabs->awakeFromNib();
    window = ui::Window::makeKeyWindowWithRoot(tabs);
    settle();
  }
  // The installed callbacks capture this fixture, so they are replaced before it goes away; a
  // later call through them would reach a destroyed object.
  void TearDown() override {
    CustomerServiceChat::install({});  // nothing of this test stays behind in it
    tabs.reset();
    messages.reset();
    centre.reset();
    ScreenTest::TearDown();
  }

  // The chat as the centre meets it: its row from `chatSummary`, the screen a stand-in.
  void installChat() {
    // The last callback reads chatSummary when it is called, so a test may set the field after
    // SetUp. Left alone it is an empty value, and the chat's row reads 暂无消息 with no time.
    CustomerServiceChat::install({
        [](const std::shared_ptr<OrderDetailModel>& model, long long type) -> std::shared_ptr<ui::ViewController> {
          auto chat = std::make_shared<HandOverPlaceholder<ChatDetailScreen>>("ChatDetailViewController");
          chat->setOrderDetailModel(model);
          chat->setOrderType(type);
          return chat;
        },
        [](ui::ViewController& from, const std::shared_ptr<ui::ViewController>& chat) {
          from.navigationController()->pushViewController(chat, false);
        },
        [](const std::string&) {},
        [this] { ++chatMarkedRead; },
        [this] { return chatSummary; },
    });
  }

  // A stored message of a category, `secondsAgo` old; per-user categories belong to `uid`.
  static Json message(const std::string& iD, long long category, double secondsAgo, const std::string& uid = "10001") {
    // The time counts back from the manual clock: 120 seconds before 18:00 is shown as 17:58. For
    // categories other than 2 and 5 the uid argument is ignored and the message has no owner.
    Json record{{"iD", iD},
                {"msgCategory", category},
                {"title", "标题" + iD},
                {"content", "内容" + iD},
                {"time", platform::PropertyList::dateJson(platform::Date::now().addingTimeInterval(-secondsAgo))},
                {"parmeters", "{}"}};
    if (category == 2 || category == 5) record["uid"] = uid;
    return record;
  }
  static Json news(const std::string& iD, double secondsAgo) {
    Json record = message(iD, 1, secondsAgo);
    record["pushid"] = "p" + iD;
    record["newEntity"] = {{"pushid", "p" + iD},
                           {"pushtime", record["time"]},
                           {"list", Json::array({{{"title", "文章"}, {"linkurl", "http://news/" + iD}}})}};
    return record;
  }
  void store(Json records) {
    CoreDataManager::shareManager()->insertMessagesWithDictArray(platform::Value(std::move(records)));
    settle();
  }
  void showCentre() {
    tabs->setSelectedIndex(kMessageTab);
    settle();
  }
  std::shared_ptr<BaseTapTableView> table() const { return centre->tableView.lock(); }

  // Each row as "name|newest message|time" with "*" after it while the red dot shows.
  std::vector<std::string> rows() {
    // The cells come straight from the centre's data source methods, so rows out of view are
    // included. A hidden table gives an empty list just like one without rows; a test that must
    // tell them apart checks isHidden() as well.
    std::vector<std::string> shown;
    auto list = table();
    if (!list || list->isHidden() || list->numberOfSections() == 0) return shown;
    for (long row = 0; row < list->numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<MessageTypeCell>(
          centre->cellForRowAtIndexPath(*list, ui::IndexPath::indexPathForRow(row, 0)));
      shown.push_back(cell->mainTitle->text() + "|" + cell->subTitle->text() + "|" + cell->timeLabel->text() +
                      (cell->stateView->isHidden() ? "" : "*"));
    }
    return shown;
  }
  bool tabDot() const {
    // A dot that does not exist and one that is hidden both read as false. The comparison rules
    // out the bar itself as the answer of the search.
    auto dot = tabs->tabBar()->viewWithTag(3000 + static_cast<long>(kMessageTab));
    return dot && dot != tabs->tabBar() && !dot->isHidden();
  }
  void tapRow(long row) {
    auto list = table();
    centre->didSelectRowAtIndexPath(*list, ui::IndexPath::indexPathForRow(row, 0));
    settle();
  }
  // Takes the steps of a swipe: may the row be edited, what does the button say, then the
  // deletion. A failed ASSERT_TRUE leaves just this helper, and the calling test goes on.
  void clearRow(long row) {
    auto list = table();
    const auto path = ui::IndexPath::indexPathForRow(row, 0);
    ASSERT_TRUE(centre->canEditRowAtIndexPath(*list, path));
    EXPECT_EQ(centre->titleForDeleteConfirmationButtonForRowAtIndexPath(*list, path), "清空");
    centre->commitEditingStyle(*list, ui::TableViewCellEditingStyle::Delete, path);
    settle();
  }
  // The stored messages of a category as "iD" (with "+" once read), of every user.
  std::vector<std::string> stored(long long category) {
    // The nullopt in place of a user id asks for the messages of all users. The list is filled by
    // reference and returned straight after, which relies on the callback having run before the
    // call returns.
    std::vector<std::string> ids;
    CoreDataManager::shareManager()->getMessagesWithCategory(
        category, std::nullopt, [&](auto, const CoreDataManager::Messages& found) {
          for (const auto& m : found) ids.push_back(m->iD().value_or("") + (m->isRead() ? "+" : ""));
        });
    return ids;
  }
  std::shared_ptr<ui::ViewController> shown() const { return messages->topViewController(); }
  void back() {
    messages->popViewControllerAnimated(false);
    settle();
  }
  std::vector<std::string> events() const {
    std::vector<std::string> found;
    for (const auto& record : platform::outside::LocalAnalytics::shared()->records())
      if (record.kind == "event") found.push_back(record.name);
    return found;
  }

  std::shared_ptr<MessageViewController> centre;
  std::shared_ptr<ui::NavigationController> messages;
  std::shared_ptr<MainTabBarController> tabs;
  platform::Value chatSummary;
  int chatMarkedRead = 0;
};

// The manual clock starts at 18:00 in the device's zone (Asia/Shanghai): rows of today show the
// hour and minute.
TEST_F(MessageCentreTest, LoggedOutOnlyTheDevicesCategoriesShowAndWithoutThemThePictureDoes) {
  // Both messages belong to 10001 and nobody is logged in, so the store has content while the
  // centre has nothing to list.
  store(Json::array({message("o1", 2, 60), message("a1", 5, 60)}));
  showCentre();
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(table()->isHidden());
  EXPECT_FALSE(centre->nothingMessageImage.lock()->isHidden());
  EXPECT_FALSE(centre->navigationItem()->rightBarButtonItem()) << "no push switches without a user";

  // A notice has no owner. Thirty seconds before 18:00 is 17:59:30, shown as 17:59 because seconds
  // are cut, not rounded.
  store(Json::array({message("n1", 3, 30)}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"公告|内容n1|17:59*"}));
  EXPECT_FALSE(table()->isHidden());
}

TEST_F(MessageCentreTest, EachCategoryShowsItsNewestMessageNewestFirstWithTheChatLast) {
  logIn("10001");
  // The ages give the expected order: o2 at 120 seconds is 17:58, e1 at 200 is 17:56:40, i1 at 600
  // is 17:50, a1 at 700 is 17:48:20 and n1 at 3000 is 17:10. The older o1 gives way to o2. x1 is
  // the newest of them, so it would head the list if its category were let in.
  store(Json::array({news("i1", 600), message("o1", 2, 900), message("o2", 2, 120), message("n1", 3, 3000),
                     message("e1", 4, 200), message("a1", 5, 700), message("x1", 9, 10)}));
  showCentre();
  // A fresh order-assistant request keeps its unread mark in the list, but after eight minutes
  // it is no news here; a category the centre does not know is not listed.
  EXPECT_EQ(rows(), (std::vector<std::string>{"订单消息|内容o2|17:58*", "活动|内容e1|17:56*", "资讯|内容i1|17:50*",
                                              "订单助手|内容a1|17:48", "公告|内容n1|17:10*", "客服|暂无消息|"}));
  auto list = table();
  EXPECT_FALSE(centre->canEditRowAtIndexPath(*list, ui::IndexPath::indexPathForRow(5, 0))) << "the chat stays";
  EXPECT_TRUE(tabDot());
}

TEST_F(MessageCentreTest, TheChatRowShowsTheChatsNewestMessageAndComesLastWhateverItsTime) {
  logIn("10001");
  store(Json::array({message("o1", 2, 600)}));
  // The chat's time is the present, later than the order row's 17:50, so sorting by time would put
  // it first. Once the order message is read, the chat is the sole source of the tab's dot.
  chatSummary = platform::Value(Json{{"itemName", "客服"},
                                     {"isHavedNewMessage", true},
                                     {"lastMessageContent", "客服：您好"},
                                     {"time", platform::PropertyList::dateJson(platform::Date::now())}});
  showCentre();
  tapRow(0);  // the order messages are read now
  back();
  EXPECT_EQ(rows(), (std::vector<std::string>{"订单消息|内容o1|17:50", "客服|客服：您好|18:00*"}));
  EXPECT_TRUE(tabDot()) << "an unread chat message is new too";
}

TEST_F(MessageCentreTest, TheTabDotWaitsForTheCentreAndFollowsWhatIsNew) {
  logIn("10001");
  store(Json::array({message("o1", 2, 60)}));
  EXPECT_FALSE(tabDot()) << "the centre has not been shown yet";
  showCentre();
  EXPECT_TRUE(tabDot());

  tapRow(0);
  ASSERT_EQ(shown()->className(), "MessageListViewController");
  back();
  EXPECT_EQ(rows(), (std::vector<std::string>{"订单消息|内容o1|17:59", "客服|暂无消息|"}));
  EXPECT_FALSE(tabDot());

  // What arrives while another tab shows raises the dot at once.
  tabs->setSelectedIndex(0);
  settle();
  store(Json::array({message("o2", 2, 0)}));
  EXPECT_TRUE(tabDot());
  EXPECT_EQ(rows().front(), "订单消息|内容o2|18:00*");

  // A stale order-assistant request raises nothing.
  tabs->setSelectedIndex(kMessageTab);
  settle();
  // Reading o2 puts the dot out. Without this step o2 would keep it lit, and the check below could
  // not show that a1, at 600 seconds past the limit of 480, adds nothing.
  tapRow(0);
  back();
  store(Json::array({message("a1", 5, 600)}));
  EXPECT_FALSE(tabDot());
}

TEST_F(MessageCentreTest, ARowOpensItsCategorysListTheChatOrNothing) {
  logIn("10001");
  // Ages of 10 to 50 seconds follow the category numbers, so row 0 holds category 1, row 4 holds
  // category 5 and the chat comes behind them as row 5. The cases rely on this.
  store(Json::array({news("i1", 10), message("o1", 2, 20), message("n1", 3, 30), message("e1", 4, 40),
                     message("a1", 5, 50)}));
  showCentre();
  struct Case {
    long row;
    long long category;  // -1: nothing opens
    const char* event;
  };
  const Case cases[] = {{0, 1, "kUMUserClickZixunMessageGroup"}, {1, 2, "kUMUserClickOrderMessageGroup"},
                        {2, -1, nullptr},                          {3, -1, nullptr},
                        {4, 5, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const auto before = events().size();
    tapRow(c.row);
    if (c.category < 0) {
      EXPECT_EQ(shown(), centre);
    } else {
      auto list = std::dynamic_pointer_cast<MessageListViewController>(shown());
      ASSERT_TRUE(list);
      EXPECT_EQ(list->messageCategory, c.category);
      back();
    }
    const auto after = events();
    if (c.event) {
      ASSERT_EQ(after.size(), before + 1);
      EXPECT_EQ(after.back(), c.event);
    } else {
      EXPECT_EQ(after.size(), before);
    }
  }

  tapRow(5);
  auto chat = std::dynamic_pointer_cast<ChatDetailScreen>(shown());
  ASSERT_TRUE(chat) << shown()->className();
  EXPECT_FALSE(chat->orderDetailModel);
  EXPECT_EQ(chat->orderType, 0);
  EXPECT_TRUE(shown()->hidesBottomBarWhenPushed());
  // The counter is raised by the callback from installChat, so 1 also shows that the five taps
  // before did not mark the chat read.
  EXPECT_EQ(chatMarkedRead, 1);
  EXPECT_EQ(events().back(), "kUMUserClickChatMessageGroup");
}

TEST_F(MessageCentreTest, ReadingAndClearingTouchOnlyTheLoggedInUsersMessages) {
  // Categories 2 and 5 hold one message of each user at equal ages, so a change that ignored the
  // user would show in stored(), which looks across users. The rows for 10001 are notice, orders,
  // assistant, chat.
  store(Json::array({message("oA", 2, 60, "10001"), message("oB", 2, 60, "10002"), message("aA", 5, 1200, "10001"),
                     message("aB", 5, 1200, "10002"), message("n1", 3, 30)}));
  logIn("10001");
  showCentre();
  tapRow(1);  // 订单消息
  back();
  EXPECT_EQ(stored(2), (std::vector<std::string>{"oA+", "oB"}));
  tapRow(2);  // 订单助手
  back();
  EXPECT_EQ(stored(5), (std::vector<std::string>{"aA+", "aB"}));

  clearRow(1);
  EXPECT_EQ(stored(2), (std::vector<std::string>{"oB"}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"公告|内容n1|17:59*", "订单助手|内容aA|17:40", "客服|暂无消息|"}));
  // The rows have moved up: with the orders gone, row 1 is the assistant.
  clearRow(1);
  EXPECT_EQ(stored(5), (std::vector<std::string>{"aB"}));
  // Notices are the device's: clearing them clears them for everybody.
  clearRow(0);
  EXPECT_TRUE(stored(3).empty());
  EXPECT_EQ(rows(), (std::vector<std::string>{"客服|暂无消息|"}));

  // oB is still unread after 10001 read and cleared oA. aB is 1200 seconds old, past the limit of
  // 480, so it has no mark although nobody read it.
  NetCenter::defaultCenter()->LoginOut();
  logIn("10002");
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"订单消息|内容oB|17:59*", "订单助手|内容aB|17:40", "客服|暂无消息|"}));
}

TEST_F(MessageCentreTest, LoginAndLogoutRebuildTheRowsAndLeadToThePushSwitches) {
  // The order message is stored while nobody is logged in and turns up once its owner logs in, so
  // the rows depend on the current user and not on who was there at the time of storing.
  store(Json::array({message("o1", 2, 60), message("n1", 3, 30)}));
  showCentre();
  EXPECT_EQ(rows(), (std::vector<std::string>{"公告|内容n1|17:59*"}));

  logIn("10001");
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"公告|内容n1|17:59*", "订单消息|内容o1|17:59*", "客服|暂无消息|"}));
  auto item = centre->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->title(), "推送设置");
  centre->showPushSetting();
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<MessagePushTableViewController>(shown()));
  EXPECT_TRUE(shown()->hidesBottomBarWhenPushed());
  back();

  NetCenter::defaultCenter()->LoginOut();
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"公告|内容n1|17:59*"}));
  EXPECT_FALSE(centre->navigationItem()->rightBarButtonItem());
}

TEST_F(MessageCentreTest, WithoutNetworkTheTableCarriesTheNotice) {
  // The centre is shown first so that it has a table to carry the header. The status is handed to
  // it directly: 0 puts the header on, 2 takes it off.
  showCentre();
  centre->NetStatusChangeWithStatus(0);
  EXPECT_TRUE(table()->tableHeaderView());
  centre->NetStatusChangeWithStatus(2);
  EXPECT_FALSE(table()->tableHeaderView());
}

}  // namespace
}  // namespace vorn::test

/*
 * Opens the message list of one category in a navigation stack and checks its cards, heights, read
 * marks and what a tap pushes. A test stores its records, calls open() and then asks the
 * controller directly for cells and heights, so rows need not be on the screen. Rows run from the
 * oldest message to the newest, which the tests rely on when they pick a row by number. The stack
 * is the measure for taps: one controller means that nothing opened.
 */
#include <iterator>
#include <memory>
#include <string>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/RoutedScreens.h"
#include "messages/screens/MessageListViewController.h"
#include "messages/screens/MessageMuiltItemsCell.h"
#include "messages/screens/MessageOrderAssistantCell.h"
#include "platform/render/TextInk.h"
#include "messages/screens/MessageScenes.h"
#include "messages/screens/MessageSingleImageCell.h"
#include "messages/screens/MessageTextCell.h"
#include "account/records/UserUnlockModel.h"
#include "session/SessionFixture.h"
#include "news/screens/NewsDetailViewController.h"
#include "news/screens/NewsScenes.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/PropertyList.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "store/CoreDataManager.h"
#include "messages/records/MessageDataModel.h"
#include "support/PicturesOnScreen.h"
#include "support/ScreenTest.h"
#include "support/StandInScreens.h"

namespace vorn::test {
namespace {

using platform::Json;

class MessageListTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    logIn("10001");
    registerMessageScenes();
    registerNewsScenes();
    registerStandInScenes();
  }
  void TearDown() override {
    window.reset();
    SessionTest::TearDown();
  }

  static Json message(const std::string& iD, long long category, const Json& parameters, double secondsAgo = 0) {
    // The parameters go in as JSON text inside the record, not as nested JSON. Categories 2 and 5
    // are tied to 10001, the user SetUp logs in; a message of another user would not suit these
    // lists.
    Json record{{"iD", iD},
                {"msgCategory", category},
                {"title", "标题" + iD},
                {"content", "内容" + iD},
                {"time", platform::PropertyList::dateJson(platform::Date::now().addingTimeInterval(-secondsAgo))},
                {"parmeters", parameters.dump()}};
    if (category == 2 || category == 5) record["uid"] = "10001";
    return record;
  }
  // Article i has a title, picture, link and summary built from i, and the link also holds the iD,
  // so an opened link tells which message and which article it came from.
  static Json news(const std::string& iD, int articles) {
    Json record = message(iD, 1, Json::object());
    record["pushid"] = "p" + iD;
    Json list = Json::array();
    for (int i = 0; i < articles; ++i)
      list.push_back({{"title", "文章" + std::to_string(i)},
                      {"picurl", "http://img/" + std::to_string(i)},
                      {"linkurl", "http://news/" + iD + "/" + std::to_string(i)},
                      {"direction", "摘要" + std::to_string(i)}});
    record["newEntity"] = {
        {"pushid", "p" + iD}, {"pushtime", platform::PropertyList::dateJson(platform::Date::now())}, {"list", list}};
    return record;
  }
  void store(Json records) {
    CoreDataManager::shareManager()->insertMessagesWithDictArray(platform::Value(std::move(records)));
    settle();
  }
  std::shared_ptr<MessageListViewController> open(long long category) {
    auto screen = std::dynamic_pointer_cast<MessageListViewController>(
        ui::Storyboard::storyboardWithName("Messages")->instantiateViewControllerWithIdentifier("MessageListViewController"));
    // The category has to be in place before the view loads, or the list would be set up without
    // knowing which messages to fetch. The fixture keeps the stack and the window alive after this
    // returns; a second call replaces them.
    screen->setMessageCategory(category);
    navigation = BaseNavigationController::withRoot(screen);
    window = ui::Window::makeKeyWindowWithRoot(navigation);
    screen->view();
    settle();
    return screen;
  }
  std::shared_ptr<MessageDataModel> record(MessageListViewController& screen, int row) {
    return std::dynamic_pointer_cast<MessageDataModel>(screen.fetchResultsController()->objectAtIndexPath({0, row}));
  }
  std::shared_ptr<ui::TableViewCell> cell(MessageListViewController& screen, long row) {
    auto table = screen.tableView.lock();
    return screen.cellForRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(row, 0));
  }
  double height(MessageListViewController& screen, long row) {
    auto table = screen.tableView.lock();
    return screen.heightForRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(row, 0));
  }
  void tap(MessageListViewController& screen, long row) {
    auto table = screen.tableView.lock();
    screen.didSelectRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(row, 0));
    settle();
  }
  std::string warning() const { return shownWarning(); }
  // Three seconds on the manual clock let the warning go; otherwise the next check could still
  // read the previous text.
  void dismissWarning() {
    clock().advance(3);
    settle();
  }
  // Null when the top screen is of another type, so an ASSERT_TRUE on the result checks both that
  // a screen was pushed and which one.
  template <class T>
  std::shared_ptr<T> top() const {
    return std::dynamic_pointer_cast<T>(navigation->topViewController());
  }

  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
};

TEST_F(MessageListTest, OrderAssistantRequestsGoStaleAfterEightMinutesAndOpenTheUnlockScreenOnlyWhileInEffect) {
  // Both requests say they are in effect, so age alone parts them: old is 1200 seconds old, past
  // the limit of 480, and new is 120. Opening the list marks the first as read, while the second
  // stays unread although it is listed.
  store(Json::array({message("old", 5, {{"orderId", "A1"}, {"unlockType", 2}, {"inEffect", true}}, 20 * 60),
                     message("new", 5, {{"orderId", "A2"}, {"unlockType", 9}, {"inEffect", true}}, 2 * 60)}));
  auto screen = open(5);
  EXPECT_EQ(screen->navigationItem()->title(), "订单助手");
  ASSERT_EQ(screen->fetchResultsController()->fetchedObjects().size(), 2u);
  EXPECT_TRUE(record(*screen, 0)->isRead());    // only the stale one is marked read
  EXPECT_FALSE(record(*screen, 1)->isRead());
  EXPECT_GT(height(*screen, 0), 0);

  tap(*screen, 0);
  EXPECT_EQ(warning(), "该条解锁消息已过期失效");
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  dismissWarning();

  tap(*screen, 1);
  auto unlock = top<MessageUserUnlockScreen>();
  ASSERT_TRUE(unlock);
  ASSERT_TRUE(unlock->unlockModel);
  EXPECT_EQ(unlock->unlockModel->orderId.stringValue(), "A2");
  navigation->popViewControllerAnimated(false);
  settle();

  // Once answered the request is spent.
  CoreDataManager::shareManager()->markOrderAssistantMessageInvalid("new", nullptr);
  settle();
  // The answered request keeps its place in row 1. The tap that opened the unlock screen before
  // now gives a warning, and not the same one as for an expired request.
  tap(*screen, 1);
  EXPECT_EQ(warning(), "该条解锁消息已提交过，谢谢参与");
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// The time keeps to the card's right edge at its text's width; the order number has the room
// before it, apart from it, and shows whole there, its font shrunk where a day's date leaves it
// too little room on the narrowest phone.
TEST_F(MessageListTest, AnOrderAssistantCardShowsItsOrderNumberWholeApartFromItsTime) {
  // Ages are listed from newest to oldest but stored in reverse, so a0 is five days old and lands
  // in row 0. The trace below reverses the index in the same way: row 0 is case 3 - 1 - 0 = 2.
  // Thirty hours back falls on yesterday as long as the clock stands at six in the morning or
  // later.
  const char* const cases[] = {"a time of today", "yesterday", "a day before"};
  const double secondsAgo[] = {60, 30 * 3600, 5 * 86400};
  Json records = Json::array();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    records.push_back(message("a" + std::to_string(i), 5, {{"orderId", "O20260115100022"}, {"unlockType", 4}},
                              secondsAgo[std::size(cases) - 1 - i]));
  store(records);
  auto screen = open(5);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[std::size(cases) - 1 - i]);
    auto card = std::dynamic_pointer_cast<MessageOrderAssistantCell>(cell(*screen, static_cast<long>(i)));
    ASSERT_TRUE(card);
    // The cell has no table to size it, so it gets the narrow width and its row height by hand,
    // and the layout is forced before the frames are read.
    card->setFrame({0, 0, 320, height(*screen, static_cast<long>(i))});
    card->layoutIfNeeded();
    const ui::Rect time = card->messageTime->frame();
    const ui::Rect number = card->messageTitle->frame();
    SCOPED_TRACE("\"" + card->messageTime->text() + "\"");
    // The time ends 10 points inside the card, and the number must end at least 8 points before
    // the time starts: with the time starting at 200 the number may reach 192. The 1e-9 takes up
    // rounding in the sums.
    EXPECT_DOUBLE_EQ(time.maxX(), card->backView->bounds().maxX() - 10);
    EXPECT_DOUBLE_EQ(time.width(), card->messageTime->sizeThatFits({}).width);
    EXPECT_LE(number.maxX() + 8, time.minX() + 1e-9) << "the number runs into the time";
    // Frames that keep apart do not prove that the text fits, since a number could still be cut
    // short inside its own frame.
    const ui::TextFit fit = ui::textFitOf(*card->messageTitle, 320);
    EXPECT_FALSE(fit.cutShort) << fit.describe();
  }
}

TEST_F(MessageListTest, AnOrderCardShowsTheStateAndOpensTheOrderDetail) {
  struct Case {
    int type;
    const char* title;
    bool stampShown;
  };
  const Case cases[] = {{1, "待付款", true}, {2, "已付款", true}, {3, "交易成功", true}, {4, "交易取消", true}, {5, "", false}};
  // Ages are 600 minus the type, so type 1 is 599 seconds old and comes first, and type 5 at 595
  // comes last. Case i is therefore row i.
  Json records = Json::array();
  for (const auto& c : cases)
    records.push_back(message("o" + std::to_string(c.type), 2,
                              {{"orderId", 123}, {"serverType", "2"}, {"type", c.type}, {"updateTime", "2026/12/01 10:00:00"}},
                              600 - c.type));
  store(records);
  auto screen = open(2);
  EXPECT_EQ(screen->navigationItem()->title(), "订单消息");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].type);
    auto card = std::dynamic_pointer_cast<MessageTextCell>(cell(*screen, static_cast<long>(i)));
    ASSERT_TRUE(card);
    EXPECT_EQ(height(*screen, static_cast<long>(i)), 160);
    EXPECT_EQ(card->itemDetail1->text(), "订单号:123");
    EXPECT_EQ(card->date->text(), "2026/12/01 10:00:00");
    EXPECT_EQ(card->orderStateImage->isHidden(), !cases[i].stampShown);
    if (cases[i].stampShown) {
      EXPECT_EQ(card->title->text(), cases[i].title);
    }
  }
  // An unknown state keeps the title the card showed before.
  auto reused = std::make_shared<MessageTextCell>();
  // A title set by hand plays the part of the cell's earlier use. Row 4 is the type 5 message, and
  // giving it to the cell must leave the text alone.
  reused->title->setText("交易成功");
  reused->setModel(record(*screen, 4));
  EXPECT_EQ(reused->title->text(), "交易成功");

  tap(*screen, 0);
  auto detail = top<OrderDetailScreen>();
  ASSERT_TRUE(detail);
  ASSERT_TRUE(detail->listModel);
  // The values change type on their way to the detail screen: the number 123 becomes the string
  // "123", and the serverType string "2" becomes the number 2.
  EXPECT_TRUE(detail->listModel->Id.isString());
  EXPECT_EQ(detail->listModel->Id.stringValue(), "123");
  EXPECT_TRUE(detail->listModel->ServiceType.isNumber());
  EXPECT_EQ(detail->listModel->ServiceType.intValue(), 2);
}

TEST_F(MessageListTest, AnOrderMessageThatNamesNoOrderOpensNothing) {
  // Three ways to name no order: no orderId at all, an empty one, and an object where a string or
  // a number belongs. The ages put them in rows 0 to 2 in this order.
  store(Json::array({message("none", 2, {{"serverType", 1}, {"type", 2}}, 30),
                     message("empty", 2, {{"orderId", ""}, {"type", 2}}, 20),
                     message("odd", 2, {{"orderId", Json::object()}, {"type", 2}}, 10)}));
  auto screen = open(2);
  ASSERT_EQ(screen->fetchResultsController()->fetchedObjects().size(), 3u);
  for (long row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    tap(*screen, row);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
  }
}

TEST_F(MessageListTest, NewsCardsBySizeOpenTheirArticles) {
  store(Json::array({news("one", 1), news("three", 3)}));
  auto screen = open(1);
  EXPECT_EQ(screen->navigationItem()->title(), "资讯消息");
  ASSERT_EQ(screen->fetchResultsController()->fetchedObjects().size(), 2u);
  // Both messages are made at the same moment, so the test does not count on which comes first: it
  // finds one row by iD, and the other is 1 minus that.
  const long single = record(*screen, 0)->iD() == "one" ? 0 : 1;
  const long several = 1 - single;

  EXPECT_EQ(height(*screen, single), 230);
  EXPECT_EQ(height(*screen, several), 307);
  auto card = std::dynamic_pointer_cast<MessageSingleImageCell>(cell(*screen, single));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->imageDescription->text(), "文章0");
  EXPECT_EQ(card->itemDescription->text(), "摘要0");
  auto multi = std::dynamic_pointer_cast<MessageMuiltItemsCell>(cell(*screen, several));
  ASSERT_TRUE(multi);
  EXPECT_EQ(multi->itemTableView->dataSource()->numberOfRowsInSection(*multi->itemTableView, 0), 3);

  tap(*screen, single);
  auto article = top<NewsDetailViewController>();
  ASSERT_TRUE(article);
  EXPECT_EQ(article->req.url, "http://news/one/0");
  navigation->popViewControllerAnimated(false);
  settle();

  tap(*screen, several);  // the card itself opens nothing
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  // The articles sit in a table inside the card with a delegate of its own, so the tap goes there.
  // Row 2 is the third article, whose link ends in 2.
  multi->itemTableView->delegate()->didSelectRowAtIndexPath(*multi->itemTableView, ui::IndexPath::indexPathForRow(2, 0));
  settle();
  article = top<NewsDetailViewController>();
  ASSERT_TRUE(article);
  EXPECT_EQ(article->req.url, "http://news/three/2");
}

TEST_F(MessageListTest, EveryNewsPictureOnTheScreenIsDrawnWhenEachTakes15Megabytes) {
  // The pictures are made heavy before the list opens, since opening is what loads them. Three of
  // them come to 45 megabytes, past the cache's bound, yet none may stay undrawn and the cache
  // must keep within its bound. A picture on the screen can therefore not depend on its place in
  // the cache.
  serveEveryPictureAt15Megabytes();
  store(Json::array({news("three", 3), news("one", 1)}));
  open(1);
  const auto pictures = PicturesOnScreen::count();
  EXPECT_GE(pictures.shown, 3) << "together past the memory cache's bound";
  EXPECT_EQ(pictures.missing, 0) << "of " << pictures.shown;
  EXPECT_LE(ui::RemoteImages::memoryBytes(), ui::RemoteImages::kMemoryBytes);
}

TEST_F(MessageListTest, NoticesAndActivitiesHaveEmptyRowsAndNewMessagesArriveReadWhileOpen) {
  store(Json::array({message("n1", 3, Json::object())}));
  auto screen = open(3);
  EXPECT_EQ(screen->navigationItem()->title(), "公告消息");
  ASSERT_EQ(screen->fetchResultsController()->fetchedObjects().size(), 1u);
  // The notice is fetched and has a row, but at height 0 it takes no room.
  EXPECT_EQ(height(*screen, 0), 0);
  tap(*screen, 0);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  // The new notice joins the open list and is read without a tap. The activity stored in the same
  // call stays out, as the count of 2 instead of 3 shows.
  store(Json::array({message("n2", 3, Json::object()), message("a1", 4, Json::object())}));
  ASSERT_EQ(screen->fetchResultsController()->fetchedObjects().size(), 2u);
  EXPECT_EQ(record(*screen, 1)->iD(), "n2");
  EXPECT_TRUE(record(*screen, 1)->isRead());
}

}  // namespace
}  // namespace vorn::test

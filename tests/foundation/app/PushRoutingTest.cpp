/*
 * Sends push payloads to the coordinator and checks what is stored, what opens and when the
 * order-assistant alert appears. An ordinary message is stored and, if it launched the app, opens
 * its category's list in the messages tab. An order-assistant message, category 5, is stored and
 * then waits in a cache until a delayed alert asks the user; the alert's tag, 1, 2 or 3, matches
 * the place its confirmation leads to. The tests move a controlled clock and run queued work
 * between steps, so the order of those calls decides what is visible. The login, the gesture lock
 * and the screen in front decide whether the alert may show.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RoutingTest.h"
#include "account/records/UserUnlockModel.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/Storyboard.h"
#include "messages/records/MessageDataModel.h"
#include "session/NetCenter.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"
#include "platform/core/Log.h"
#include "platform/sql/FaultyDisk.h"
#include "store/CoreDataManager.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// Builds on the routing fixture's tabs: index 0 is where the tests start and index 2 holds the
// messages.
class PushRoutingTest : public RoutingTest {
 protected:
  static json push(int category, const std::string& id, json extra = json::object()) {
    json payload = {{"aps", {{"alert", {{"title", "消息"}, {"body", "您有一条新消息"}}}, {"sound", "default"}}},
                    {"msgCategory", category},
                    {"msgId", id}};
    // The extra keys go in at the top level beside msgId, and one with the same name as a basic
    // key replaces it.
    for (auto& [key, value] : extra.items()) payload[key] = value;
    return payload;
  }
  // An order-assistant push: a buyer bought the seller's account that is in safe mode.
  static json orderAssistant(const std::string& id) {
    // The userId matters: a message addressed to another user is not stored. The id also ends the
    // orderId, so "oa1" can be recognised in both fields once the unlock screen opens.
    return push(5, id,
                {{"userId", kUser},
                 {"unlockType", 2},
                 {"orderId", "O2026011510" + id},
                 {"gameName", "九霄云梦录"},
                 {"bizOfferTypeName", "游戏帐号"},
                 {"phoneNumber", "138****0001"},
                 {"unlockWafeModeContent", "JC 8812"},
                 {"operatorNumber", "10690000"},
                 {"gameAccount", "acct10001"}});
  }
  std::vector<std::shared_ptr<MessageDataModel>> stored(long long category) {
    std::vector<std::shared_ptr<MessageDataModel>> messages;
    // The callback fills a local by reference and the list is returned straight after, so this
    // works only with a callback that has run before the call returns.
    CoreDataManager::shareManager()->getMessagesWithCategory(category, std::string(kUser),
                                                             [&](auto, auto list) { messages = list; });
    return messages;
  }
  // What the messages tab shows on top.
  std::shared_ptr<ui::ViewController> messagesTop() const { return stacks[2]->topViewController(); }
  long long listCategory(const std::shared_ptr<ui::ViewController>& screen) const {
    // A null screen or one of another class gives -1, which matches no category, so a comparison
    // fails plainly instead of reading a wrong object.
    auto list = dynamic_cast<MessageListScreen*>(screen.get());
    return list ? list->messageCategory : -1;
  }
  // Lets the stored order-assistant messages come up: past the alert's delay.
  void waitForTheAlert(double seconds = GlobalCoordinator::kOrderAssistantDelay) {
    // The first run lets the message be stored and its delay begin; only then does moving the
    // clock bring the alert due. The last run lets it come up.
    runPending();
    clock().advance(seconds);
    runPending();
  }
  bool orderAssistantAlertShows() const {
    // Kept in a local because begin() and end() must come from the same list, and alertTitles()
    // may build a new one for each call.
    auto titles = alertTitles();
    return std::find(titles.begin(), titles.end(), "订单助手") != titles.end();
  }
};

TEST_F(PushRoutingTest, EachPushPayloadEndsWhereItsCategorySays) {
  logIn();
  struct Case {
    std::string name;
    json payload;
    bool launch;
    long long storedCategory;  // -1: nothing stored
    long long listOpened;      // -1: tab 2 keeps its root
  };
  // The rows share one store and their order counts: the last one repeats "m-3", which the third
  // row stored, to show that a known message is neither stored nor opened again. The two order
  // messages differ in whether the push launched the app, and only the launching one opens the
  // list.
  const Case cases[] = {
      {"order message while running", push(2, "m-2a", {{"userId", kUser}, {"orderId", "O1"}}), false, 2, -1},
      {"order message that launched the app", push(2, "m-2b", {{"userId", kUser}}), true, 2, 2},
      {"notice that launched the app", push(3, "m-3"), true, 3, 3},
      {"activity while running", push(4, "m-4"), false, 4, -1},
      {"news with its push id, at launch", push(1, "m-1", {{"pushid", "9001"}}), true, 1, 1},
      {"news without a push id", push(1, "m-1b"), true, -1, -1},
      {"news whose push has no articles", push(1, "m-1c", {{"pushid", "9003"}}), true, -1, -1},
      {"another user's message", push(2, "m-2c", {{"userId", "10002"}}), true, -1, -1},
      {"no alert", {{"msgCategory", 3}, {"msgId", "m-3b"}}, true, -1, -1},
      {"no message id", [] { auto p = push(3, "x"); p.erase("msgId"); return p; }(), true, -1, -1},
      {"not a dictionary", json::array({1, 2}), true, -1, -1},
      {"the same push again", push(3, "m-3"), true, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages stay from row to row, so each row is judged by how the counts change and not by
    // their totals.
    std::map<long long, std::size_t> before;
    for (long long category = 1; category <= 5; ++category) before[category] = stored(category).size();
    // Starting from tab 0 makes a move to the messages tab visible, and equally the lack of one.
    tabs->setSelectedIndex(0);
    runPending();

    if (c.launch) {
      // A launch wraps the payload in the options dictionary under the remote-notification key, so
      // this path also covers taking it out again.
      coordinator->applicationLaunchOptions(json{{GlobalCoordinator::kLaunchOptionsRemoteNotificationKey, c.payload}});
    } else {
      coordinator->receiveRomoteInfo(c.payload, false);
    }
    // Some messages are stored only after a request has been answered. A row that stores nothing
    // ends the wait at once, and the short circuit keeps -1 from being looked up as a category.
    runUntil([&] { return c.storedCategory < 0 || stored(c.storedCategory).size() > before[c.storedCategory]; });
    runPending();

    for (long long category = 1; category <= 5; ++category) {
      // All five categories are compared, so a message filed in the wrong place fails twice. For
      // "m-2a", category 2 grows by one and the other four stay as they were.
      EXPECT_EQ(stored(category).size(), before[category] + (category == c.storedCategory ? 1 : 0)) << category;
    }
    if (c.listOpened >= 0) {
      EXPECT_EQ(tabs->selectedIndex(), 2u) << "the messages tab";
      EXPECT_EQ(messagesTop()->className(), "MessageListViewController");
      EXPECT_EQ(listCategory(messagesTop()), c.listOpened);
      // Takes the list off again, because rows that open nothing expect the messages tab to hold
      // just its root.
      stacks[2]->popToRootViewControllerAnimated(false);
      runPending();
    } else {
      EXPECT_EQ(tabs->selectedIndex(), 0u);
      EXPECT_EQ(stacks[2]->viewControllers().size(), 1u);
    }
    // Ordinary messages present nothing over the tabs and raise no alert, whichever way they came
    // in.
    EXPECT_FALSE(tabs->presentedViewController());
    EXPECT_TRUE(alertTitles().empty());
  }
}

TEST_F(PushRoutingTest, APushWhileRunningAlsoFetchesTheMessagesAndBecomingActiveOnlyFetches) {
  logIn();
  // Counted after the login, so that requests made by logging in are not taken for the push's own.
  const auto personal = requests("zamet.appmessages.get");
  const auto broadcast = requests("zamet.appmessages.broadcast.get");
  coordinator->ReceiveRemoteNotification(push(3, "m-active"));
  // Both the personal and the broadcast messages have to be asked for; one of them alone is not
  // enough.
  ASSERT_TRUE(runUntil([&] { return requests("zamet.appmessages.get") > personal &&
                                    requests("zamet.appmessages.broadcast.get") > broadcast; }));
  runPending();
  EXPECT_EQ(stored(3).size(), 1u);

  // An empty value is what becoming active looks like here: there is no message to store, but both
  // fetches run again. The thresholds go up by one so that the first pair cannot satisfy them.
  coordinator->ReceiveRemoteNotification(platform::Value());
  ASSERT_TRUE(runUntil([&] { return requests("zamet.appmessages.get") > personal + 1 &&
                                    requests("zamet.appmessages.broadcast.get") > broadcast + 1; }));
  runPending();
  EXPECT_EQ(tabs->selectedIndex(), 0u);
}

// A push that arrives while the disk is full cannot be kept: the log says so, the messages
// stored before stay, nothing leads to the message, and the same push once the disk has room
// again is stored as new.
TEST_F(PushRoutingTest, APushTheFullDiskCannotKeepIsLoggedAndTheStoredMessagesStay) {
  platform::sql::FaultyDisk disk;  // before the message store opens, so that it writes through it
  logIn();
  // Stored while the disk still works, to have a message whose survival can be checked after the
  // failure.
  coordinator->receiveRomoteInfo(push(3, "m-before"), false);
  runPending();
  ASSERT_EQ(stored(3).size(), 1u);
  struct Case {
    const char* name;
    json payload;
    long long category;
  };
  const Case cases[] = {
      {"a notice", push(3, "m-full"), 3},
      {"an order-assistant message", orderAssistant("oa-full"), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = stored(c.category).size();
    // Zero means that not even the first write gets through, so nothing of the arriving message
    // can be kept.
    disk.failWritesAfter(0, platform::sql::FaultyDisk::Failure::full);
    coordinator->receiveRomoteInfo(c.payload, false);
    // Waits past the alert's delay even though storing failed, so an alert raised by mistake would
    // have time to show.
    waitForTheAlert();
    // The disk is healed before anything is read back, so the checks below look at what was really
    // kept.
    disk.heal();

    // Taking the errors also empties the log, so the later check after the second attempt sees
    // only what that attempt wrote.
    const auto logged = platform::takeLoggedErrors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("messagedb.sqlite could not keep 1 arriving message ("), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("full"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("the messages stored before stay"), std::string::npos) << logged[0];
    EXPECT_EQ(stored(c.category).size(), before);
    // In the second row category 3 also holds "m-full" from the first row's retry, and "m-before"
    // must still come first.
    EXPECT_EQ(stored(3).front()->iD(), "m-before");
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_EQ(tabs->selectedIndex(), 0u);

    // The very same payload goes in again. Had the failed attempt been remembered as received,
    // this one would be dropped as a repeat.
    coordinator->receiveRomoteInfo(c.payload, false);
    waitForTheAlert();
    EXPECT_EQ(stored(c.category).size(), before + 1) << "stored once the disk has room";
    EXPECT_TRUE(platform::takeLoggedErrors().empty());
    if (c.category == 5) {
      EXPECT_TRUE(orderAssistantAlertShows());
      // Answers the alert so that it does not stay on the stack when the test ends.
      ASSERT_TRUE(ui::AlertStack::answer("取消"));
      runPending();
    }
  }
}

TEST_F(PushRoutingTest, OneOrderAssistantMessageLeadsAfterTwoSecondsToTheUnlockScreen) {
  logIn();
  coordinator->receiveRomoteInfo(orderAssistant("oa1"), false);
  // Stops at 1.9 seconds, and the 0.2 further on lead to 2.1, so the two checks close in on the
  // delay from both sides.
  waitForTheAlert(GlobalCoordinator::kOrderAssistantDelay - 0.1);
  EXPECT_FALSE(orderAssistantAlertShows()) << "not before 2.0 seconds";
  // Only the alert is delayed. The message is in the store before it, so it is there even if the
  // user never answers.
  ASSERT_EQ(stored(5).size(), 1u) << "stored at once";
  waitForTheAlert(0.2);
  ASSERT_TRUE(orderAssistantAlertShows());
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  EXPECT_EQ(alert->message(), "您的订单有人购买，请点击进入解除安全模式");
  // The confirming button sits at the cancel index and "取消" at the first other index. Code that
  // handles this alert by index must not take the cancel index for a refusal.
  EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "确定");
  EXPECT_EQ(alert->buttonTitleAtIndex(alert->firstOtherButtonIndex()), "取消");
  // Tag 1 goes with a single waiting message, whose confirmation opens the unlock screen directly.
  EXPECT_EQ(alert->tag(), 1);

  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  auto unlock = presentedRoot();
  ASSERT_TRUE(unlock) << "in a navigation container";
  EXPECT_EQ(unlock->className(), "MessageUserUnlockViewController");
  auto model = dynamic_cast<MessageUserUnlockScreen&>(*unlock).unlockModel;
  ASSERT_TRUE(model);
  EXPECT_EQ(model->unlockType, 2);
  // From here on each payload field is matched to the model field it fills. The names differ:
  // phoneNumber becomes unlockModelNumber, and operatorNumber becomes unlockSmsRecipient.
  EXPECT_EQ(model->msgId.stringValue(), "oa1");
  EXPECT_EQ(model->orderId.stringValue(), "O2026011510oa1");
  EXPECT_EQ(model->unlockGameName.stringValue(), "九霄云梦录");
  EXPECT_EQ(model->unlockCommodityName.stringValue(), "游戏帐号");
  EXPECT_EQ(model->unlockModelNumber.stringValue(), "138****0001");
  EXPECT_EQ(model->unlockSmsContent.stringValue(), "JC 8812");
  EXPECT_EQ(model->unlockSmsRecipient.stringValue(), "10690000");
  EXPECT_EQ(model->gameAccount.stringValue(), "acct10001");
  // Once the alert is answered, neither the message nor the alert is kept, so the next message
  // starts afresh.
  EXPECT_TRUE(coordinator->cacheOrderAssistantArray.empty());
  EXPECT_FALSE(coordinator->orderAssistantAlertView);
}

TEST_F(PushRoutingTest, BehindTheStartUpAdvertisementTheAlertWaitsThreeAndAHalfSeconds) {
  logIn();
  auto advertisement = std::make_shared<ui::View>(window->bounds());
  // The coordinator recognises the advertisement by this tag, so a plain view is enough to play
  // its part.
  advertisement->setTag(GlobalCoordinator::kAdvertisementViewTag);
  window->addSubview(advertisement);
  coordinator->receiveRomoteInfo(orderAssistant("oa1"), false);
  // Checked at 3.4 and then 3.6 seconds, either side of the longer delay. The usual 2 seconds have
  // long passed at the first check, which shows that the advertisement made the difference.
  waitForTheAlert(3.4);
  EXPECT_FALSE(orderAssistantAlertShows());
  waitForTheAlert(0.2);
  EXPECT_TRUE(orderAssistantAlertShows());
}

TEST_F(PushRoutingTest, SeveralOrderAssistantMessagesLeadToTheirList) {
  logIn();
  auto one = MessageDataModel::tranformWithRemoteNotificationInfo(orderAssistant("oa1"), std::string(kUser));
  auto two = MessageDataModel::tranformWithRemoteNotificationInfo(orderAssistant("oa2"), std::string(kUser));
  // As the personal poll hands them over.
  OrderAssistantHook::run(json::array({one.json(), two.json()}));
  waitForTheAlert();
  ASSERT_TRUE(orderAssistantAlertShows());
  // Two messages in one batch give tag 2: there is no single order to unlock, so confirming leads
  // to the list.
  EXPECT_EQ(ui::AlertStack::top()->tag(), 2);
  // The cache is emptied as soon as this alert shows, before the user answers, so it cannot be
  // used to find out what the alert is about.
  EXPECT_TRUE(coordinator->cacheOrderAssistantArray.empty());
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  auto list = presentedRoot();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->className(), "MessageListViewController");
  EXPECT_EQ(listCategory(list), 5);
}

TEST_F(PushRoutingTest, AMessageArrivingWhileTheAlertShowsOpensTheListInstead) {
  logIn();
  coordinator->receiveRomoteInfo(orderAssistant("oa1"), false);
  waitForTheAlert();
  ASSERT_TRUE(orderAssistantAlertShows());
  coordinator->receiveRomoteInfo(orderAssistant("oa2"), false);
  waitForTheAlert();
  EXPECT_EQ(alertTitles().size(), 1u) << "one alert";
  // The second message raises no alert of its own. This flag remembers it, and the answer to the
  // first alert then opens the list of category 5 instead of one unlock screen.
  EXPECT_TRUE(coordinator->receiveMoreOrderAssistantMessage);
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  EXPECT_EQ(listCategory(presentedRoot()), 5);
}

TEST_F(PushRoutingTest, CancelLeavesEverythingAsItIs) {
  logIn();
  coordinator->receiveRomoteInfo(orderAssistant("oa1"), false);
  waitForTheAlert();
  ASSERT_TRUE(ui::AlertStack::answer("取消"));
  runPending();
  EXPECT_FALSE(tabs->presentedViewController());
  // The pointer has to be cleared on cancelling too. While an alert is held, a new message only
  // joins it, so the next one would otherwise never ask.
  EXPECT_FALSE(coordinator->orderAssistantAlertView);
  // The next message asks again.
  coordinator->receiveRomoteInfo(orderAssistant("oa2"), false);
  waitForTheAlert();
  EXPECT_TRUE(orderAssistantAlertShows());
}

TEST_F(PushRoutingTest, NoAlertWhileAMessageListIsInFrontOrWhileLoggedOut) {
  logIn();
  auto list = UIKitHelper::getMessageStoryBoard()->instantiateViewControllerWithIdentifier("MessageListViewController");
  stacks[0]->pushViewController(list, false);
  runPending();
  // The alert is held back by what the current controller is, so the test first makes sure that
  // the list really counts as current.
  ASSERT_EQ(coordinator->currentController.lock(), list);
  coordinator->receiveRomoteInfo(orderAssistant("oa1"), false);
  waitForTheAlert();
  EXPECT_EQ(stored(5).size(), 1u) << "stored";
  EXPECT_FALSE(orderAssistantAlertShows());

  // Logged out, an order-assistant message is not even stored.
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  coordinator->receiveRomoteInfo(orderAssistant("oa2"), false);
  // The poll's way in is tried as well as the push's, with a message made without a user, since
  // nobody is logged in.
  OrderAssistantHook::run(json::array({MessageDataModel::tranformWithRemoteNotificationInfo(
                                           push(5, "oa3"), std::nullopt).json()}));
  waitForTheAlert();
  EXPECT_FALSE(orderAssistantAlertShows());
}

TEST_F(PushRoutingTest, TheGestureLockHoldsTheAlertBackUntilItGoes) {
  logIn();
  coordinator->presentGestureViewController();
  ASSERT_TRUE(coordinator->meGustureVC);
  coordinator->receiveRomoteInfo(orderAssistant("oa1"), false);
  waitForTheAlert();
  EXPECT_FALSE(orderAssistantAlertShows());
  // The message is kept in the cache while the lock shows, and its delay running out does not lose
  // it.
  EXPECT_EQ(coordinator->cacheOrderAssistantArray.size(), 1u) << "waiting";

  auto lock = std::dynamic_pointer_cast<GestureLockScreen>(coordinator->meGustureVC);
  ASSERT_TRUE(lock);
  // Removing the lock brings the alert up through queued work alone. The clock is not moved, so
  // there is no second delay.
  lock->RemoveGusture();
  runPending();
  EXPECT_TRUE(orderAssistantAlertShows());
  EXPECT_EQ(ui::AlertStack::top()->tag(), 1);
}

// An alert that came while the app was away (before the lock comes over it) waits behind the lock
// too and comes back when the lock goes, as it would have been answered: one message unlocks, more
// (before the lock or while it showed) open the list. Answered over the lock, it would present the
// unlock screen under it.
TEST_F(PushRoutingTest, AnAlertAlreadyShownWhenTheLockComesWaitsBehindIt) {
  // The tag follows from the total: one message before and none during gives 1, while two before,
  // or one before and one during, give 2.
  struct Case {
    int before;  // messages before the lock
    int during;  // messages while it shows
    long tag;    // the alert when it goes
  };
  const Case cases[] = {{1, 0, 1}, {2, 0, 2}, {1, 1, 2}};
  // Runs on across the rows so that every msgId is new. A repeated id would be dropped as already
  // stored and the row would count too few messages.
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " before, " + std::to_string(c.during) + " during");
    logIn();
    for (int i = 0; i < c.before; ++i) {
      coordinator->receiveRomoteInfo(orderAssistant("behind-" + std::to_string(id++)), false);
      // Waiting after each message means that the second one of a row arrives while the first
      // one's alert is already up.
      waitForTheAlert();
    }
    ASSERT_TRUE(orderAssistantAlertShows());
    coordinator->presentGestureViewController();
    runPending();
    EXPECT_FALSE(orderAssistantAlertShows()) << "the lock covers it";
    // The alert is given up, not merely hidden, so what comes back after the lock is a new alert
    // with a tag worked out again.
    EXPECT_FALSE(coordinator->orderAssistantAlertView);
    for (int i = 0; i < c.during; ++i) {
      coordinator->receiveRomoteInfo(orderAssistant("behind-" + std::to_string(id++)), false);
      // Lets the delay run out behind the lock, to show that a message arriving meanwhile does not
      // break through.
      waitForTheAlert();
    }
    EXPECT_FALSE(orderAssistantAlertShows());

    auto lock = std::dynamic_pointer_cast<GestureLockScreen>(coordinator->meGustureVC);
    ASSERT_TRUE(lock);
    lock->RemoveGusture();
    runPending();
    ASSERT_TRUE(orderAssistantAlertShows()) << "back once the lock goes";
    EXPECT_EQ(ui::AlertStack::top()->tag(), c.tag);
    // Cancelling leaves no alert and opens nothing, so the next row starts from the plain tabs.
    ASSERT_TRUE(ui::AlertStack::answer("取消"));
    runPending();
  }
}

TEST_F(PushRoutingTest, AnUnlockMessageHoldsForFourHundredAndEightySeconds) {
  // The limit itself still counts as in time: 480 seconds opens the unlock screen and 481 no
  // longer does.
  for (double age : {480.0, 481.0}) {
    SCOPED_TRACE(age);
    logIn();
    coordinator->receiveRomoteInfo(orderAssistant(age == 480.0 ? "in-time" : "late"), false);
    waitForTheAlert();
    ASSERT_TRUE(orderAssistantAlertShows());
    // waitForTheAlert() has already used up 2 seconds, so the clock moves on by 478 or 479 to
    // reach the wanted age, counted from the message's arrival and not from the alert.
    clock().advance(age - GlobalCoordinator::kOrderAssistantDelay);
    ASSERT_TRUE(ui::AlertStack::answer("确定"));
    runPending();
    if (age == 480.0) {
      ASSERT_TRUE(presentedRoot());
      EXPECT_EQ(presentedRoot()->className(), "MessageUserUnlockViewController");
      dismissAll();
    } else {
      EXPECT_FALSE(tabs->presentedViewController());
      EXPECT_EQ(toastText(), "抱歉，该条解锁消息已过期失效");
      // An expired message is dropped from the cache as well, so it cannot come back with a later
      // alert.
      EXPECT_TRUE(coordinator->cacheOrderAssistantArray.empty());
    }
  }
}

// The alert is the user's: it goes when their login ends, and the login shows. Its action reached
// logged out asks for a login.
TEST_F(PushRoutingTest, TheAlertGoesWithTheLoginAndItsActionLoggedOutAsksForALogin) {
  logIn();
  coordinator->receiveRomoteInfo(orderAssistant("oa1"), false);
  waitForTheAlert();
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  EXPECT_FALSE(orderAssistantAlertShows());
  EXPECT_FALSE(coordinator->orderAssistantAlertView);
  // The login comes inside a navigation container, so its class is read from the first controller
  // of the stack.
  auto login = std::dynamic_pointer_cast<ui::NavigationController>(tabs->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->viewControllers().front()->className(), "MeLoginController");

  // Calls the action directly with the tag of a single-message alert, since the alert itself went
  // with the login and can no longer be answered.
  coordinator->receiveOrderAssistantMessageAction(1);
  runPending();
  EXPECT_EQ(toastText(), "请先登录");
}

TEST_F(PushRoutingTest, OverTheUnlockScreenTheAlertGoesBackToTheMessageList) {
  logIn();
  // The list with an unlock screen above it in the messages tab.
  tabs->setSelectedIndex(2);
  auto list = UIKitHelper::getMessageStoryBoard()->instantiateViewControllerWithIdentifier("MessageListViewController");
  auto unlock =
      UIKitHelper::getMessageStoryBoard()->instantiateViewControllerWithIdentifier("MessageUserUnlockViewController");
  stacks[2]->pushViewController(list, false);
  stacks[2]->pushViewController(unlock, false);
  runPending();
  // The unlock screen has to be current before the message arrives, because that is what turns the
  // alert's tag into 3.
  ASSERT_EQ(coordinator->currentController.lock(), unlock);
  coordinator->receiveRomoteInfo(orderAssistant("oa1"), false);
  waitForTheAlert();
  ASSERT_TRUE(orderAssistantAlertShows());
  EXPECT_EQ(ui::AlertStack::top()->tag(), 3);
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  // Compares the very object pushed above, so opening a second list of the same class would not
  // pass.
  EXPECT_EQ(stacks[2]->topViewController(), list) << "popped back to the list";
  EXPECT_FALSE(tabs->presentedViewController());

  // An unlock screen presented on its own: it goes, and the list of category 5 comes.
  tabs->setSelectedIndex(0);
  runPending();
  // Away from the unlock screen the usual path applies again, so the next message opens an unlock
  // screen presented on its own, with no list beneath it.
  ASSERT_EQ(coordinator->currentController.lock(), home);
  coordinator->receiveRomoteInfo(orderAssistant("oa2"), false);
  waitForTheAlert();
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  auto presentedUnlock = presentedRoot();
  ASSERT_TRUE(presentedUnlock);
  ASSERT_EQ(presentedUnlock->className(), "MessageUserUnlockViewController");
  coordinator->receiveRomoteInfo(orderAssistant("oa3"), false);
  waitForTheAlert();
  // The tag is 3 again although there is no list to go back to. Whether one exists is settled only
  // when the alert is answered.
  ASSERT_EQ(ui::AlertStack::top()->tag(), 3);
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  // Two steps follow each other here: the unlock screen is dismissed, then the list is presented
  // in its place. The second run gives the list time to come up.
  runPending();
  ASSERT_TRUE(presentedRoot());
  EXPECT_EQ(presentedRoot()->className(), "MessageListViewController");
  EXPECT_EQ(listCategory(presentedRoot()), 5);
}

}  // namespace
}  // namespace vorn::test

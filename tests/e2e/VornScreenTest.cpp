// What `vorn` shows and where its touches go, as a newcomer relies on them: only what is on the
// screen is shown, matched and touched; a touch of any kind goes where a finger's would; a row
// below the fold is swiped into view first, whatever the command that names it; each command
// returns once the app has settled, or at once when asked, for the screen at a moment; addresses
// of the marketplace show relative to it; every view a user can touch has a name from what the
// user sees; show --json has one rule for frames.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "ScreenText.h"
#include "VornProgram.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

constexpr const char* kStart = "2026-01-15 10:00:00";
constexpr const char* kGuide = "include include/first-run.vorn; ";
constexpr const char* kBuyer = "include include/buyer-login.vorn; ";

class VornScreenTest : public AppTest {
 protected:
  // Runs vorn -c LINE with the home folder of that name and the local marketplace, its clock at
  // kStart, in the scripts' folder, so that the line may include their parts.
  VornRun commands(const std::string& line, const std::string& appHome = "app", const std::string& options = "",
                   Streams streams = Streams::Apart) {
    return runInFolder(std::string(VORN_SCRIPTS) + "/scripts",
                       std::string(VORN_BINARY) + " --home " + shellQuoted((home() / appHome).string()) + " --now " +
                           shellQuoted(kStart) + " " + options + " -c " + shellQuoted(line),
                       home(), "run", streams);
  }
};

TEST_F(VornScreenTest, WhatLiesOffTheScreenIsNeitherShownNorMatchedNorTouched) {
  // The first-run guide's second and third pages lie beside the first, off the screen.
  const auto run = commands("show; show --all; expect-not introduction--2");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 2u) << run.out;
  EXPECT_TRUE(has(shown[0], "ImageView image \"introduction--1\"")) << shown[0];
  EXPECT_FALSE(has(shown[0], "introduction--2")) << shown[0];
  EXPECT_TRUE(has(shown[1], "introduction--2\" off-screen")) << shown[1];

  const auto offPage = commands("expect introduction--3", "expect");
  EXPECT_EQ(offPage.exitStatus, 1);
  EXPECT_TRUE(has(offPage.err, "error: ")) << offPage.err;
}

TEST_F(VornScreenTest, ATouchGoesToTheTopmostViewAtItsPointThatTakesTouches) {
  // Under the first-run guide nothing of the home page can be touched.
  const auto covered = commands("tap searchBar", "covered");
  EXPECT_EQ(covered.exitStatus, 1);
  EXPECT_TRUE(has(covered.err, "searchBar is under scrollView of IntroductionViewController")) << covered.err;

  // A label over its button: the button takes the tap on the label's text.
  const auto label = commands(std::string(kGuide) + "tab 我的; tap 登录/注册; show", "label");
  ASSERT_EQ(label.exitStatus, 0) << label.err;
  EXPECT_TRUE(has(label.out, "screen: MeLoginController")) << label.out;

  // A row's text: the row takes it.
  const auto row = commands(std::string(kGuide) + "tab 我的; tap 帮助中心; show", "row");
  ASSERT_EQ(row.exitStatus, 0) << row.err;
  EXPECT_TRUE(has(row.out, "screen: HelpCenterController")) << row.out;
}

// A row whose title carries a picture (the search list's equipment rows) taps by its text as any
// row does: as a person reads it, without the picture, or as show prints it, with the picture's
// sign; below the fold too.
TEST_F(VornScreenTest, ARowWhoseTitleCarriesAPictureTapsByItsTextWithOrWithoutThePicture) {
  const auto run = commands(std::string(kGuide) +
                                "tap searchBar; type searchTextField 紫电; return; show; tap +5 紫电靴 全属性; show; back; "
                                "tap [picture search_item] +7 紫电靴 带宝石; show; back; tap +12 紫电靴 附魔完成; show",
                            "pictured");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 4u) << run.out;
  EXPECT_TRUE(has(shown[0], "AttributedLabel titleView \"[picture search_item] +5 紫电靴 全属性\"")) << shown[0];
  const char* titles[] = {"+5 紫电靴 全属性", "+7 紫电靴 带宝石", "+12 紫电靴 附魔完成"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(titles[i]);
    EXPECT_TRUE(has(shown[i + 1], "screen: CommodityDetailViewController")) << shown[i + 1];
    EXPECT_TRUE(has(shown[i + 1], std::string("Label equipmentTitle \"") + titles[i] + "\"")) << shown[i + 1];
  }
}

// Typing goes only where the user sees it and a field took the keyboard, and back names the way
// out a screen without a back item has: each refusal says why and fails the run (exit 1).
TEST_F(VornScreenTest, ATypeNoFieldTakesAndABackWithNoBackItemAreRefusedSayingWhy) {
  struct Case {
    const char* commands;
    const char* error;
    const char* shownAfter;  // what the screen shows after the refusal
  };
  const Case cases[] = {
      // The home's search bar opens the search page over itself and takes no keyboard.
      {"type searchBar 阿露娜; tap cancelItem; show",
       "error: type: searchBar does not begin editing at a tap (the tap opened SearchController)\n",
       "nav: title-view(TextField searchBar \"\" placeholder"},
      // The licence's text view refuses to begin editing.
      {"tab 3; tap 设置; tap 关于; select tableView 0 0; type textView 你好; show",
       "error: type: textView does not begin editing at a tap\n", "TextView textView \"软件许可协议\\n"},
      {"tap searchBar; back; show", "error: back: no back or close item on SearchController; the bar's only item is 取消 "
                                    "(tap cancelItem)\n",
       "screen: SearchController"},
  };
  int home = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commands);
    const auto run = commands(std::string(kGuide) + c.commands, "refused" + std::to_string(++home), "--keep-going");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, c.error);
    EXPECT_TRUE(has(run.out, c.shownAfter)) << run.out;
    EXPECT_FALSE(has(run.out, "阿露娜") || has(run.out, "你好")) << "nothing typed\n" << run.out;
  }
}

// Logged in, the me tab's rows run below the fold, where the table has not made them. Read as a
// terminal shows both streams, the swipe is said where it falls among the screens.
TEST_F(VornScreenTest, ARowBelowTheFoldIsSwipedIntoViewAsAFingerWouldAndTheOutputSaysSo) {
  const auto run = commands(std::string(kGuide) + "tab 3; " + kBuyer + "show; show --all; tap 意见反馈; show", "me", "",
                            Streams::Merged);
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 3u) << run.out;
  EXPECT_FALSE(has(shown[0], "意见反馈")) << shown[0];
  // show --all reads the rows the table has not made from its data source, in their places.
  EXPECT_TRUE(has(shown[1], "    Row [3,1] off-screen\n      ImageView iconImage image \"MeFeedbackIcon\" off-screen\n"
                            "      Label titleLabel \"意见反馈\" off-screen\n    Row [3,2] off-screen\n"))
      << shown[1];
  const auto swiped = shown[1].find("\nvorn: swiped tableView up ");
  ASSERT_NE(swiped, std::string::npos) << run.out;
  EXPECT_EQ(shown[1].substr(shown[1].find(" points to bring ", swiped)), " points to bring 意见反馈 into view\n");
  EXPECT_TRUE(has(shown[2], "screen: MeUMFeedBackController")) << shown[2];

  // The rows out of view have ids that reach them (a path through the row); show --all --json
  // gives them frames below the screen's.
  const auto json = commands("tab 3; show --all --json; tap Row[3,2]/titleLabel; show", "me");
  ASSERT_EQ(json.exitStatus, 0) << json.err;
  const auto screen = nlohmann::json::parse(json.out.substr(0, json.out.find('\n')));
  std::optional<nlohmann::json> settings;
  std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& views) {
    for (const auto& view : views) {
      if (view["id"] == "Row[3,2]/titleLabel") settings = view;
      find(view["children"]);
    }
  };
  find(screen["views"]);
  ASSERT_TRUE(settings) << json.out.substr(0, 3000);
  EXPECT_EQ((*settings)["text"], "设置");
  EXPECT_EQ((*settings)["flags"], nlohmann::json::array({"off-screen"}));
  EXPECT_GT((*settings)["frame"]["y"].get<double>(), 480);
  // What vorn did beyond the commands is said on the error stream.
  EXPECT_TRUE(has(json.err, "vorn: swiped tableView up ")) << json.err;
  EXPECT_TRUE(has(json.out, "\nscreen: SettingVC")) << json.out;
}

// A swipe on a row below the fold brings the row into view first, as a tap does; a name that is
// neither on the screen nor below the fold is said to be so.
TEST_F(VornScreenTest, ASwipeBringsItsRowIntoViewAsATapDoesAndANameNowhereIsSaidToBeSo) {
  const auto run = commands(std::string(kGuide) + "tab 3; " + kBuyer + "swipe 意见反馈 left; tap 没有这一行; show", "me",
                            "--keep-going");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "vorn: swiped tableView up 203 points to bring 意见反馈 into view\n"
                     "error: tap: nothing named or titled \"没有这一行\" on MeInfoCenterController, nor below the fold\n");
  EXPECT_EQ(run.out.rfind("screen: MeInfoCenterController\n", 0), 0u) << run.out;
  EXPECT_TRUE(has(run.out, "      Label titleLabel \"意见反馈\"\n")) << "it shows\n" << run.out;
}

// A gesture grid locked out takes no touches: a pattern drawn on it, even the right one, draws
// nothing, and the countdown goes on.
TEST_F(VornScreenTest, AGestureGridLockedOutRefusesATraceAsItDoesAFinger) {
  const std::string set = "trace gesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5; ";
  const std::string right = "trace GesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5";
  const std::string wrong = "trace GesturePassWord gestureButton0 gestureButton3 gestureButton6 gestureButton7; ";
  std::string misses;
  for (int i = 0; i < 4; ++i) misses += wrong;
  const auto run = commands(std::string(kGuide) + "tab 3; " + kBuyer + "select tableView 1 0; " + set + set +
                                "background; wait 61; active; " + misses + "at-once " + wrong +
                                "expect 4分59秒; wait 10; " + right + "; show",
                            "lock", "--keep-going");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "error: trace: GesturePassWord takes no touches, and View of MeGusturePassWordLoginController "
                     "beneath it takes no trace\n");
  EXPECT_TRUE(has(run.out, "over: MeGusturePassWordLoginController View")) << "the lock stays\n" << run.out;
  EXPECT_TRUE(has(run.out, "Label showLabel \"4分49秒\"")) << run.out;
}

// A long press as a finger gives it: held on the app's clock until the screen's long press begins,
// then lifted. The chat's picture viewer offers 保存图片 in a sheet whose 取消 leaves the viewer as
// it was and whose 保存图片 saves the picture; run at once, the hold still lets its time pass. A
// view that no long press takes refuses the press, untouched.
TEST_F(VornScreenTest, APressIsHeldUntilTheLongPressBeginsAndAViewThatTakesNoneSaysSo) {
  const std::string viewer = std::string(kGuide) + "tab 3; " + kBuyer +
                             "tap orderButton201; tap Row[2,0]/客服; agent image chat-photo.png; tap Row[0,22]/imageBtn; ";
  const std::string sheet = "sheet: \"\" [保存图片] [取消]\n";
  const auto run = commands(viewer + "press ShowImage; show; alert 取消; show; at-once press ShowImage; show; alert 保存图片; show",
                            "viewer");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 4u) << run.out;
  EXPECT_TRUE(has(run.err, "vorn: an action sheet came up (alert BUTTON answers it): \"\" [保存图片] [取消]\n")) << run.err;
  EXPECT_TRUE(has(shown[0], "screen: showImageController\n") && has(shown[0], sheet)) << shown[0];
  EXPECT_TRUE(has(shown[1], "screen: showImageController\n") && !has(shown[1], sheet)) << "取消 leaves the viewer\n" << shown[1];
  EXPECT_TRUE(has(shown[2], sheet)) << "the half second passed though run at once\n" << shown[2];
  EXPECT_TRUE(has(shown[3], "screen: showImageController\n") && has(shown[3], "(gone) overlay: success \"保存成功\"\n"))
      << shown[3];

  const auto refused = commands(std::string(kGuide) + "tab 我的; press loginButton; press 没有这个; show", "refused",
                                "--keep-going");
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.err, "error: press: loginButton takes no long press\n"
                         "error: press: nothing named or titled \"没有这个\" on MeInfoCenterController, nor below the fold\n");
  EXPECT_TRUE(has(refused.out, "screen: MeInfoCenterController\n")) << "the button was not touched\n" << refused.out;
}

// A tester sees the screen at a moment: a command run at once returns right after its own work,
// and `wait` moves the app's clock just so far. The find-password screen's text of 1.5 seconds
// shows at 0.4 seconds and has gone at 2, where show still says what it said.
TEST_F(VornScreenTest, ACommandRunAtOnceLetsWaitShowTheScreenAtAMoment) {
  const std::string toCheck = std::string(kGuide) + "tab 3; tap loginButton; tap findPasswordButton; type nameTextFeild a; ";
  const std::string text = "overlay: error \"请正确输入用户名或手机号\"\n";
  const auto run = commands(toCheck + "at-once tap nextBtn; wait 0.4; show; wait 1.6; show", "moment");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 2u) << run.out;
  EXPECT_TRUE(has(shown[0], "\n" + text)) << shown[0];
  EXPECT_FALSE(has(shown[0], "(gone)")) << shown[0];
  EXPECT_FALSE(has(shown[1], "\n" + text)) << shown[1];
  EXPECT_TRUE(has(shown[1], "\n(gone) " + text)) << shown[1];

  // Settled, the same tap returns once the text has gone.
  const auto settled = commands(toCheck + "tap nextBtn; show", "settled");
  ASSERT_EQ(settled.exitStatus, 0) << settled.err;
  EXPECT_TRUE(has(settled.out, "\n(gone) " + text)) << settled.out;

  // Under the real clock `wait` lets the time pass as it does, and keeps what came and went.
  const auto real = commands(toCheck + "at-once tap nextBtn; wait 2; show", "real", "--clock real");
  ASSERT_EQ(real.exitStatus, 0) << real.err;
  EXPECT_TRUE(has(real.out, "\n(gone) " + text)) << real.out;

  // The whole run at once, the launch included: a second start's advertisement of 3 seconds is
  // there at the first command, still at 2.9 seconds, fading at 3.2 and gone at 3.6.
  const auto again = commands("show; wait 2.9; show; wait 0.3; show; wait 0.4; show", "settled", "--at-once");
  ASSERT_EQ(again.exitStatus, 0) << again.err;
  const auto moments = screens(again.out);
  ASSERT_EQ(moments.size(), 4u) << again.out;
  EXPECT_TRUE(has(moments[0], "ImageView launchView")) << moments[0];
  EXPECT_TRUE(has(moments[1], "ImageView launchView")) << moments[1];
  EXPECT_TRUE(has(moments[2], "ImageView launchView")) << "fading out over 0.6 s: " << moments[2];
  EXPECT_FALSE(has(moments[3], "ImageView launchView")) << moments[3];
}

TEST_F(VornScreenTest, AnAnimationUnderWayShowsMidwayToACommandRunAtOnceAndIsWaitedOutOtherwise) {
  // After a collect the sign-in card's ring ends its pulse (1.3 s), then the "+5" swells and fades
  // over 1.3 s while the button says "领取中..."; then the day is marked and the button says "已领取".
  const std::string toSign = std::string(kGuide) + kBuyer + "tap 签到; ";
  const std::string plus = "Label addCreditLabel \"+5\"\n";
  const std::string collecting = "Button creditGetButton \"领取中...\" disabled\n";
  const std::string collected = "Button creditGetButton \"已领取\" disabled\n";
  const auto run = commands(toSign + "at-once tap creditGetButton; show; wait 1.5; show; wait 0.6; show; wait 1; show",
                            "moment");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 4u) << run.out;
  EXPECT_TRUE(has(shown[0], collecting)) << shown[0];
  EXPECT_FALSE(has(shown[0], plus)) << "not before the pulse has ended: " << shown[0];
  for (const auto& midway : {shown[1], shown[2]}) {
    EXPECT_TRUE(has(midway, plus)) << midway;
    EXPECT_TRUE(has(midway, collecting)) << midway;
  }
  EXPECT_FALSE(has(shown[3], plus)) << shown[3];
  EXPECT_TRUE(has(shown[3], collected)) << shown[3];
  EXPECT_TRUE(has(shown[3], "ImageView successIcon")) << shown[3];

  // Settled, the tap returns once it has all played: the "+5" has come and gone.
  const auto settled = commands(toSign + "tap creditGetButton; show", "settled");
  ASSERT_EQ(settled.exitStatus, 0) << settled.err;
  EXPECT_FALSE(has(settled.out, plus)) << settled.out;
  EXPECT_TRUE(has(settled.out, collected)) << settled.out;
}

TEST_F(VornScreenTest, EachCommandReturnsOnceTheAppHasSettled) {
  // A wrong password: the warning bar the tap raised has gone by the time the command returns; the
  // next show still tells what it said, marked, and the command after that forgets it.
  const auto run = commands(std::string(kGuide) +
                            "tab 我的; login; type userName buyer01; type userPwd Wrong#2026; tap loginButton; show; "
                            "expect 用户名或密码错误; clear userPwd; show");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 2u) << run.out;
  EXPECT_TRUE(has(shown[0], "(gone) warning: \"")) << shown[0];
  EXPECT_FALSE(has(shown[1], "(gone)")) << shown[1];

  // The launch advertisement of a second start has gone before the first command.
  ASSERT_EQ(commands(std::string(kGuide) + "show", "again").exitStatus, 0);
  const auto second = commands("show", "again");
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_FALSE(has(second.out, "launchView")) << second.out;
  EXPECT_TRUE(has(second.out, "screen: IndexStartViewController")) << second.out;
}

TEST_F(VornScreenTest, AddressesOfTheMarketplaceShowRelativeToIt) {
  const auto run = commands(std::string(kGuide) + "show; show --json");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(has(run.out, "image \"/images/home-banner-1.png\"")) << run.out;
  EXPECT_FALSE(has(run.out, "127.0.0.1")) << run.out;
}

TEST_F(VornScreenTest, HomeEntriesGoByWhatTheyOpen) {
  const auto run = commands(std::string(kGuide) + "show; tap 点卡充值; show; back; tap 资讯; show");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 3u) << run.out;
  for (const char* entry : {"选择商品", "我的收藏", "浏览记录", "资讯", "问卷调查", "签到", "点卡充值", "话费充值"})
    EXPECT_TRUE(has(shown[0], std::string(" ") + entry + " ")) << entry << "\n" << shown[0];
  EXPECT_TRUE(has(shown[1], "screen: PointRechageController")) << shown[1];
  EXPECT_TRUE(has(shown[2], "screen: NewsIndexViewController")) << shown[2];
}

TEST_F(VornScreenTest, EveryFrameOfShowJsonIsInScreenPoints) {
  const auto run = commands(std::string(kGuide) + "tab 我的; show --json");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto screen = nlohmann::json::parse(run.out);
  // Each view lies within the view it is in (all frames measured from the screen's corner), and
  // a table's rows stack down the screen.
  std::size_t rows = 0;
  std::function<void(const nlohmann::json&, const nlohmann::json*)> walk = [&](const nlohmann::json& views,
                                                                             const nlohmann::json* parent) {
    for (const auto& view : views) {
      const auto& f = view["frame"];
      if (parent && f["width"].get<double>() > 0 && (*parent)["kind"] != "Table") {
        const auto& p = (*parent)["frame"];
        EXPECT_GE(f["x"].get<double>() + 0.01, p["x"].get<double>()) << view.dump() << "\nin " << parent->dump();
        EXPECT_GE(f["y"].get<double>() + 0.01, p["y"].get<double>()) << view.dump() << "\nin " << parent->dump();
      }
      if (view["kind"].get<std::string>().rfind("Row", 0) == 0) {
        ++rows;
        EXPECT_GT(f["y"].get<double>(), 0) << view.dump();
      }
      walk(view["children"], &view);
    }
  };
  walk(screen["views"], nullptr);
  EXPECT_GE(rows, 3u);
}

}  // namespace
}  // namespace vorn::test

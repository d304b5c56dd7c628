/*
 * Drives the command interpreter with lines of text and compares what it prints, its exit status
 * and the app's clock with what is expected. The first group runs against the demo app, whose
 * screens are read back through `show`. A second group uses small hosts whose requests stay
 * unanswered, to pin down how long a command waits and when the clock may jump to a time-out. The
 * last checks call the line splitter and the option parser directly, with no app. The clock jumps,
 * so waits of days take little real time.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoApp.h"
#include "platform/core/Date.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/render/Picture.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"
#include "vorn/AppHost.h"
#include "vorn/Interpreter.h"
#include "vorn/Options.h"
#include "vorn/ReplyHolds.h"
#include "vorn/ShotCommand.h"
#include "vorn/SmsCommand.h"

namespace {

using vorn::cli::Interpreter;

// The interpreter's commands, against the demo app (which has what every command reaches).
class InterpreterTest : public vorn::test::AppTest {
 protected:
  // The base is set up first because home() is used here, and the app must have started before an
  // interpreter is put over it. settle lets the work of starting finish, so that the first command
  // meets a screen at rest.
  void SetUp() override {
    AppTest::SetUp();
    app = vorn::cli::makeDemoApp();
    std::string error;
    ASSERT_TRUE(app->start({home().string(), ""}, error)) << error;
    interpreter = std::make_unique<Interpreter>(*app, vorn::cli::ClockMode::Jump, out, err);
    interpreter->settle();
  }
  // Undoes SetUp in reverse: the interpreter was built on *app, so it goes before the app, and the
  // base goes last.
  void TearDown() override {
    interpreter.reset();
    app.reset();
    AppTest::TearDown();
  }
  // Counts how many times `show` ran, as each of its printouts holds one "screen: " line.
  static std::size_t screens(const std::string& text) {
    std::size_t n = 0;
    for (auto at = text.find("screen: "); at != std::string::npos; at = text.find("screen: ", at + 1)) ++n;
    return n;
  }
  // Empties `out` first, so the result is this one printout and earlier output is lost. `err` is
  // left as it was.
  std::string show() {
    out.str("");
    interpreter->runLine("show");
    return out.str();
  }

  // The interpreter writes into both streams, so they are declared before it and outlive it.
  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<vorn::cli::AppHost> app;
  std::unique_ptr<Interpreter> interpreter;
};

TEST_F(InterpreterTest, ShowPrintsTheCurrentScreen) {
  EXPECT_TRUE(interpreter->runLine("show"));
  const auto text = out.str();
  // rfind with position 0 matches only at the very start, so this checks a prefix: the screen and
  // its navigation bar have to come first. The same idiom serves throughout.
  EXPECT_EQ(text.rfind("screen: DemoHomeScreen\nnav: \"首页\" right: aboutItem[关于]\n", 0), 0u) << text;
  EXPECT_NE(text.find("    Button greetButton \"打招呼\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("tabs: [首页]* [我的] [消息]\n"), std::string::npos) << text;
  EXPECT_EQ(interpreter->exitStatus(), 0);
  EXPECT_EQ(err.str(), "");
}

// Three ways to go on after a failure: the rest of a line is dropped, the rest of a stream is
// dropped, and with keep-going both would run. The result stays false and the status 1 even when
// later commands succeed.
TEST_F(InterpreterTest, AFailingCommandPrintsAnErrorAndEndsTheRunUnlessToldToKeepGoing) {
  EXPECT_FALSE(interpreter->runLine("tap nothing-here; show"));
  EXPECT_EQ(err.str(), "error: tap: nothing named or titled \"nothing-here\" on DemoHomeScreen, nor below the fold\n");
  EXPECT_EQ(out.str(), "") << "the commands after a failure do not run";
  EXPECT_EQ(interpreter->exitStatus(), 1);

  // The first `show` prints, `bogus` fails and the second `show` is not reached, hence one screen.
  // `out` was still empty, as the failed tap before it kept its `show` from running.
  std::istringstream script("show\nbogus\nshow\n");
  EXPECT_FALSE(interpreter->runStream(script));
  EXPECT_EQ(screens(out.str()), 1u) << out.str();

  interpreter->setKeepGoing(true);
  out.str("");
  // Both failing commands are passed over and both `show` commands run, hence two screens.
  EXPECT_FALSE(interpreter->runLine("tap nothing-here; show; bogus; show"));
  EXPECT_EQ(screens(out.str()), 2u) << out.str();
  EXPECT_EQ(interpreter->exitStatus(), 1);
}

TEST_F(InterpreterTest, ShotDrawsTheScreenIntoAPictureWithTheNamesWhenAsked) {
  // `shot` is not among the interpreter's built-in commands; it has to be registered before a line
  // can use it.
  vorn::cli::registerShotCommand();
  const auto plain = (home() / "plain.png").string();
  const auto small = (home() / "small.png").string();
  const auto named = (home() / "named.png").string();
  ASSERT_TRUE(interpreter->runLine("shot " + plain + "; shot " + small + " --scale 1; shot --names " + named)) << err.str();
  EXPECT_EQ(out.str(), "");
  auto twice = ui::Picture::readPng(plain);
  auto once = ui::Picture::readPng(small);
  auto names = ui::Picture::readPng(named);
  ASSERT_TRUE(twice && once && names);
  // Without --scale a picture has two pixels to the point: the screen of 320 by 568 points gives
  // 640 by 1136. With --scale 1 points and pixels are the same.
  EXPECT_EQ(twice->width(), 640);
  EXPECT_EQ(twice->height(), 1136);
  EXPECT_EQ(once->width(), 320);
  EXPECT_EQ(once->height(), 568);
  // Both pictures have the default scale, so they can be compared pixel by pixel. A floor, not an
  // exact count, leaves room for changes in how the names are drawn.
  EXPECT_GT(ui::comparePictures(*twice, *names, 32).differing, 1000u) << "the names are drawn over the screen";

  struct Case {
    const char* command;
    const char* error;
  };
  // A missing file, a --scale without its value and a second file all get the usage line. A value
  // that is no number, or is above 4, gets an error of its own that quotes it.
  const Case kRefused[] = {
      {"shot", "error: shot: usage: shot FILE.png [--scale N] [--names]\n"},
      {"shot a.png --scale", "error: shot: usage: shot FILE.png [--scale N] [--names]\n"},
      {"shot a.png --scale 9", "error: shot: not a scale from 0 to 4: 9\n"},
      {"shot a.png --scale x", "error: shot: not a scale from 0 to 4: x\n"},
      {"shot a.png b.png", "error: shot: usage: shot FILE.png [--scale N] [--names]\n"},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.command);
    err.str("");
    EXPECT_FALSE(interpreter->runLine(c.command));
    EXPECT_EQ(err.str(), c.error);
  }
  err.str("");
  EXPECT_FALSE(interpreter->runLine("shot " + (home() / "no-such-folder" / "x.png").string()));
  EXPECT_NE(err.str().find("error: shot: cannot write "), std::string::npos) << err.str();
}

// `type` leaves the field in editing, which is what a bare `return` relies on to find its field.
// The demo screen's textFieldShouldReturn then gives up the keyboard. A `return` with a name takes
// that field, and an unknown name is an error.
TEST_F(InterpreterTest, ReturnPressesTheReturnKeyOfTheFieldBeingEdited) {
  ASSERT_TRUE(interpreter->runLine("type nameField 小明")) << err.str();
  EXPECT_NE(show().find("TextField nameField \"小明\" editing"), std::string::npos);
  ASSERT_TRUE(interpreter->runLine("return")) << err.str();
  EXPECT_EQ(show().find("editing"), std::string::npos) << "the field gave up the keyboard on return";
  ASSERT_TRUE(interpreter->runLine("type nameField 呀; return nameField")) << err.str();
  EXPECT_FALSE(interpreter->runLine("return nothing-here"));
}

TEST_F(InterpreterTest, BadCommandsAndArgumentsAreErrors) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The wait cases mark out the limits: 2592000.5 is half a second over the bound, 1e300 is a
  // number but far over it, while -1 and inf are not taken as numbers of seconds at all. The
  // arguments' form is checked before their target: `select nameField first 1` gets the usage
  // line, `select nameField 0 1` the complaint that it is no table.
  const Case cases[] = {
      {"bogus", "error: unknown command bogus"},
      {"type nameField", "error: type: usage: type NAME TEXT"},
      {"wait soon", "error: wait: not a number of seconds: soon"},
      {"wait -1", "error: wait: not a number of seconds: -1"},
      {"wait 1e300", "error: wait: wait is at most 2592000 seconds (30 days): 1e300"},
      {"wait 2592000.5", "error: wait: wait is at most 2592000 seconds (30 days): 2592000.5"},
      {"wait inf", "error: wait: not a number of seconds: inf"},
      {"push {not json", "error: push: not a JSON object: {not json"},
      {"push [1,2]", "error: push: not a JSON object: [1,2]"},
      {"type nameField \"open", "error: type: a quote is not closed"},
      {"select nameField 0 1", "error: select: nameField is a TextField, not a table"},
      {"select nameField first 1", "error: select: usage: select NAME SECTION ROW"},
      {"swipe nameField sideways", "error: swipe: a swipe goes left, right, up or down, not sideways"},
      {"swipe welcome left 0", "error: swipe: not a number of points: 0"},
      {"alert 确定", "error: alert: no alert is shown"},
      {"back", "error: back: no back or close item on DemoHomeScreen"},
      {"tab 7", "error: tab: there is no tab 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    err.str("");
    EXPECT_FALSE(interpreter->runLine(c.line));
    // Only the start is compared, so a message may say more after it. `err` is emptied for each
    // case, or the first message would stay at the front.
    EXPECT_EQ(err.str().rfind(c.error, 0), 0u) << err.str();
  }
}

// If the quoted semicolon split the line, the field would hold less than "a; b" and the greeting
// would show it. Choosing "确定" then follows the alert's answer back to the delegate, which writes
// "已确认".
TEST_F(InterpreterTest, QuotedTextKeepsItsSemicolonsAndSpaces) {
  ASSERT_TRUE(interpreter->runLine("type nameField \"a; b\"; tap greetButton"));
  EXPECT_NE(show().find("alert: \"你好\" \"你好，a; b\" [取消] [确定]"), std::string::npos);
  ASSERT_TRUE(interpreter->runLine("alert 确定"));
  EXPECT_NE(show().find("Label answerLabel \"已确认\""), std::string::npos);
}

// A ';' written \; is the text's own: the command goes on, and nothing after it runs as a command.
TEST_F(InterpreterTest, AnEscapedSemicolonIsTypedAndSeparatesNothing) {
  // In C++ source "\\;" is a backslash and a semicolon, so the interpreter reads `a\;tap
  // greetButton`: one command, whose text loses just the backslash.
  ASSERT_TRUE(interpreter->runLine("type nameField a\\;tap greetButton")) << err.str();
  EXPECT_NE(show().find("TextField nameField \"a;tap greetButton\" editing"), std::string::npos) << show();
  EXPECT_EQ(show().find("alert:"), std::string::npos) << "greetButton was not tapped";
}

// A relative file a command names is taken from the folder of the script it is written in, from the
// working folder on a line; one that cannot be written is said plainly.
TEST_F(InterpreterTest, ShotWritesARelativeFileInTheScriptsFolderAndSaysPlainlyWhereItCannot) {
  vorn::cli::registerShotCommand();
  const auto folder = home() / "roads";
  std::filesystem::create_directories(folder / "pictures");
  // An ordinary file, used below in the place of a folder to bring out the "is no folder" message.
  std::ofstream(folder / "a-file") << "x";
  std::ofstream(folder / "road.vorn") << "shot pictures/home.png\nshot missing/home.png\n";
  std::vector<Interpreter::ScriptCommand> script;
  std::string error;
  ASSERT_TRUE(Interpreter::loadScript(folder / "road.vorn", script, error)) << error;
  interpreter->setKeepGoing(true);
  EXPECT_FALSE(interpreter->runScript(script));
  EXPECT_TRUE(ui::Picture::readPng((folder / "pictures" / "home.png").string())) << err.str();
  // The test's own working folder must stay untouched. Without this check, a picture written there
  // as well would go unnoticed.
  EXPECT_FALSE(std::filesystem::exists("pictures/home.png"));
  const std::string road = (folder / "road.vorn").string();
  EXPECT_EQ(err.str(), "error: " + road + ":2: shot: cannot write " + (folder / "missing" / "home.png").string() +
                           ": there is no folder " + (folder / "missing").string() + "\n");

  struct Case {
    std::string file;
    std::string why;
  };
  // Three reasons a path cannot be written, each told apart: its folder is missing, the path is
  // itself a folder, or something on the way to it is a file.
  const Case cases[] = {
      {(folder / "missing" / "x.png").string(), "there is no folder " + (folder / "missing").string()},
      {(folder / "pictures").string(), "it is a folder"},
      {(folder / "a-file" / "x.png").string(), (folder / "a-file").string() + " is no folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    err.str("");
    EXPECT_FALSE(interpreter->runLine("shot " + c.file));
    EXPECT_EQ(err.str(), "error: shot: cannot write " + c.file + ": " + c.why + "\n");
  }
}

// The screen of a lock laid over everything, with a text of the same name as a field under it.
class NamesakeLock : public ui::ViewController {
 public:
  // The label shares the field's name but sits at y 400, far from the field at 120. A command that
  // looked up the name in the topmost window alone would find this label in place of the field.
  void viewDidLoad() override {
    auto label = std::make_shared<ui::Label>(ui::Rect{20, 400, 200, 30});
    label->setName("nameField");
    label->setText("名字");
    view()->addSubview(label);
  }
};

// A command that stands for a finger is held to the finger's rule on what it acts on: the field it
// types into lies under the lock, whatever else on the screen shares its name. None reads the code
// it would type first.
TEST_F(InterpreterTest, AFingerCommandIsRefusedOnTheFieldItTypesIntoUnderALock) {
  vorn::cli::registerSmsCommand();
  vorn::cli::registerCaptchaCommand();
  auto lock = std::make_shared<ui::Window>();
  // The level puts the window above the app's own, and it takes part only once it is no longer
  // hidden. settle then lets the label be loaded before the commands run.
  lock->setWindowLevel(ui::kWindowLevelCover);
  lock->setRootViewController(std::make_shared<NamesakeLock>());
  lock->setHidden(false);
  interpreter->settle();
  for (const char* command : {"type nameField 小明", "clear nameField", "sms nameField 13800138000", "captcha nameField"}) {
    SCOPED_TRACE(command);
    err.str("");
    EXPECT_FALSE(interpreter->runLine(command));
    // The command's name up to the first space, as errors begin with it: "clear nameField" gives
    // "clear". The whole of `err` is compared, so for `sms` and `captcha` a complaint about
    // finding no code would show up here.
    const std::string word = std::string(command).substr(0, std::string(command).find(' '));
    EXPECT_EQ(err.str(), "error: " + word + ": nameField lies under the window of NamesakeLock, which takes every touch\n");
  }
}

// Walks each way between screens: a pushed one, left by its back button; a presented one, left
// through its close item by the same `back`; and a tab chosen by number, counted from 0.
TEST_F(InterpreterTest, NavigatesByTapsBackAndTabs) {
  ASSERT_TRUE(interpreter->runLine("tap 详情"));
  EXPECT_EQ(show().rfind("screen: DemoDetailScreen\nnav: \"详情\" back: [‹ 首页]\n", 0), 0u);
  ASSERT_TRUE(interpreter->runLine("back; tap aboutItem"));
  EXPECT_EQ(show().rfind("screen: DemoAboutScreen\nnav: \"关于\" left: closeItem[关闭]\n", 0), 0u);
  EXPECT_NE(show().find("    WebView webView \"关于 Vorn\" url \"http://m.vorn.test/about\"\n"), std::string::npos)
      << "a web page shows its address and title";
  ASSERT_TRUE(interpreter->runLine("back; tab 1"));
  EXPECT_EQ(show().rfind("screen: DemoMeScreen", 0), 0u);
  ASSERT_TRUE(interpreter->runLine("tap notifySwitch"));
  EXPECT_NE(show().find("Switch notifySwitch off"), std::string::npos);
}

TEST_F(InterpreterTest, ShowsTheVisibleRowsOfATableAndSelectsAndSwipesThem) {
  ASSERT_TRUE(interpreter->runLine("tab 2"));
  // The whole printout is compared, so an extra, missing or reordered line fails. The 4 rows are
  // three in section 0 and one in section 1; headers are not counted, and the star marks the
  // chosen tab.
  EXPECT_EQ(show(),
            "screen: DemoMessagesScreen\n"
            "nav: \"消息\"\n"
            "  Table tableView 4 rows index [通 客]\n"
            "    Header [0] \"通知\"\n"
            "    Row [0,0] \"系统消息\" ›\n"
            "    Row [0,1] \"订单助手\" ›\n"
            "    Row [0,2] \"交易提醒\" ›\n"
            "    Header [1] \"客服\"\n"
            "    Row [1,0] \"在线客服\" ›\n"
            "tabs: [首页] [我的] [消息]*\n");
  ASSERT_TRUE(interpreter->runLine("select tableView 1 0"));
  EXPECT_EQ(show().rfind("screen: DemoDetailScreen\n", 0), 0u);
  // The swipe only uncovers the delete button; the row goes when "清空" is tapped. That takes the
  // table from 4 rows to 3 and section 0 from 3 to 2, which is the number the last error quotes.
  ASSERT_TRUE(interpreter->runLine("back; swipe tableView 0 1 left"));
  EXPECT_NE(show().find("    Row [0,1] \"订单助手\" ›\n      Button deleteConfirmationButton \"清空\"\n"), std::string::npos);
  ASSERT_TRUE(interpreter->runLine("tap 清空"));
  EXPECT_NE(show().find("Table tableView 3 rows"), std::string::npos);
  // Section 1 is refused because the demo's canEditRowAtIndexPath allows section 0 alone.
  EXPECT_FALSE(interpreter->runLine("swipe tableView 1 0 left"));
  EXPECT_NE(err.str().find("error: swipe: row [1,0] of tableView cannot be deleted"), std::string::npos) << err.str();
  EXPECT_FALSE(interpreter->runLine("select tableView 0 9"));
  EXPECT_NE(err.str().find("error: select: tableView has no row [0,9]: section 0 has 2 rows"), std::string::npos);
}

// The timer is due at 180 s. The first wait stops at 179.9 and must not fire it; the second
// reaches 180.1 and fires it once.
TEST_F(InterpreterTest, WaitMovesTheAppClockFiringTimersOnTheWay) {
  int fired = 0;
  platform::RunLoop::main().post_delayed(180, [&] { ++fired; });
  ASSERT_TRUE(interpreter->runLine("wait 179.9"));
  EXPECT_EQ(fired, 0);
  ASSERT_TRUE(interpreter->runLine("wait 0.2"));
  EXPECT_EQ(fired, 1);
}

// Each run posts the next one, so the queue is never empty. A named function, not a lambda, gives
// the error message a name to print.
void postsItselfAgain() { platform::RunLoop::main().post(postsItselfAgain); }

// Work that keeps posting work never lets the app rest: the command ends at once, saying where the
// work was posted from, not after vorn's bound of real time, nor never.
TEST_F(InterpreterTest, AnAppThatNeverComesToRestEndsTheCommandSayingWhatKeptPosting) {
  platform::RunLoop::main().post(postsItselfAgain);
  EXPECT_FALSE(interpreter->runLine("show"));
  // The chain is cut off by its length at one moment of the clock, not by time running out, so the
  // result does not depend on the machine's speed.
  EXPECT_EQ(err.str().rfind("error: show: the run loop gave up at one time of the clock after a chain of 50 tasks and timers", 0),
            0u)
      << err.str();
  EXPECT_NE(err.str().find("InterpreterTest.cpp:"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("(postsItselfAgain)"), std::string::npos) << err.str();
  // The run loop logs the same trouble as an error. Taking it here confirms that it was logged
  // once, not once per task.
  EXPECT_EQ(platform::takeLoggedErrors().size(), 1u);
  EXPECT_NE(interpreter->exitStatus(), 0);
}

TEST_F(InterpreterTest, TheLongestWaitFiresEveryTimerOnTheWayInOrder) {
  // 30 days pass in slices only where something is due: a timer a day, each at its time.
  std::vector<double> firedAt;
  const double start = platform::Date::now().timeIntervalSince1970();
  // Due each 86400 s, so a wait of 2592000 s holds 30 firings. The thirtieth falls on the very end
  // of the wait and still counts.
  auto daily = platform::RunLoop::main().scheduleRepeating(86400, [&](platform::Timer&) {
    firedAt.push_back(platform::Date::now().timeIntervalSince1970() - start);
  });
  ASSERT_TRUE(interpreter->runLine("wait 2592000")) << err.str();
  // The callback holds references to firedAt and start, locals of this test, so the timer has to
  // stop before they go out of scope.
  daily->invalidate();
  ASSERT_EQ(firedAt.size(), 30u);
  // Firing i belongs at the end of day i + 1: index 0 at 86400 s, index 29 at 2592000 s. A late
  // firing would show here even if the count were right.
  for (std::size_t i = 0; i < firedAt.size(); ++i) EXPECT_NEAR(firedAt[i], 86400.0 * (i + 1), 1e-6) << i;
  EXPECT_NEAR(platform::Date::now().timeIntervalSince1970() - start, 2592000, 1e-6);
}

TEST_F(InterpreterTest, ALongTextIsTypedWhole) {
  // 16,000 keystrokes, each seen by the field's delegate, the last at the end of all the others.
  std::string text;
  // The letters run from a to z over and over, so a lost or swapped keystroke changes the text,
  // which a run of one letter would not show for a swap.
  for (int i = 0; i < 16000; ++i) text += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(interpreter->runLine("type nameField " + text)) << err.str();
  EXPECT_NE(show().find("TextField nameField \"" + text + "\""), std::string::npos);
}

TEST_F(InterpreterTest, OutsideEventsReachTheApp) {
  ASSERT_TRUE(interpreter->runLine("open vorn://GoodDetail?id=1"));
  EXPECT_NE(show().find("Label lastEvent \"打开: vorn://GoodDetail?id=1\""), std::string::npos);
  // The semicolon inside the JSON does not end the command. `show` prints the payload within
  // quotes of its own, so the payload's quotes come out with a backslash before each.
  ASSERT_TRUE(interpreter->runLine("push {\"aps\": {\"alert\": \"x; y\"}}"));
  EXPECT_NE(show().find("推送: {\\\"aps\\\":{\\\"alert\\\":\\\"x; y\\\"}}"), std::string::npos);
  ASSERT_TRUE(interpreter->runLine("background"));
  EXPECT_NE(show().find("进入后台"), std::string::npos);
  ASSERT_TRUE(interpreter->runLine("active"));
  EXPECT_NE(show().find("回到前台"), std::string::npos);
}

// `bogus` would fail if it were reached, so an empty `err` and a true result prove that the stream
// stopped at `quit`.
TEST_F(InterpreterTest, QuitStopsTheCommandsAfterIt) {
  std::istringstream script("show\nquit\nbogus\n");
  EXPECT_TRUE(interpreter->runStream(script));
  EXPECT_TRUE(interpreter->quitRequested());
  EXPECT_EQ(err.str(), "");
}

TEST_F(InterpreterTest, LaterLayersAddCommands) {
  // The command's own name is not part of the call: `echo a 'b c'` has two words, "a" and "b c",
  // while `rest` keeps the raw text with its quotes.
  Interpreter::registerCommand("echo", [](Interpreter& in, const Interpreter::Call& call, std::string&) {
    in.out() << call.words.size() << ":" << call.rest << "\n";
    return true;
  });
  EXPECT_TRUE(interpreter->runLine("echo a 'b c'"));
  EXPECT_EQ(out.str(), "2:a 'b c'\n");
}

// An app whose reply never comes: a command waits for it up to the bound, then fails as a
// failure of the app, saying what it waited for.
class WaitingApp : public vorn::cli::AppHost {
 public:
  bool start(const vorn::cli::AppConfig&, std::string&) override { return true; }
  bool openURL(const std::string&, std::string&) override { return true; }
  bool receiveRemoteNotification(const platform::Value&, std::string&) override { return true; }
  void becomeActive() override {}
  void enterBackground() override {}
  void terminate() override {}
  bool busy() const override { return waiting; }
  std::vector<std::string> transfers() const override {
    return waiting ? std::vector<std::string>{"POST http://127.0.0.1:9/openapi/rest.do"} : std::vector<std::string>{};
  }
  bool waiting = false;
};

TEST_F(InterpreterTest, ACommandThatLeavesTheAppBusyPastTheBoundFailsSayingWhatItWaitsFor) {
  WaitingApp waiting;
  std::ostringstream waitOut;
  std::ostringstream waitErr;
  Interpreter stuck(waiting, vorn::cli::ClockMode::Jump, waitOut, waitErr);
  // With a bound of 0 a busy app is given up on at once, so the failure costs no real time.
  stuck.setIdleBound(0);
  // Run first with the app idle, to show that a bound of 0 does not by itself make a command fail.
  EXPECT_TRUE(stuck.runLine("active"));
  waiting.waiting = true;
  EXPECT_FALSE(stuck.runLine("active; background"));
  // A single error, naming `active`: `background` after it never ran. The status is the one for a
  // failure of the app, not the plain 1 of a bad command.
  EXPECT_EQ(waitErr.str(),
            "error: active: the app is still busy after 0 s, waiting for a reply to POST "
            "http://127.0.0.1:9/openapi/rest.do\n");
  EXPECT_EQ(stuck.exitStatus(), vorn::cli::kExitAppFailed);
}

// An app whose transfers reach servers that never answer: each ends only when its time-out, a
// timer of the app's clock, falls due, as the app's HTTP client ends it.
class StalledApp : public WaitingApp {
 public:
  // Sends a request to `url` that times out `seconds` from now; `port` is its connection's.
  void send(const std::string& url, double seconds, int port = 0) {
    // The timer finds its transfer by this number and not by address, since the same address can
    // be in flight twice, as when a picture is asked for again. The callback also uses the app
    // itself, so the app has to be alive when the timer fires.
    const std::uint64_t id = ++lastId_;
    inFlight_.push_back({id, url, "GET " + url, port, platform::clock().now() + seconds});
    platform::RunLoop::main().post_delayed(seconds, [this, id] {
      std::erase_if(inFlight_, [id](const Transfer& transfer) { return transfer.id == id; });
      timedOut.push_back(platform::clock().now());
    });
  }
  // Goes by the real list of requests, so the inherited `waiting` flag has no effect here.
  bool busy() const override { return !inFlight_.empty(); }
  // Steps past WaitingApp, whose version names one fixed request, back to the host's own, so that
  // the errors name the requests that were really sent.
  std::vector<std::string> transfers() const override { return AppHost::transfers(); }
  std::vector<Transfer> transfersInFlight() const override { return inFlight_; }
  std::size_t inFlight() const { return inFlight_.size(); }

  std::vector<double> timedOut;  // the app's clock as each timed out

 private:
  std::vector<Transfer> inFlight_;
  std::uint64_t lastId_ = 0;
};

// vorn's own marketplace, and the port of the request it holds back.
constexpr const char* kOwnOrigin = "https://127.0.0.1:18080";
// Links a transfer to a held reply: hold() has the marketplace report this port, and the tests
// send the held request with the same number.
constexpr int kHeldPort = 40001;

class StalledAppTest : public vorn::test::AppTest {
 protected:
  // A grace and a bound of 0 let the tests see each decision at once, and the messages say "within
  // 0 s". The list of own origins is what separates vorn's marketplace from outside servers.
  // `start` is read last, as the zero for all later times.
  void SetUp() override {
    AppTest::SetUp();
    interpreter = std::make_unique<Interpreter>(app, vorn::cli::ClockMode::Jump, out, err);
    interpreter->setReplyGrace(0);
    interpreter->setIdleBound(0);
    interpreter->setOwnOrigins({kOwnOrigin});
    start = platform::clock().now();
  }
  void hold() {
    // Stands in for the marketplace's control line: asked "held", it answers with the port of the
    // held request, and anything else with a bare "ok".
    interpreter->setReplyHolds(std::make_shared<vorn::cli::ReplyHolds>([](const std::string& line) {
      return line == "held" ? "ok " + std::to_string(kHeldPort) : std::string("ok");
    }));
    std::string error;
    ASSERT_TRUE(interpreter->replyHolds()->hold("zamet.lokit.hardpay.post", "1", error)) << error;
  }

  // Declared before the interpreter, which is built on it, so it is destroyed after it.
  StalledApp app;
  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<Interpreter> interpreter;
  double start = 0;
};

TEST_F(StalledAppTest, AReplyFromOutsideThatDoesNotComeEndsAtTheAppsOwnTimeOut) {
  // Two pictures of a server that drips: each ends at its own time-out, in turn, and the command
  // with them; what the app does meanwhile runs at its time on the way. The picture it asks for
  // again on the way (a banner turning back to it) is left to its time-out too, but the command
  // does not wait for it: a later one passes it.
  app.send("http://pictures.example/a.png", 20);
  app.send("http://pictures.example/c.png", 25);
  int reloads = 0;
  // Runs at 3 s, while the clock is on its way to the first time-out. The new request would end at
  // 3 + 30 = 33 s, after the 25 s at which the command finishes.
  platform::RunLoop::main().post_delayed(3, [&] {
    ++reloads;
    app.send("http://pictures.example/a.png", 30);
  });
  ASSERT_TRUE(interpreter->runLine("active")) << err.str();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(app.timedOut, (std::vector<double>{start + 20, start + 25}));
  // Exact equality is meant: the clock lands on the time-out itself. A command that also waited
  // for the reloaded picture would end at 33 s.
  EXPECT_EQ(platform::clock().now(), start + 25) << "no later than the last time-out";
  EXPECT_EQ(app.inFlight(), 1u);
  EXPECT_EQ(err.str(),
            "vorn: no reply to GET http://pictures.example/a.png within 0 s: the app's clock moves on 20 s to its "
            "time-out\n"
            "vorn: no reply to GET http://pictures.example/c.png within 0 s: the app's clock moves on 25 s to its "
            "time-out\n"
            "vorn: no reply to GET http://pictures.example/a.png within 0 s: left to the app's time-out, 30 s on\n");
  // From 25 s, a wait of 8 s reaches 33 s exactly, and the third time-out fires. None of this
  // counts as a failure, so the status is still 0.
  ASSERT_TRUE(interpreter->runLine("show; wait 8")) << err.str();
  EXPECT_EQ(app.timedOut, (std::vector<double>{start + 20, start + 25, start + 33}));
  EXPECT_EQ(interpreter->exitStatus(), 0);
}

TEST_F(StalledAppTest, AWaitLetsJustItsTimePassAndLeavesAReplyThatDoesNotComeToItsTimeOut) {
  // Sent outside any command: the wait's first slice of time passes before it looks at the I/O.
  app.send("http://pictures.example/a.png", 20);
  ASSERT_TRUE(interpreter->runLine("wait 5; active")) << err.str();
  EXPECT_EQ(platform::clock().now(), start + 5);
  EXPECT_TRUE(app.timedOut.empty());
  // The request was noticed 0.1 s into the wait, with 19.9 of its 20 s left. It is reported once:
  // the `active` that follows adds no second line.
  EXPECT_EQ(err.str(), "vorn: no reply to GET http://pictures.example/a.png within 0 s: left to the app's time-out, 19.9 s on\n");
  ASSERT_TRUE(interpreter->runLine("wait 15")) << err.str();
  // 5 s and 15 s add up to the time-out at 20 s, which shows that `active` between them took no
  // time of the clock.
  EXPECT_EQ(app.timedOut, std::vector<double>{start + 20});
}

TEST_F(StalledAppTest, AReplyOfVornsOwnMarketplaceIsAwaitedUpToTheBoundNeverTimedOut) {
  // The marketplace vorn runs answers: its reply is awaited, the clock unmoved, and one that does
  // not come is a failure of the run.
  app.send(std::string(kOwnOrigin) + "/openapi/rest.do", 20);
  EXPECT_FALSE(interpreter->runLine("active"));
  EXPECT_NE(err.str().find("the app is still busy after 0 s, waiting for a reply to GET " + std::string(kOwnOrigin)),
            std::string::npos)
      << err.str();
  // The clock must stand still: moving it 20 s would fire the app's time-out and turn the
  // marketplace's missing reply into an ordinary one.
  EXPECT_EQ(platform::clock().now(), start);
  EXPECT_TRUE(app.timedOut.empty());
}

TEST_F(StalledAppTest, AHeldReplyIsLetGoByACommandNeverTimedOutByTheWaitForAnother) {
  hold();
  // Held, and its time-out would fall due before the stalled reply's: both stay as they are.
  app.send(std::string(kOwnOrigin) + "/openapi/rest.do", 20, kHeldPort);
  // Succeeds although the held request is still open, as a held reply is not something a command
  // waits for. It also shifts the clock, so the picture sent next is due at 21 s, after the held
  // one at 20 s.
  ASSERT_TRUE(interpreter->runLine("wait 1"));
  app.send("http://pictures.example/a.png", 20);
  // Reaching the picture's time-out at 21 s would carry the clock past the held request's 20 s and
  // end that one too. So the clock stays at 1 s, the command fails, and both requests remain in
  // flight.
  EXPECT_FALSE(interpreter->runLine("active"));
  EXPECT_NE(err.str().find("the app is still busy after 0 s, waiting for a reply to GET " + std::string(kOwnOrigin) +
                           "/openapi/rest.do, a reply to GET http://pictures.example/a.png"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(platform::clock().now(), start + 1);
  EXPECT_EQ(app.inFlight(), 2u);
}

// The reverse order of the case before: the picture is due at 20 s and the held request at 30 s,
// so the clock can move to the first without touching the second.
TEST_F(StalledAppTest, AReplyFromOutsideThatTimesOutBeforeAHeldOneEndsAtItsTimeOutWhileTheHeldOneWaits) {
  hold();
  app.send("http://pictures.example/a.png", 20);
  app.send(std::string(kOwnOrigin) + "/openapi/rest.do", 30, kHeldPort);
  ASSERT_TRUE(interpreter->runLine("active")) << err.str();
  EXPECT_EQ(app.timedOut, std::vector<double>{start + 20});
  EXPECT_EQ(platform::clock().now(), start + 20);
  EXPECT_EQ(app.inFlight(), 1u) << "the held one, until a command lets it go";
}

// How a line is read (help tells it): the commands it holds, and the TEXT a `type` of it types.
TEST(InterpreterSplitting, ALineSplitsIntoCommandsAndTextsAsHelpSaysItIsQuoted) {
  using V = std::vector<std::string>;
  struct Case {
    const char* line;
    V commands;
    const char* typed;  // the TEXT of the first command, a `type f TEXT`
  };
  // Splitting removes the backslash of `\;` only outside quotes and JSON, and otherwise keeps the
  // text as written. The text argument then loses its quotes if it starts with one: double quotes
  // resolve `\;` and `\"`, single quotes keep backslashes. Quotes further in, as after `alert:`,
  // are the text's own, and so is everything in a text that starts as JSON. Spaces inside stay;
  // those around unquoted text go.
  const Case cases[] = {
      {"type f a;b", {"type f a", "b"}, "a"},
      {"type f a\\;b", {"type f a;b"}, "a;b"},
      {"type f a\\;b; show", {"type f a;b", "show"}, "a;b"},
      {"type f \"a;b\"; show", {"type f \"a;b\"", "show"}, "a;b"},
      {"type f 'a;b'", {"type f 'a;b'"}, "a;b"},
      {"type f \"a\\;b\"", {"type f \"a\\;b\""}, "a;b"},
      {"type f 'a\\;b'", {"type f 'a\\;b'"}, "a\\;b"},
      {"type f a\\b", {"type f a\\b"}, "a\\b"},
      {"type f   two  words  ", {"type f   two  words"}, "two  words"},
      {"type f \"  lead\"", {"type f \"  lead\""}, "  lead"},
      {"type f 'say \"hi\"'", {"type f 'say \"hi\"'"}, "say \"hi\""},
      {"type f \"say \\\"hi\\\"\"", {"type f \"say \\\"hi\\\"\""}, "say \"hi\""},
      {"type f \"it's\"", {"type f \"it's\""}, "it's"},
      {"type f alert: \"支付成功\"", {"type f alert: \"支付成功\""}, "alert: \"支付成功\""},
      {"type f {\"a\": \"1;2\"}; show", {"type f {\"a\": \"1;2\"}", "show"}, "{\"a\": \"1;2\"}"},
      {"type f [1;2]; show", {"type f [1;2]", "show"}, "[1;2]"},
      {"type f {\"a\\;\": 1}", {"type f {\"a\\;\": 1}"}, "{\"a\\;\": 1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto commands = Interpreter::splitCommands(c.line);
    EXPECT_EQ(commands, c.commands);
    ASSERT_FALSE(commands.empty());
    // Takes the command apart by its first words, `type` and then `f`, so that textArgument gets
    // just the raw remainder.
    const auto [name, rest] = Interpreter::firstWord(commands[0]);
    const auto [field, text] = Interpreter::firstWord(rest);
    EXPECT_EQ(field, "f");
    EXPECT_EQ(Interpreter::textArgument(text), c.typed);
  }
  // A quote that opens must close, in a TEXT too.
  std::string error;
  // The apostrophe opens a quote that nothing closes. check reports this from the line alone,
  // without an interpreter or an app.
  EXPECT_FALSE(Interpreter::check("type f it's", error));
  EXPECT_EQ(error, "type: a quote is not closed: type f it's");
}

TEST(InterpreterSplitting, CommandsSplitAtSemicolonsOutsideQuotesAndJson) {
  using V = std::vector<std::string>;
  // The empty command between two semicolons is dropped, and spaces around each command are
  // trimmed.
  EXPECT_EQ(Interpreter::splitCommands("show; tap a ;; back"), (V{"show", "tap a", "back"}));
  EXPECT_EQ(Interpreter::splitCommands("type f \"a;b\"; show"), (V{"type f \"a;b\"", "show"}));
  EXPECT_EQ(Interpreter::splitCommands("push {\"a\": \"1;2\", \"b\": [1;2]}; show"),
            (V{"push {\"a\": \"1;2\", \"b\": [1;2]}", "show"}));
  V words;
  EXPECT_TRUE(Interpreter::splitWords("tap \"登录 按钮\" 'x y' z\\n", words));
  // Words lose their quotes and may hold spaces then. A backslash before an ordinary letter is
  // kept: `z\n` stays three characters, not a line break.
  EXPECT_EQ(words, (V{"tap", "登录 按钮", "x y", "z\\n"}));
  EXPECT_FALSE(Interpreter::splitWords("\"open", words));
}

TEST(VornOptions, ParsesTheDocumentedArgumentsAndRefusesOthers) {
  vorn::cli::Options options;
  std::string error;
  ASSERT_TRUE(vorn::cli::parseOptions({"--home", "h", "--server", "https://127.0.0.1:8080/", "--ca", "ca.pem", "--width",
                                       "375", "-c", "show"},
                                      options, error));
  EXPECT_EQ(options.home, "h");
  EXPECT_EQ(options.server.value_or(""), "https://127.0.0.1:8080/");
  EXPECT_EQ(options.certificateAuthorities.value_or(""), "ca.pem");
  EXPECT_EQ(options.width, 375);
  EXPECT_EQ(options.commands.value_or(""), "show");
  // The default holds for an Options that was never parsed, so leaving out --home gives this
  // folder.
  EXPECT_EQ(vorn::cli::Options().home, "vorn-home");

  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Includes values that look right at first sight: a date in the usual form but on a day February
  // does not have, an address without its scheme, and options that are fine alone but not
  // together, or not without --server.
  const Case bad[] = {
      {{"--width", "400"}, "--width must be 320, 375 or 414, not 400"},
      {{"-c", "show", "--script", "f"}, "give -c or --script, not both"},
      {{"--home"}, "--home needs a value"},
      {{"--clock", "slow"}, "--clock must be jump or real, not slow"},
      {{"--frobnicate"}, "unknown argument --frobnicate"},
      {{"--server", ""}, "--server needs an address such as https://127.0.0.1:18080/openapi/ (leave --server out to "
                         "start the local marketplace)"},
      {{"--server", "127.0.0.1:8080"}, "--server needs an http:// or https:// address, not 127.0.0.1:8080"},
      {{"--home", ""}, "--home needs a folder"},
      {{"--server", "https://127.0.0.1:8080/", "--ca", ""}, "--ca needs a certificate file"},
      {{"--ca", "ca.pem"}, "--ca goes with --server (the local marketplace's own authority is trusted without it)"},
      {{"--now", "2026-02-30 10:00:00"}, "--now needs a moment written \"YYYY-MM-DD HH:MM:SS\", not \"2026-02-30 10:00:00\""},
      {{"--now", "yesterday"}, "--now needs a moment written \"YYYY-MM-DD HH:MM:SS\", not \"yesterday\""},
      {{"--start-mark", ""}, "--start-mark needs a file"},
  };
  for (const auto& c : bad) {
    // A fresh Options for each case keeps a value set before one refusal from affecting the next.
    // `error` is shared, so each refusal has to replace the text left there, and the comparison is
    // exact.
    vorn::cli::Options o;
    EXPECT_FALSE(vorn::cli::parseOptions(c.args, o, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace

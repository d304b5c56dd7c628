// The vorn program as a person scripts it: the local marketplace it starts keeps its state in the
// home folder, failures end the run with a message and an exit status, and scripts check
// themselves.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "ScreenText.h"
#include "VornProgram.h"
#include "platform/core/Home.h"
#include "platform/core/Text.h"
#include "platform/sql/Database.h"
#include "sim/LongTexts.h"
#include "support/AppTest.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {
namespace {

constexpr const char* kStart = "2026-01-15 10:00:00";
constexpr const char* kGuide = "swipe scrollView left; swipe scrollView left; swipe scrollView left; ";
constexpr const char* kLogin =
    "tab 3; login; type userName buyer01; type userPwd Buyer#2026; tap loginButton; wait 3; ";
// What vorn says when the order assistant's alert comes up.
constexpr const char* kAssistantCameUp =
    "vorn: an alert came up (alert BUTTON answers it): \"订单助手\" \"您的订单有人购买，请点击进入解除安全模式\" [确定] [取消]\n";

class VornToolTest : public AppTest {
 protected:
  // Runs vorn with the home folder of that name and the local marketplace, its clock at kStart;
  // on a host in `zone` (TZ) when one is named.
  VornRun vorn(const std::string& args, const std::string& appHome = "app", const std::string& zone = "",
               Streams streams = Streams::Apart) {
    const std::string host = zone.empty() ? "" : "TZ=" + shellQuoted(zone) + " ";
    return runInFolder(std::filesystem::current_path(),
                       shellPrefix + host + std::string(VORN_BINARY) + " --home " +
                           shellQuoted((home() / appHome).string()) + " --now " + shellQuoted(kStart) + " " + args,
                       home(), "run", streams);
  }
  VornRun commands(const std::string& line, const std::string& appHome = "app", Streams streams = Streams::Apart) {
    return vorn("-c " + shellQuoted(line), appHome, "", streams);
  }
  static std::string script(const std::string& name) { return std::string(VORN_SCRIPTS) + "/scripts/" + name; }

  std::string shellPrefix;  // put before the command (a umask, say)
};

TEST_F(VornToolTest, EachFailureEndsTheRunWithItsMessageAndExitStatus) {
  const auto notAFolder = home() / "a-file";
  std::ofstream(notAFolder) << "x";
  struct Case {
    std::string args;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {"--width 400 -c show", 2, "error: --width must be 320, 375 or 414, not 400\n"},
      {"--long-texts huge -c show", 2, "error: --long-texts must be little or very, not huge\n"},
      {"--server https://127.0.0.1:1/openapi/ --long-texts little -c show", 2,
       "error: --long-texts goes with the local marketplace, not with --server"},
      {"--server '' -c show", 2, "error: --server needs an address"},
      {"--server http://127.0.0.1:1/openapi/ -c show", 3,
       "error: the marketplace at http://127.0.0.1:1/openapi/ cannot be reached"},
      {"--push '[1]' -c show", 2, "error: --push needs a JSON object, not [1]"},
      {"--script /nonexistent/flow.vorn", 2, "error: cannot read the script /nonexistent/flow.vorn"},
      {"--home " + shellQuoted(notAFolder.string()) + " -c show", 3, "error: the home folder " + notAFolder.string()},
      {"-c " + shellQuoted("open http://m.vorn.test/; show"), 1, "error: open: the app does not open http://m.vorn.test/"},
      {"-c " + shellQuoted("show; bogus"), 2, "error: unknown command bogus (vorn --help lists the commands)\n"},
      // What would act on the terminal is said escaped, as in vorn's other lines.
      {"-c " + shellQuoted("show; bogus\x1b[2J\xe2\x80\xae"), 2,
       "error: unknown command bogus\\u001b[2J\\u202e (vorn --help lists the commands)\n"},
      {"-c " + shellQuoted("expect 不在屏幕上; show"), 1, "error: expect: the screen does not show \"不在屏幕上\"; it is:\n  | screen: "},
      {"-c " + shellQuoted("expect-not 首页; show"), 1, "error: expect-not: the screen shows \"首页\""},
      // The commands of holds check their words first, and say what the marketplace refuses.
      {"-c " + shellQuoted("show; hold"), 2, "error: hold: usage: hold METHOD [COUNT|every] (COUNT: how many requests, from 1)\n"},
      {"-c " + shellQuoted("show; hold zamet.lokit.hardpay.post 0"), 2, "error: hold: usage: hold METHOD [COUNT|every]"},
      {"-c " + shellQuoted("show; refuse zamet.lokit.hardpay.post http 99"), 2,
       "error: refuse: usage: refuse METHOD [#N] STATUS or refuse METHOD [#N] http CODE (STATUS: a whole number; CODE: "
       "100 to 599)\n"},
      {"-c " + shellQuoted("show; refuse zamet.lokit.hardpay.post"), 2, "error: refuse: usage: refuse METHOD [#N] STATUS"},
      {"-c " + shellQuoted("show; refuse zamet.lokit.hardpay.post #0 4"), 2, "error: refuse: usage: refuse METHOD [#N] STATUS"},
      {"-c " + shellQuoted("show; release"), 2,
       "error: release: usage: release METHOD [#N] (#N: the request that came N-th, from #1)\n"},
      {"-c " + shellQuoted("show; drop zamet.lokit.hardpay.post 2"), 2, "error: drop: usage: drop METHOD [#N]"},
      {"-c " + shellQuoted("hold zamet.lokit.hardpay.pst; show"), 1,
       "error: hold: the marketplace has no method zamet.lokit.hardpay.pst\n"},
      {"-c " + shellQuoted("drop zamet.lokit.hardpay.post; show"), 1, "error: drop: zamet.lokit.hardpay.post is not held\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto run = vorn(c.args);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, c.status) << run.err;
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
    EXPECT_EQ(run.out.find("screen:"), std::string::npos) << "nothing after the failure ran";
  }
}

// --long-texts has the local marketplace make its state from a seed whose free texts its rule
// lengthened: the game list's names show so; a fresh home without it shows them as seeded.
TEST_F(VornToolTest, LongTextsServeTheSeedsNamesLengthenedByTheRule) {
  const std::string line = std::string(kGuide) + "tab 分类; show";
  const auto lengthened = vorn("--long-texts little -c " + shellQuoted(line));
  ASSERT_EQ(lengthened.exitStatus, 0) << lengthened.err;
  const std::string name = sim::longtexts::lengthened("阿露娜远航", sim::LongTexts::Little);
  ASSERT_NE(name, "阿露娜远航");
  EXPECT_TRUE(has(lengthened.out, "Row [0,0] \"" + name + "\"")) << lengthened.out;

  const auto seeded = vorn("--fresh -c " + shellQuoted(line));
  ASSERT_EQ(seeded.exitStatus, 0) << seeded.err;
  EXPECT_TRUE(has(seeded.out, "Row [0,0] \"阿露娜远航\"")) << seeded.out;
}

// The app starts while the marketplace is asked; one that takes the connection and never answers
// ends the run at the check's time-out, without waiting out the app's own requests to it.
TEST_F(VornToolTest, AMarketplaceThatNeverAnswersEndsTheRunAtTheChecksTimeOut) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 16), 0);  // connections are taken by the system and never served
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string server = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/openapi/";

  const auto begin = std::chrono::steady_clock::now();
  const auto run = vorn("--server " + server + " -c show");
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ::close(listener);
  EXPECT_EQ(run.exitStatus, 3) << run.err;
  EXPECT_EQ(run.err.rfind("error: the marketplace at " + server, 0), 0u) << run.err;
  EXPECT_EQ(run.out.find("screen:"), std::string::npos) << "no command ran";
  EXPECT_LT(seconds, 15) << "the app's requests (20 s each) were waited for";
}

// A program timing the start reads when the first screen stood from the monotonic clock, which
// it reads itself before and after the run.
TEST_F(VornToolTest, TheStartMarkHoldsTheMomentTheFirstScreenStood) {
  const auto mark = home() / "start-mark";
  const auto nanoseconds = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  const long long before = nanoseconds();
  const auto run = vorn("--start-mark " + shellQuoted(mark.string()) + " -c show");
  const long long after = nanoseconds();
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(has(run.out, "tabs: [首页]*")) << run.out;
  const long long stood = std::stoll(slurp(mark));
  EXPECT_GT(stood, before);
  EXPECT_LT(stood, after);

  const auto unwritable = vorn("--start-mark " + shellQuoted((home() / "no-such-folder" / "mark").string()) + " -c show");
  EXPECT_EQ(unwritable.exitStatus, 3);
  EXPECT_EQ(unwritable.err.rfind("error: cannot write the start mark to ", 0), 0u) << unwritable.err;
  EXPECT_EQ(unwritable.out.find("screen:"), std::string::npos);
}

TEST_F(VornToolTest, KeepGoingRunsTheScriptToItsEndAndStillFails) {
  const auto run = vorn("--keep-going -c " + shellQuoted("tap nothing-here; expect 没有; show"));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(has(run.err, "error: tap: nothing named or titled \"nothing-here\"")) << run.err;
  EXPECT_TRUE(has(run.err, "error: expect: the screen does not show \"没有\"")) << run.err;
  EXPECT_TRUE(has(run.out, "screen: IndexStartViewController")) << run.out;
}

TEST_F(VornToolTest, VersionAndHelpTellWhatTheProgramAndEachCommandDo) {
  const auto version = vorn("--version");
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out.rfind("vorn ", 0), 0u) << version.out;
  const auto usage = vorn("--help");
  EXPECT_EQ(usage.exitStatus, 0);
  for (const char* part : {"--fresh", "--now", "--keep-going", "Exit status", "  segment NAME INDEX|TITLE\n",
                           "  expect TEXT\n", "  pay alipay success|fail|cancel\n"})
    EXPECT_TRUE(has(usage.out, part)) << part;
  const auto help = commands("help expect-not; help bogus");
  EXPECT_EQ(help.exitStatus, 1);
  EXPECT_EQ(help.out.rfind("expect-not TEXT\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "error: help: no command bogus (help lists them)\n");
  // Where the methods a hold takes are named, and how a line is quoted.
  const auto hold = commands("help hold");
  EXPECT_TRUE(has(hold.out, "sim/README.md")) << hold.out;
  // The pictures held before the camera and picked in the album are of every kind the album takes.
  for (const char* command : {"camera", "album"}) {
    const auto told = commands(std::string("help ") + command);
    EXPECT_TRUE(has(told.out, "(PNG, JPEG or GIF)")) << told.out;
  }
  const auto list = commands("help");
  for (const auto* text : {&list.out, &usage.out}) {
    EXPECT_TRUE(has(*text, "How a line is read:\n")) << *text;
    EXPECT_TRUE(has(*text, "nor does one written \\; (type remark a\\;b types a;b)")) << *text;
  }
}

// A run that prints JSON leaves its output to it, for a program that reads it: what vorn says on the
// way goes with its errors.
TEST_F(VornToolTest, ARunThatShowsJsonGivesItsNotesOnTheErrorStream) {
  const auto run = commands(std::string(kGuide) + "login; login; show --json; at-once show --json");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  std::istringstream lines(run.out);
  int objects = 0;
  for (std::string line; std::getline(lines, line); ++objects) {
    const auto screen = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(screen.is_discarded()) << line;
    EXPECT_EQ(screen["screen"], "MeLoginController") << line.substr(0, 200);
  }
  EXPECT_EQ(objects, 2) << run.out;
  EXPECT_EQ(run.err, "vorn: the login screen is shown already\n");
  // Without JSON too: the output is what the commands print, the notes go with the errors.
  const auto text = commands(std::string(kGuide) + "login; login; show", "text");
  EXPECT_EQ(text.out.rfind("screen: MeLoginController\n", 0), 0u) << text.out;
  EXPECT_EQ(text.err, "vorn: the login screen is shown already\n");
}

// Commands typed on standard input print as those of -c do: a run far from the home's last one
// says so on the error stream, and the JSON is the output alone.
TEST_F(VornToolTest, ShowJsonFromStandardInputIsTheOutputAloneWhateverVornSays) {
  ASSERT_EQ(commands("show").exitStatus, 0);
  const auto run = runInFolder(std::filesystem::current_path(),
                               "( printf 'show --json\\n' | " + std::string(VORN_BINARY) + " --home " +
                                   shellQuoted((home() / "app").string()) + " --now '2026-01-30 10:00:00' )",
                               home(), "piped");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto screen = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_FALSE(screen.is_discarded()) << run.out;
  EXPECT_EQ(screen["screen"], "IndexStartViewController") << run.out.substr(0, 200);
  EXPECT_EQ(run.err.rfind("vorn: this run's clock starts more than 7 days (a login's life) after the home's last run", 0),
            0u)
      << run.err;
}

TEST_F(VornToolTest, ShowJsonGivesEachViewItsIdKindTextFrameAndState) {
  const auto run = commands("show --json");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto screen = nlohmann::json::parse(run.out);
  EXPECT_EQ(screen["screen"], "IndexStartViewController");
  EXPECT_EQ(screen["nav"]["right"][0]["name"], "QRItem");
  EXPECT_EQ(screen["tabs"]["titles"].size(), 4u) << screen["tabs"].dump();
  EXPECT_EQ(screen["tabs"]["selected"], 0);
  // The banner's first picture, found by walking the tree as another program would.
  std::optional<nlohmann::json> banner;
  std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& views) {
    for (const auto& view : views) {
      if (view.value("id", "") == "网页" && !banner) banner = view;
      if (view.contains("children")) find(view["children"]);
    }
  };
  find(screen["views"]);
  ASSERT_TRUE(banner) << run.out.substr(0, 2000);
  EXPECT_EQ((*banner)["kind"], "ImageView");
  EXPECT_EQ((*banner)["frame"]["width"], 320.0);
  EXPECT_EQ((*banner)["frame"]["height"], 128.0);
  EXPECT_FALSE((*banner)["selected"].get<bool>());
  EXPECT_TRUE((*banner)["text"].is_null());
}

TEST_F(VornToolTest, ASecondRunWithTheSameHomeGoesOnWhereTheFirstStopped) {
  const std::string order = "open \"bVorn://LoKitQR?OrderId=2026121300104&ServiceType=1\"; wait 1; ";
  const auto first = commands(std::string(kGuide) + kLogin + order +
                              "expect 0.69; tap accountButton; wait 1; type textField 135790; wait 1; alert 确定; wait 1; "
                              "expect 付款完成，等待发货");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  // The marketplace served it over HTTPS, with a certificate authority it made in the home folder
  // for the app to trust; its keys are its own.
  const auto tls = home() / "app" / "marketplace-tls";
  const std::string authority = slurp(tls / "ca.pem");
  EXPECT_EQ(authority.rfind("-----BEGIN CERTIFICATE-----", 0), 0u) << authority;
  for (const char* key : {"ca-key.pem", "server-key.pem"})
    EXPECT_EQ(std::filesystem::status(tls / key).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << key;

  // Still logged in, the order paid: the marketplace kept both, and the app its login.
  const auto second = commands(order + "show");
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_EQ(slurp(tls / "ca.pem"), authority) << "the same authority, made once";
  EXPECT_TRUE(has(second.out, "该订单您无法支付") || has(second.out, "付款完成，等待发货")) << second.out;
  EXPECT_FALSE(has(second.out, "screen: PaymentViewController")) << second.out;

  // --fresh starts both over: the guide shows, and the order can be paid again after a login.
  const auto fresh = vorn("--fresh -c " + shellQuoted(std::string(kGuide) + kLogin + order + "show"));
  ASSERT_EQ(fresh.exitStatus, 0) << fresh.err;
  EXPECT_TRUE(has(fresh.out, "screen: PaymentViewController")) << fresh.out;
  EXPECT_NE(slurp(tls / "ca.pem"), authority);
}

// The app keeps the home page's layout, and with it the addresses of its pictures on the port the
// marketplace drew in the first run; a second run draws another. Its pictures come from the
// marketplace of the second run all the same (the first run's kept ones are gone here), and show
// relative to it.
TEST_F(VornToolTest, ASecondRunsPicturesLoadAndShowAsOnTheFirst) {
  const std::string pictures[] = {"ImageView 网页 image \"/images/home-banner-1.png\" url \"/images/home-banner-1.png\"",
                                  "ImageView 问卷调查 tag=1 image \"/images/home-card-1.png\" url \"/images/home-card-1.png\""};
  const auto first = commands(std::string(kGuide) + "show");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  for (const auto& picture : pictures) EXPECT_TRUE(has(first.out, picture)) << picture << "\n" << first.out;
  std::filesystem::remove_all(home() / "app" / "Library" / "Caches" / "com.vorn.images");

  for (const char* run : {"second", "third"}) {
    SCOPED_TRACE(run);
    const auto again = commands("show");
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    for (const auto& picture : pictures) EXPECT_TRUE(has(again.out, picture)) << picture << "\n" << again.out;
    EXPECT_FALSE(has(again.out, "127.0.0.1")) << again.out;
  }
}

// A held reply leaves the command that asked for it to return at once, its overlay up; each way of
// letting it go reaches the app as the phone meets it (a connection that broke off, a refusal, a
// time-out of 20 seconds on the app's clock); and the run repeats byte for byte.
TEST_F(VornToolTest, HeldRepliesReachTheAppAsLetGoAndTheRunRepeats) {
  const std::string login = "zamet.passport.facility.signin";
  const std::string line = std::string(kGuide) + "tab 3; login; type userName buyer01; type userPwd Buyer#2026; " +
                           "hold " + login + "; tap loginButton; show; drop " + login + "; show; " +
                           "hold " + login + "; tap loginButton; refuse " + login + " 4; show; " +
                           "hold " + login + "; tap loginButton; wait 19.9; show; wait 0.1; show; release " + login;
  std::string shown;
  for (const char* run : {"one", "two"}) {
    const auto result = commands(line, run);
    ASSERT_EQ(result.exitStatus, 0) << run << ": " << result.err;
    if (shown.empty()) shown = result.out;
    EXPECT_EQ(result.out, shown) << run;
  }
  const auto shownScreens = test::screens(shown);
  ASSERT_EQ(shownScreens.size(), 5u) << shown;
  EXPECT_TRUE(has(shownScreens[0], "Overlay \"\" spinner")) << "held: the tap returned\n" << shownScreens[0];
  EXPECT_TRUE(has(shownScreens[1], "warning: \"无网络连接\"")) << "dropped\n" << shownScreens[1];
  EXPECT_TRUE(has(shownScreens[2], "warning: \"操作过于频繁，请稍后再试\"")) << "refused\n" << shownScreens[2];
  EXPECT_TRUE(has(shownScreens[3], "Overlay \"\" spinner")) << "still awaited at 19.9 s\n" << shownScreens[3];
  EXPECT_TRUE(has(shownScreens[4], "warning: ") && !has(shownScreens[4], "spinner")) << "timed out\n" << shownScreens[4];
}

// Two replies held and let go together (a code asked twice, the second refused as too soon) reach
// the app one after the other as they came: the same run prints the same text each time.
TEST_F(VornToolTest, RepliesLetGoTogetherPrintTheSameOnEveryRun) {
  const std::string send = "zamet.passport.facility.register.sendsms";
  const std::string line = std::string(kGuide) + "tab 3; tap loginButton; tap registerItem; type signPhoneNum 13912345678; " +
                           "hold " + send + " every; tap getValNumBtn; tap getValNumBtn; release " + send + "; show";
  std::string shown;
  for (const char* run : {"one", "two", "three", "four"}) {
    const auto result = commands(line, run);
    ASSERT_EQ(result.exitStatus, 0) << run << ": " << result.err;
    if (shown.empty()) shown = result.out;
    EXPECT_EQ(result.out, shown) << run;
  }
}

// Replies are held on the marketplace vorn starts; one named by --server is not vorn's to hold. A
// hold that caught nothing is said as it is let go.
TEST_F(VornToolTest, RepliesAreHeldOnVornsOwnMarketplaceOnly) {
  std::unique_ptr<sim::Marketplace> marketplace;
  std::string base;
  ASSERT_TRUE(startMarketplace(marketplace, base));
  const auto other = vorn("--server " + shellQuoted(base) + " --ca " +
                          shellQuoted(marketplace->certificateAuthorities().string()) +
                          " -c 'show; hold zamet.lokit.hardpay.post'",
                          "other");
  EXPECT_EQ(other.exitStatus, 2) << "refused as the line is checked, before anything runs";
  EXPECT_EQ(other.err, "error: hold: replies are held on vorn's own marketplace only, and this run is against --server\n");
  EXPECT_EQ(other.out, "");

  const auto own = commands("hold zamet.lokit.hardpay.post 2; release zamet.lokit.hardpay.post");
  EXPECT_EQ(own.exitStatus, 0) << own.err;
  EXPECT_EQ(own.out, "");
  EXPECT_EQ(own.err, "vorn: no request of zamet.lokit.hardpay.post came while it was held; it is held no more\n");

  // A reply still held as the run ends is said, by its method, as it is let go; a hold that caught
  // nothing holds no reply.
  const std::string login = "zamet.passport.facility.signin";
  const auto ended = commands(std::string(kGuide) + "tab 3; login; type userName buyer01; type userPwd Buyer#2026; hold " +
                              login + "; hold zamet.lokit.hardpay.post; tap loginButton",
                              "ended");
  EXPECT_EQ(ended.exitStatus, 0) << ended.err;
  EXPECT_EQ(ended.out, "");
  EXPECT_EQ(ended.err, "vorn: the run ends with a reply of " + login +
                           " still held (release, drop or refuse lets it go): the app never gets it\n");
}

TEST_F(VornToolTest, TheSameScriptGivesTheSameScreensOnEveryRun) {
  const auto first = vorn("--script " + shellQuoted(script("gesture-unlock.vorn")), "one");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  const auto second = vorn("--script " + shellQuoted(script("gesture-unlock.vorn")), "two");
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_EQ(first.out, second.out);
  // The pattern drawn on the lock took it away: the me tab shows, nothing over it.
  EXPECT_TRUE(has(first.out, "screen: MeInfoCenterController")) << first.out;
  EXPECT_FALSE(has(first.out, "MeGusturePassWordLoginController")) << first.out;
}

// The codes the marketplace sends by SMS are the same on every run of the same road: typed by
// `sms`, they show the same.
TEST_F(VornToolTest, TheSameRoadTypesTheSameSmsCodesOnEveryRun) {
  const std::string line = std::string(kGuide) +
                           "tab 3; login; tap mobileQuickLoginButton; type userPhoneField 13800000001; tap sendSmsButton; "
                           "sms userSmsField 13800000001; show";
  const auto first = vorn("-c " + shellQuoted(line), "one");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  const auto second = vorn("-c " + shellQuoted(line), "two");
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_TRUE(has(first.out, "userSmsField")) << first.out;
}

// --now is read in the host's zone and the local marketplace dates its seed and its messages in
// it too: the dates shown depend on --now only.
TEST_F(VornToolTest, TheSameScriptShowsTheSameDatesOnHostsInAnyZone) {
  const std::string line = std::string(kGuide) + kLogin + "wait 400; active; alert 取消; tab 2; show; tab 3; tap orderButton201; wait 1; show";
  std::string shown;
  const std::pair<const char*, const char*> hosts[] = {{"Asia/Shanghai", "shanghai"}, {"America/Los_Angeles", "la"}, {"UTC", "utc"}};
  for (const auto& [zone, appHome] : hosts) {
    const auto result = vorn("-c " + shellQuoted(line), appHome, zone);
    ASSERT_EQ(result.exitStatus, 0) << zone << ": " << result.err;
    if (shown.empty()) shown = result.out;
    EXPECT_EQ(result.out, shown) << zone;
  }
  // The buyer's order message of two minutes after the start, a seeded order of ten minutes past
  // midnight that day and one of the day before.
  EXPECT_TRUE(has(shown, "Label timeLabel \"10:02\"\n        Label subTitle \"您的订单已付款\"")) << shown;
  EXPECT_TRUE(has(shown, "Label orderTime \"00:10\"\n            Label orderTitle \"传说之刃\"")) << shown;
  EXPECT_TRUE(has(shown, "Label orderTime \"1-14\"")) << shown;
}

TEST_F(VornToolTest, AnAlertThatFollowsAReplyIsThereOnEveryRun) {
  std::string shown;
  for (const char* run : {"one", "two", "three"}) {
    const auto result = vorn("--script " + shellQuoted(script("order-assistant.vorn")), run, "", Streams::Merged);
    ASSERT_EQ(result.exitStatus, 0) << run << ": " << result.out;
    if (shown.empty()) shown = result.out;
    EXPECT_EQ(result.out, shown) << run;
  }
  EXPECT_EQ(shown.rfind(std::string(kAssistantCameUp) + "screen: MessageUserUnlockViewController", 0), 0u) << shown;
}

TEST_F(VornToolTest, ASellersStoredUnlockMessageAlertsOnEveryRunOnceItsTimeHasCome) {
  // The seeded message is dated five minutes after the start, as the seed has it.
  const std::string line = std::string(kGuide) +
                           "tab 3; login; type userName seller02; type userPwd Seller#2026; tap loginButton; wait 400; "
                           "active; wait 3; alert 确定; show";
  std::string shown;
  for (const char* run : {"one", "two", "three"}) {
    const auto result = commands(line, run, Streams::Merged);
    ASSERT_EQ(result.exitStatus, 0) << run << ": " << result.out;
    if (shown.empty()) shown = result.out;
    EXPECT_EQ(result.out, shown) << run;
  }
  EXPECT_EQ(shown.rfind(std::string(kAssistantCameUp) + "screen: MessageUserUnlockViewController", 0), 0u) << shown;
}

// An alert takes every touch until it is answered: vorn says when one comes up, in the output of
// the command that let it in, or first when the start did (the seeded order assistant's message,
// which a later run on the home fetches as it starts).
TEST_F(VornToolTest, AnAlertThatComesUpIsSaidByWhatLetItIn) {
  const std::string push =
      "at-once push {\"aps\":{\"alert\":{\"title\":\"订单助手\",\"body\":\"您的订单有人购买\"}},\"msgCategory\":5,"
      "\"msgId\":\"said-1\",\"userId\":\"10001\",\"unlockType\":1,\"orderId\":\"O20260115100012\","
      "\"gameName\":\"九霄云梦录\",\"gameAccount\":\"acct10001\"}; ";
  const auto pushed = commands(std::string(kGuide) + kLogin + push + "wait 1.9; show; wait 0.1; show; alert 取消; show", "app",
                               Streams::Merged);
  ASSERT_EQ(pushed.exitStatus, 0) << pushed.out;
  // Between the screen at 1.9 seconds and the one at 2: said by the wait that let it in.
  const auto said = pushed.out.find(kAssistantCameUp);
  ASSERT_NE(said, std::string::npos) << pushed.out;
  EXPECT_EQ(screens(pushed.out.substr(0, said)).size(), 1u) << pushed.out;
  EXPECT_FALSE(has(pushed.out.substr(0, said), "alert: ")) << pushed.out;
  EXPECT_EQ(pushed.out.compare(said + std::string(kAssistantCameUp).size(), 8, "screen: "), 0) << pushed.out;
  EXPECT_EQ(pushed.out.find("vorn: an alert"), pushed.out.rfind("vorn: an alert")) << "said once\n" << pushed.out;

  // A later run on the home: the alert is there before the first command, which it keeps from the
  // screen.
  ASSERT_EQ(commands(std::string(kGuide) + kLogin + "show", "later").exitStatus, 0);
  const auto later = vorn("--now '2026-01-15 11:00:00' -c " + shellQuoted("tap 点卡充值; show"), "later");
  EXPECT_EQ(later.exitStatus, 1);
  EXPECT_EQ(later.out, "");
  EXPECT_EQ(later.err, std::string(kAssistantCameUp) +
                           "error: tap: an alert is on screen: alert: \"订单助手\" \"您的订单有人购买，请点击进入解除安全模式\" [确定] "
                           "[取消]\n");
}

// The marketplace vorn starts is a new program on each run, but it keeps the tokens it granted
// with the rest of its state: a run soon after another, whose app reuses the access pair the last
// one got, has its start-up requests answered, and the order assistant's alert (dated five
// minutes after the home's first start) comes at its start.
TEST_F(VornToolTest, ARunSoonAfterAnotherHasItsStartUpAnswered) {
  ASSERT_EQ(commands(std::string(kGuide) + kLogin + "show").exitStatus, 0);
  const auto before = vorn("--now '2026-01-15 10:04:50' -c show");
  ASSERT_EQ(before.exitStatus, 0) << before.err;
  EXPECT_FALSE(has(before.err, "vorn: an alert came up")) << "not yet\n" << before.err;
  const auto after = vorn("--now '2026-01-15 10:05:10' -c show", "app", "", Streams::Merged);
  ASSERT_EQ(after.exitStatus, 0) << after.out;
  EXPECT_EQ(after.out.rfind(kAssistantCameUp, 0), 0u) << after.out;
}

TEST_F(VornToolTest, ANameSeveralViewsShareIsAnErrorListingPathsAndAPathReachesEachOne) {
  const std::string orders = std::string(kGuide) + kLogin + "tap orderButton201; tap 已付款; ";
  const auto ambiguous = commands(orders + "tap 客服");
  EXPECT_EQ(ambiguous.exitStatus, 1);
  EXPECT_EQ(ambiguous.err,
            "error: tap: \"客服\" is the title of 3 views on OrderViewController; say which: Row[2,0]/客服, Row[1,0]/客服, "
            "Row[0,0]/客服\n");
  const auto byPath = commands(orders + "tap Row[1,0]/客服; wait 1; show", "path");
  ASSERT_EQ(byPath.exitStatus, 0) << byPath.err;
  EXPECT_TRUE(has(byPath.out, "screen: ChatDetailViewController")) << byPath.out;
  EXPECT_EQ(commands(orders + "tap Row[7,0]/客服", "nowhere").err,
            "error: tap: nothing named or titled \"Row[7,0]/客服\" on OrderViewController, nor below the fold\n");
}

TEST_F(VornToolTest, SegmentTapsOneSegmentByIndexOrTitle) {
  const std::string fill = std::string(kGuide) + kLogin +
                           "open \"bVorn://GoodDetail?id=YX26010004&ServiceType=2\"; wait 1; tap paymentButton; wait 1; ";
  const auto run = commands(fill + "segment qtySegment +; show; segment qtySegment 2; show; segment qtySegment -; "
                                   "segment qtySegment 0; show");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(has(shown[0], "SegmentedControl qtySegment \"- | 2 | +\"") && has(shown[0], "totalPriceLabel \"120.00\""))
      << shown[0];
  // An index is the segment at that index, though the middle segment reads "2" now.
  EXPECT_TRUE(has(shown[1], "SegmentedControl qtySegment \"- | 3 | +\"") && has(shown[1], "totalPriceLabel \"180.00\""))
      << shown[1];
  EXPECT_TRUE(has(shown[2], "SegmentedControl qtySegment \"- (disabled) | 1 | +\"")) << shown[2];

  EXPECT_EQ(commands(fill + "segment qtySegment 5", "five").err,
            "error: segment: qtySegment has no segment 5 (its segments, from 0: - | 1 | +)\n");
  EXPECT_EQ(commands(fill + "tap qtySegment", "whole").err,
            "error: tap: qtySegment is a segmented control: tap one of its segments (segment qtySegment INDEX|TITLE, or "
            "its title)\n");
}

TEST_F(VornToolTest, ALaunchFromAPushOpensWhatItNames) {
  const auto run = vorn("--push " +
                        shellQuoted(R"({"aps":{"alert":{"title":"系统公告","body":"春节期间提现顺延"}},"msgCategory":3,"msgId":"n-launch-1"})") +
                        " -c " + shellQuoted("wait 1; show"));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out.rfind("screen: MessageListViewController\nnav: \"公告消息\"", 0), 0u) << run.out;
  EXPECT_TRUE(has(run.out, "tabs: [首页] [分类] [消息]*")) << run.out;
}

TEST_F(VornToolTest, AlipayAnswersThePaymentItWasHandedOnce) {
  const std::string sheet = std::string(kGuide) + kLogin +
                            "open \"bVorn://LoKitQR?OrderId=2026121300101&ServiceType=1\"; wait 1; tap aLiPayButton; wait 1; ";
  EXPECT_EQ(commands(std::string(kGuide) + "pay alipay success", "unasked").err,
            "error: pay: Alipay was asked to pay no order (choose Alipay on the payment sheet first)\n");

  const auto cancelled = commands(sheet + "pay alipay cancel; wait 1; show", "cancel");
  ASSERT_EQ(cancelled.exitStatus, 0) << cancelled.err;
  EXPECT_FALSE(has(cancelled.out, "支付成功")) << cancelled.out;

  const auto paid = commands(sheet + "pay alipay success; wait 1; expect 支付成功; alert 确定; wait 1; show; pay alipay success");
  EXPECT_EQ(paid.exitStatus, 1);
  EXPECT_TRUE(has(paid.out, "付款完成，等待发货")) << "the marketplace took Alipay's notice: " << paid.out;
  // The paid alert is said as it came; the second answer is refused.
  EXPECT_EQ(paid.err.rfind("vorn: an alert came up (alert BUTTON answers it): \"支付成功\" ", 0), 0u) << paid.err;
  EXPECT_EQ(paid.err.substr(paid.err.find("\nerror: ") + 1),
            "error: pay: Alipay was asked to pay no order (choose Alipay on the payment sheet first)\n")
      << "it answers a payment once";
}

// A seeded order waiting for payment counts down the time the marketplace gives it, and at the
// end its detail reloads to find it closed, rather than counting the same time again.
TEST_F(VornToolTest, ASeededOrdersPayCountdownEndsWithTheOrderClosed) {
  const auto run =
      commands(std::string(kGuide) + kLogin + "tap orderButton200; select tableView 0 0; show; wait 1500; show");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 2u) << run.out;
  EXPECT_TRUE(has(shown[0], "Label orderIDLabel \"DD2601150001\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label orderDatedLabel \"剩余时间：24分")) << shown[0];
  EXPECT_TRUE(has(shown[1], "Label orderStatusTitle \"交易取消\"")) << shown[1];
  EXPECT_FALSE(has(shown[1], "剩余时间")) << shown[1];
  EXPECT_FALSE(has(shown[1], "立即支付")) << shown[1];
}

// The lines vorn says of its own ("vorn: …") in an output.
std::vector<std::string> notesIn(const std::string& output) {
  std::vector<std::string> notes;
  for (std::size_t from = 0; from < output.size();) {
    const std::size_t end = std::min(output.find('\n', from), output.size());
    if (output.compare(from, 6, "vorn: ") == 0) notes.push_back(output.substr(from, end - from));
    from = end + 1;
  }
  return notes;
}

// A link the app takes but does nothing with (its screen cannot be presented while another is, or
// its action is none) is said, rather than passed over in silence; one it acts on is not.
TEST_F(VornToolTest, OpenSaysWhenTheAppTookNoActionOnALink) {
  const std::string offer = "bVorn://GoodDetail?id=YX26010040&ServiceType=1";
  const std::string other = "bVorn://GoodDetail?id=YX26010041&ServiceType=1";
  const auto run = commands(std::string(kGuide) + "open " + offer + "; open " + other + "; back; tab 3; login; open " +
                            offer + "; back; open bVorn://Nothing; open " + offer + "; show");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(notesIn(run.err),
            (std::vector<std::string>{
                "vorn: the app took no action on " + other +
                    " (CommodityDetailViewController is shown over the tabs: close it first)",
                "vorn: the app took no action on " + offer + " (MeLoginController is shown over the tabs: close it first)",
                "vorn: the app took no action on bVorn://Nothing",
            }))
      << run.err;
  EXPECT_TRUE(has(run.out, "screen: CommodityDetailViewController")) << "the last link opened its screen: " << run.out;
}

// login while the login is presented (its screen shown, or a screen it pushed) says so and leaves
// it: one close brings the tabs back.
TEST_F(VornToolTest, LoginOverThePresentedLoginStacksNoSecondOne) {
  const auto run = commands(std::string(kGuide) +
                            "tab 3; login; login; show; back; show; login; tap registerItem; login; back; back; show");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(notesIn(run.err), (std::vector<std::string>{"vorn: the login screen is shown already",
                                                        "vorn: the login screen is presented already, below "
                                                        "SignValPhoneController"}))
      << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 3u) << run.out;
  EXPECT_TRUE(has(shown[0], "screen: MeLoginController")) << shown[0];
  for (const auto& tabs : {shown[1], shown[2]}) EXPECT_TRUE(has(tabs, "screen: MeInfoCenterController")) << tabs;
}

TEST_F(VornToolTest, TheSignInServiceAnswersTheLoginTheAppAskedFor) {
  const std::string loginScreen = std::string(kGuide) + "tab 3; login; ";
  EXPECT_EQ(commands(loginScreen + "signin qq QQ-OPEN-10001", "unasked").err,
            "error: signin: QQ was asked for no sign-in (tap the QQ button of the login screen first)\n");
  const auto run = commands(loginScreen + "tap qqLoginBtn; signin qq cancel; show; tap qqLoginBtn; "
                                          "wait 1; signin qq QQ-OPEN-10001; wait 3; show");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 2u) << run.out;
  EXPECT_TRUE(has(shown[0], "screen: MeLoginController") && has(shown[0], "warning: \"QQ授权失败\"")) << shown[0];
  EXPECT_TRUE(has(shown[1], "screen: MeInfoCenterController") && has(shown[1], "Label userNameLabel \"buyer01\""))
      << shown[1];
}

TEST_F(VornToolTest, TheTradePasswordTypedShowsAsDots) {
  const auto run = commands(std::string(kGuide) + kLogin +
                            "select tableView 1 1; wait 1; select tableView 0 0; wait 1; type inputTextFeild 135; show");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(has(run.out, "TextField inputTextFeild \"•••\" secure editing")) << run.out;
  EXPECT_FALSE(has(run.out, "\"135\"")) << run.out;
}

// Orders, messages, receiving roles with phone numbers, chat pictures and search history are
// nobody else's on a machine with several users: whatever the umask, the home folder and every
// folder of it is the owner's alone (0700) and so is every file (0600), the local marketplace's
// state included.
TEST_F(VornToolTest, TheHomeFolderAndAllItHoldsAreTheUsersAloneWhateverTheUmask) {
  shellPrefix = "umask 000; ";
  const std::string roads[] = {script("chat.vorn"), script("buy-role.vorn"), script("messages.vorn"),
                               script("category-tab.vorn")};
  for (const auto& road : roads) {
    const std::string name = std::filesystem::path(road).stem().string();
    SCOPED_TRACE(name);
    const auto run = vorn("--script " + shellQuoted(road), name);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const auto root = home() / name;
    std::vector<std::string> open;
    auto check = [&](const std::filesystem::path& path) {
      struct stat st {};
      ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
      const unsigned expected = S_ISDIR(st.st_mode) ? 0700u : 0600u;
      if ((st.st_mode & 07777) != expected)
        open.push_back(path.lexically_relative(home()).string() + " " + std::to_string(st.st_mode & 07777));
    };
    check(root);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      check(entry.path());
      files += entry.is_regular_file();
    }
    EXPECT_EQ(open, std::vector<std::string>{});
    EXPECT_GT(files, 5u);
    EXPECT_TRUE(std::filesystem::exists(root / "marketplace.sqlite"));
  }
}

// A damaged state of the local marketplace is set aside (kept) with a word of what is damaged and
// that --fresh starts over; vorn does not fail on it at every start.
TEST_F(VornToolTest, ADamagedMarketplaceStateIsSetAsideAndFreshStartsOver) {
  const auto state = home() / "app" / "marketplace.sqlite";
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"not a database", [&] { ASSERT_TRUE(platform::writeFileAtomically(state, std::string(8192, 'x'))); }},
      {"cut short", [&] { std::filesystem::resize_file(state, std::filesystem::file_size(state) / 2); }},
      {"a collection that is not JSON",
       [&] {
         platform::sql::Database db(state.string());
         ASSERT_TRUE(db.open());
         ASSERT_TRUE(db.executeUpdate("UPDATE collections SET json = '{\"orders\": [' WHERE rowid = 1"));
       }},
  };
  // One sound home, logged in, for every case to spoil a copy of.
  const auto sound = home() / "sound";
  {
    const auto first = commands(std::string(kGuide) + kLogin + "show", "sound");
    ASSERT_EQ(first.exitStatus, 0) << first.err;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy(sound, home() / "app", std::filesystem::copy_options::recursive);
    c.spoil();
    std::string damaged;
    ASSERT_TRUE(platform::readFile(state, damaged));

    const auto refused = commands("show");
    EXPECT_EQ(refused.exitStatus, 3);
    EXPECT_FALSE(has(refused.out, "screen:")) << refused.out;
    EXPECT_TRUE(has(refused.err, "the state file " + state.string() + " is damaged (")) << refused.err;
    EXPECT_TRUE(has(refused.err, "set aside as marketplace.sqlite.unreadable-")) << refused.err;
    EXPECT_TRUE(has(refused.err, "error: the local marketplace's state file " + state.string() + " is damaged")) << refused.err;
    EXPECT_TRUE(has(refused.err, "--fresh")) << refused.err;
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(state.parent_path()))
      if (entry.path().filename().string().rfind("marketplace.sqlite.unreadable-", 0) == 0) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    std::string kept;
    ASSERT_TRUE(platform::readFile(aside[0], kept));
    EXPECT_EQ(kept, damaged) << "kept as it was";

    // --fresh starts both over and keeps what was set aside; so does the next run without it.
    const auto fresh = vorn("--fresh -c " + shellQuoted(std::string(kGuide) + kLogin + "show"));
    ASSERT_EQ(fresh.exitStatus, 0) << fresh.err;
    EXPECT_TRUE(has(fresh.out, "screen: MeInfoCenterController")) << fresh.out;
    EXPECT_TRUE(std::filesystem::exists(aside[0]));
    const auto again = commands("show");
    EXPECT_EQ(again.exitStatus, 0) << again.err;
    std::filesystem::remove_all(home() / "app");
  }
}

// --- Outside text reaches the terminal escaped

// Texts from the server (an offer's title, the release notes of a new version) may hold control
// characters: NUL, BEL, ESC sequences that would clear the terminal or set its window's title, DEL
// and the C1 controls; and the bidirectional controls and line separators, with which a seller's
// title would reorder what the line shows after it. show, show --json and vorn's own lines print
// each as an escape, and nothing of them reaches the terminal as it came.
class OutsideTextTest : public VornToolTest {
 protected:
  // Changes a collection the local marketplace keeps in the home (between runs).
  void changeKept(const std::string& appHome, const std::string& name, const std::function<void(nlohmann::json&)>& change) {
    platform::sql::Database db((home() / appHome / "marketplace.sqlite").string());
    ASSERT_TRUE(db.open());
    auto rows = db.executeQuery("SELECT json FROM collections WHERE name = ?", {name});
    ASSERT_TRUE(rows && rows->next()) << name;
    auto value = nlohmann::json::parse(rows->text(0).value_or(""));
    rows->close();
    change(value);
    ASSERT_TRUE(db.executeUpdate("UPDATE collections SET json = ? WHERE name = ?",
                                 {value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), name}));
  }
  // The first character of an output that would act on the terminal (a line's end aside): a
  // control, or one that reorders the line; none when there is none.
  static std::optional<unsigned> controlIn(const std::string& output) {
    for (std::size_t i = 0; i < output.size();) {
      const char32_t c = platform::text::nextCodePoint(output, i);
      if ((c < 0x20 && c != '\n') || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
          (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return static_cast<unsigned>(c);
    }
    return std::nullopt;
  }
};

TEST_F(OutsideTextTest, ShowPrintsAnOffersTitleWithItsControlCharactersEscaped) {
  ASSERT_EQ(commands(std::string(kGuide) + "show", "titled").exitStatus, 0);
  // The right-to-left override and isolate would show the title's end first and the line after it
  // reversed; the line separator would break the line.
  const std::string title = std::string("金币") + '\0' + "响铃\a清屏\x1b[2J\x1b]0;改标题\a删\x7f" "控\xc2\x9b" "32m" +
                            "反\u202e转\u2066隔\u200f离\u2028完";
  changeKept("titled", "offers", [&](nlohmann::json& offers) {
    for (auto& offer : offers)
      if (offer.value("OfferNo", "") == "YX26010040") offer["Title"] = title;
  });
  // An expect that fails prints the screen in its error, as vorn's other lines.
  const auto run =
      commands("open \"bVorn://GoodDetail?id=YX26010040&ServiceType=1\"; show; show --json; expect 不在屏幕上", "titled");
  ASSERT_EQ(run.exitStatus, 1) << run.err;
  for (const auto* output : {&run.out, &run.err}) {
    EXPECT_FALSE(controlIn(*output)) << "a control character " << std::hex << controlIn(*output).value_or(0)
                                     << " reached the terminal: " << *output;
  }
  const std::string escaped =
      "金币\\u0000响铃\\u0007清屏\\u001b[2J\\u001b]0;改标题\\u0007删\\u007f控\\u009b32m反\\u202e转\\u2066隔\\u200f离\\u2028完";
  EXPECT_TRUE(has(screens(run.out).front(), "\"" + escaped + "\"")) << run.out;
  // show --json gives the same text, which a program reads back as the title.
  const auto from = run.out.find("\n{") + 1;
  const auto json = nlohmann::json::parse(run.out.substr(from, run.out.find('\n', from) - from), nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << run.out;
  EXPECT_TRUE(has(run.out.substr(from), escaped)) << run.out;
  const std::function<bool(const nlohmann::json&)> holdsTitle = [&](const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>() == title;
    if (!value.is_structured()) return false;
    for (const auto& inner : value)
      if (holdsTitle(inner)) return true;
    return false;
  };
  EXPECT_TRUE(holdsTitle(json)) << run.out;
  EXPECT_TRUE(has(run.err, "\"" + escaped + "\"")) << run.err;
}

TEST_F(OutsideTextTest, ReleaseNotesHoldingEscapeSequencesAreSaidEscaped) {
  ASSERT_EQ(commands(std::string(kGuide) + "show", "notes").exitStatus, 0);
  changeKept("notes", "appversion", [](nlohmann::json& version) {
    version["LatestVersion"] = 990;
    version["Info"] = "1.修复已知问题\x1b[2J\x1b[H\\n2.\x1b]0;vorn\a优化\xc2\x9b" "32m速度\u2067度速\u2069";
  });
  const auto run = commands("show", "notes");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  for (const auto* output : {&run.out, &run.err}) {
    EXPECT_FALSE(controlIn(*output)) << "a control character " << std::hex << controlIn(*output).value_or(0)
                                     << " reached the terminal";
  }
  const std::string notes =
      "\"1.修复已知问题\\u001b[2J\\u001b[H\\n2.\\u001b]0;vorn\\u0007优化\\u009b32m速度\\u2067度速\\u2069\"";
  EXPECT_TRUE(has(run.err, "vorn: an alert came up (alert BUTTON answers it): ")) << run.err;
  const auto said = run.err.find("vorn: an alert came up");
  ASSERT_NE(said, std::string::npos) << run.err;
  EXPECT_NE(run.err.substr(said, run.err.find('\n', said) - said).find(notes), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vorn::test

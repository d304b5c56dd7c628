// What `vorn` shows and where its touches go, as a newcomer relies on them: only what is on the
// screen is shown, matched and touched; a touch goes where a finger's would; each command returns
// once the app has settled; addresses of the marketplace show relative to it; every view a user
// can touch has a name from what the user sees; show --json has one rule for frames.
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

class VornScreenTest : public AppTest {
 protected:
  // Runs vorn -c LINE with the home folder of that name and the local marketplace, its clock at
  // kStart, in the scripts' folder, so that the line may include their parts.
  VornRun commands(const std::string& line, const std::string& appHome = "app") {
    return runInFolder(std::string(VORN_SCRIPTS) + "/scripts",
                       std::string(VORN_BINARY) + " --home " + shellQuoted((home() / appHome).string()) + " --now " +
                           shellQuoted(kStart) + " -c " + shellQuoted(line),
                       home());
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

// The version alert at start-up with release notes longer than the screen, as a person meets it
// with vorn: its title and buttons stay on the screen, its notes scroll, and the upgrade works.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Json.h"
#include "platform/render/Picture.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AppMethods.h"
#include "RunningAppTest.h"

namespace vorn::test {
namespace {

std::vector<std::string> releaseNotes(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(std::to_string(i) + ".优化了商品详情页的图片加载速度并修复了若干已知问题");
  return lines;
}

// Whether the row of pixels across the middle 200 points of the screen is all dimmed by the 0.4
// black under an alert (nothing brighter than 60 % white): none of the alert's light box lies there.
bool dimmedAcross(const ui::Picture& picture, int y) {
  for (int x = picture.width() / 2 - 100; x < picture.width() / 2 + 100; ++x) {
    const std::uint32_t v = picture.pixel(x, y);
    if (((v >> 16) & 0xFF) > 160 || ((v >> 8) & 0xFF) > 160 || (v & 0xFF) > 160) return false;
  }
  return true;
}

class LongAlertsTest : public RunningAppTest {
 protected:
  // The alert on top, as show --json gives it.
  platform::Json alertShown() {
    auto json = platform::parseJson(run("show --json"));
    EXPECT_TRUE(json.has_value());
    return json ? (*json)["alert"] : platform::Json();
  }
};

TEST_F(LongAlertsTest, LongReleaseNotesScrollBetweenTheTitleAndTheButtonsAndUpgradeStillWorks) {
  struct Case {
    int width;
    int lines;
  };
  for (const Case c : {Case{320, 20}, Case{375, 20}, Case{414, 30}}) {
    SCOPED_TRACE(std::to_string(c.width) + " points, " + std::to_string(c.lines) + " lines of notes");
    marketplace->withState([&](sim::MarketplaceState& state) {
      sim::app::setLatestVersion(state, 330);
      sim::app::setReleaseNotes(state, releaseNotes(c.lines));
    });
    err.str("");  // what vorn says of this launch only
    launch(c.width);
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
    ASSERT_TRUE(alert);
    std::string message;
    for (const auto& line : releaseNotes(c.lines)) message += (message.empty() ? "" : "\n") + line;
    EXPECT_EQ(alert->message(), message) << "each \\n of the notes is a line break";

    // Drawn: the dimmed screen shows above the box and below it; the title and both buttons lie on
    // the screen, where a finger reaches them.
    const auto picture = ui::ScreenPainter::paintScreen({1, false});
    EXPECT_TRUE(dimmedAcross(picture, 12));
    EXPECT_TRUE(dimmedAcross(picture, picture.height() - 4));
    const auto layout = ui::AlertLayout::of(*alert);
    EXPECT_GE(layout.title.rect.minY(), 20);
    EXPECT_TRUE(layout.showsWhole(layout.title.rect, true));
    for (const char* title : {"取消", "升级"}) {
      const auto* button = layout.button(alert->buttonIndexTitled(title));
      ASSERT_NE(button, nullptr) << title;
      EXPECT_TRUE(layout.showsWhole(button->rect, false)) << title << " at " << ui::toString(button->rect);
      EXPECT_EQ(layout.buttonAt(button->rect.center()), button->index) << title;
    }

    // show says that the notes scroll and where they stand; swiping brings their last line.
    const auto first = run("show");
    EXPECT_NE(first.find("[取消] [升级] (scrolls: message lines 1-"), std::string::npos) << first;
    EXPECT_NE(err.str().find("vorn: an alert came up (alert BUTTON answers it, swipe alert up scrolls it): "),
              std::string::npos)
        << err.str();
    auto shown = alertShown();
    ASSERT_TRUE(shown.contains("scroll")) << shown.dump();
    EXPECT_EQ(shown["scroll"]["first"], 1);
    EXPECT_EQ(shown["scroll"]["count"], 2 * c.lines) << "each note takes two lines";
    EXPECT_LT(shown["scroll"]["last"], 2 * c.lines);
    int swipes = 0;
    for (; swipes < 20 && shown["scroll"]["last"] != 2 * c.lines; ++swipes) {
      run("swipe alert up");
      shown = alertShown();
    }
    EXPECT_EQ(shown["scroll"]["last"], 2 * c.lines);
    EXPECT_GT(swipes, 0);
    EXPECT_NE(run("show").find(" of " + std::to_string(2 * c.lines) + ")"), std::string::npos);
    run("swipe alert down 100000");
    EXPECT_EQ(alertShown()["scroll"]["first"], 1);

    run("alert 升级");
    EXPECT_EQ(ui::AlertStack::top(), nullptr);
    const auto& opened = platform::Application::shared()->openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "itms-apps://apps.vorn.test/cn/app/vorn-buyer/id1040000001");
    quit();
  }
}

TEST_F(LongAlertsTest, ShortNotesShowAsBeforeAndNotesLeftOutGiveAnEmptyMessage) {
  marketplace->withState([](sim::MarketplaceState& state) { sim::app::setLatestVersion(state, 330); });
  launch();
  const auto first = run("show");
  EXPECT_NE(first.find("alert: \"发现最新版本:3.3.0\" \"1.修复已知问题\\n2.优化启动速度\" [取消] [升级]\n"), std::string::npos);
  EXPECT_NE(err.str().find("vorn: an alert came up (alert BUTTON answers it): "), std::string::npos) << err.str();
  EXPECT_FALSE(alertShown().contains("scroll"));
  EXPECT_FALSE(interpreter->runLine("swipe alert up"));
  EXPECT_NE(err.str().find("shows all it holds"), std::string::npos) << err.str();
  quit();

  marketplace->withState([](sim::MarketplaceState& state) { sim::app::clearReleaseNotes(state); });
  launch();
  EXPECT_NE(run("show").find("alert: \"发现最新版本:3.3.0\" \"\" [取消] [升级]\n"), std::string::npos);
}

}  // namespace
}  // namespace vorn::test

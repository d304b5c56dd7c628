// What lies at the foot of a screen lies where a user sees it, at each phone width, by the frames
// `vorn show --json` gives: a choice panel and its wheel's chosen row between the bars (above the
// tab bar where the screen keeps it, and on the screen), a list's last row swiped fully into view,
// and nothing of a screen hidden under its own list.
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShownFrames.h"
#include "platform/drive/Driver.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace vorn::test {
namespace {

using nlohmann::json;

class ScreenFootTest : public ScreenFramesTest {
 protected:
  static bool liesWithin(const json& view, const BarsArea& area) {
    const auto frame = shownFrame(view);
    return frame.y >= area.top && frame.maxY() <= area.foot;
  }
  static std::string where(const json& view, const BarsArea& area) {
    const auto frame = shownFrame(view);
    return view["id"].dump() + " lies at " + std::to_string(frame.y) + "–" + std::to_string(frame.maxY()) +
           ", the bars leave " + std::to_string(area.top) + "–" + std::to_string(area.foot);
  }

  // Checks the open panel `panelId` of the screen shown: it lies between the bars, its buttons
  // and its wheel's chosen row with it (the row at the wheel's middle, `rowHeight` high). The
  // chosen row's title, as the wheel shows it.
  std::string checkPanel(const json& screen, const std::string& panelId, double rowHeight) {
    const BarsArea area = barsArea();
    const auto* panel = shownView(screen["views"], panelId);
    if (!panel) {
      ADD_FAILURE() << panelId << " is not shown\n" << screen.dump(1);
      return {};
    }
    EXPECT_TRUE(liesWithin(*panel, area)) << where(*panel, area);
    for (const auto& part : (*panel)["children"]) EXPECT_TRUE(liesWithin(part, area)) << where(part, area);
    const auto* wheel = shownKind((*panel)["children"], "Picker");
    if (!wheel) {
      ADD_FAILURE() << panelId << " has no wheel\n" << panel->dump(1);
      return {};
    }
    const double middle = shownFrame(*wheel).midY();
    EXPECT_GE(middle - rowHeight / 2, area.top) << "the chosen row of " << where(*wheel, area);
    EXPECT_LE(middle + rowHeight / 2, area.foot) << "the chosen row of " << where(*wheel, area);
    // "[\"TITLE\" ROW/ROWS]"
    const std::string details = (*wheel)["details"].empty() ? std::string() : (*wheel)["details"][0].get<std::string>();
    const auto open = details.find('"');
    const auto close = details.rfind('"');
    return open == std::string::npos || close <= open ? std::string() : details.substr(open + 1, close - open - 1);
  }

};

// The recharge pages keep the tab bar; each panel opens at the foot of what the page shows, its
// second row is turned to in sight and confirmed, and the page shows what was confirmed.
TEST_F(ScreenFootTest, TheRechargePanelsOpenAboveTheTabBarWithTheirChosenRowInSight) {
  struct Panel {
    const char* what;
    const char* open;   // from the home tab, logged in
    const char* panel;  // the id show --json gives it
    const char* label;  // what shows the confirmed row
    const char* unit;   // what the label adds to the row's title
  };
  const Panel panels[] = {
      {"mobile data's range", "tap 话费充值; tap flowRechargeButton; select flowTableView 1 0", "rangePickerView",
       "rangeLabel", ""},
      {"mobile data's size",
       "tap 话费充值; tap flowRechargeButton; select flowTableView 1 0; tap successBtn; select flowTableView 1 1",
       "flowPickerView", "flowLabel", ""},
      {"the point-card face", "tap 点卡充值; categories; select tableView 3 0; select tableView 1 0", "pickerView#2",
       "rechageNum", ""},
      {"the card-secret quantity",
       "tap 点卡充值; select tableView 0 0; select tableView 2 0; select tableView 1 0; select pickerView 0 1; "
       "tap successBtn; select tableView 1 1; alert 自动卡密; tap rechageBtn; select tableView 1 0",
       "pickerView#2", "goodsNumberInfo", "件"},
      {"the QQ service type", "tap QQ充值; select tableView 1 0", "pickerView#2", "serverTypeInfo", ""},
  };
  bool loggedIn = false;
  for (const int width : kPhoneWidths) {
    for (const auto& panel : panels) {
      SCOPED_TRACE(std::string(panel.what) + " at " + std::to_string(width));
      startAt(width);
      if (!loggedIn) logIn();
      loggedIn = true;
      const json opened = shownJson(panel.open);
      ASSERT_TRUE(opened["tabs"].is_object()) << "the page keeps the tab bar";
      checkPanel(opened, panel.panel, 45);
      const std::string chosen = checkPanel(shownJson("select pickerView 0 1"), panel.panel, 45);
      ASSERT_FALSE(chosen.empty());
      const json confirmed = shownJson("tap successBtn");
      EXPECT_FALSE(shownView(confirmed["views"], panel.panel)) << "the panel closes";
      EXPECT_EQ(shownText(confirmed, panel.label), chosen + panel.unit);
    }
  }
}

// The question choosers of registration and of a held-back login: the form reaches under a
// see-through navigation bar with its list inset, and the chooser, a wheel under its bar of
// buttons, opens at the foot of the screen, over the form and not mixed with it.
TEST_F(ScreenFootTest, TheQuestionChoosersOpenOnTheScreenOverTheirForm) {
  struct Chooser {
    const char* what;
    const char* open;  // from the home tab, logged out
    const char* wheel;
    const char* choose;
    const char* formButton;  // the form's button the chooser must not be drawn over
    double rowHeight;
  };
  const Chooser choosers[] = {
      {"registration", "tab 3; tap loginButton; tap registerItem; type signPhoneNum 13912345678; tap getValNumBtn; "
                       "sms signPhoneValNum 13912345678; tap valPhoneNumBtn; select tableView 1 0",
       "questionPickView", "QaSelectButton", "finishBtn", 60},
      {"the security question", "tab 3; tap loginButton; type userName nophone04; type userPwd Nophone#2026; "
                                "tap loginButton; type phoneTextFeild 13312345678; tap nextBtn; select tableView 0 0",
       "QaPickView", "QaSelectButton", "nextBtn", 38},
  };
  for (const int width : kPhoneWidths) {
    for (const auto& chooser : choosers) {
      SCOPED_TRACE(std::string(chooser.what) + " at " + std::to_string(width));
      startAt(width);
      const json screen = shownJson(chooser.open);
      ASSERT_TRUE(screen["tabs"].is_null()) << "the form is shown without the tab bar";
      const BarsArea area = barsArea();
      const auto* wheel = shownView(screen["views"], chooser.wheel);
      const auto* bar = shownView(screen["views"], "toolBar");
      const auto* formButton = shownView(screen["views"], chooser.formButton);
      ASSERT_TRUE(wheel && bar && formButton) << screen.dump(1);
      EXPECT_TRUE(liesWithin(*wheel, area)) << where(*wheel, area);
      EXPECT_TRUE(liesWithin(*bar, area)) << where(*bar, area);
      EXPECT_EQ(shownFrame(*bar).maxY(), shownFrame(*wheel).y) << "the bar lies on the wheel";
      const double middle = shownFrame(*wheel).midY();
      EXPECT_LE(middle + chooser.rowHeight / 2, area.foot) << "the chosen row of " << where(*wheel, area);
      EXPECT_TRUE(shownFrame(*bar).maxY() <= shownFrame(*formButton).y || shownFrame(*bar).y >= shownFrame(*formButton).maxY())
          << "the chooser's buttons are drawn over " << where(*formButton, area) << "; " << where(*bar, area);

      // Whatever it lies over, the chooser covers: the bar and the wheel are drawn opaque.
      for (const char* part : {"toolBar", chooser.wheel}) {
        auto view = ui::Driver::findOnScreen(part);
        ASSERT_TRUE(view) << part;
        const ui::Picture alone = ui::ScreenPainter::paintView(*view, 1);
        int clear = 0;
        for (int y = 0; y < alone.height(); ++y)
          for (int x = 0; x < alone.width(); ++x) clear += (alone.pixel(x, y) >> 24) != 0xFF ? 1 : 0;
        EXPECT_EQ(clear, 0) << part << " lets what lies beneath it show through";
      }
      // The question chosen there is the form's.
      run("select " + std::string(chooser.wheel) + " 0 1; tap " + chooser.choose);
      EXPECT_EQ(shownText(shownJson(""), "questionLabel"), "您母亲的名字是？");
    }
  }
}

// The sign-in screen keeps the tab bar: its list ends above it, and swiped as far as it goes it
// shows its last activity and its footer whole.
TEST_F(ScreenFootTest, TheSignInListEndsAboveTheTabBarAndItsLastRowsSwipeIntoView) {
  bool loggedIn = false;
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAt(width);
    if (!loggedIn) logIn();
    loggedIn = true;
    const json opened = shownJson("tap 签到");
    ASSERT_EQ(opened["screen"], "SignViewController");
    ASSERT_TRUE(opened["tabs"].is_object());
    const BarsArea area = barsArea();
    const auto* list = shownView(opened["views"], "tableView");
    ASSERT_TRUE(list) << opened.dump(1);
    EXPECT_LE(shownFrame(*list).maxY(), area.foot) << where(*list, area);

    const json swiped = shownJson("swipe tableView up 2000");
    for (const char* id : {"Row[0,0]", "Row[0,1]", "footerLabel"}) {
      const auto* shown = shownView(swiped["views"], id);
      if (!shown) {
        ADD_FAILURE() << id << " is not shown\n" << swiped.dump(1);
        continue;
      }
      EXPECT_TRUE(liesWithin(*shown, area)) << where(*shown, area);
    }
    EXPECT_EQ(shownText(swiped, "Row[0,0]/titleLabel"), "每日签到活动");
  }
}

// The A-Z list picker covers its view with its list: nothing of the screen lies hidden under it,
// in the grouped form (games) and the plain one (a form's areas).
TEST_F(ScreenFootTest, NothingLiesUnderTheListPickersList) {
  struct Road {
    const char* what;
    const char* open;
  };
  const Road roads[] = {
      {"the games", "tap 点卡充值; categories; select tableView 3 0; select tableView 0 0"},
      {"a form's areas", "tap 点卡快充; select tableView 1 0"},
  };
  bool loggedIn = false;
  for (const int width : kPhoneWidths) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(road.what) + " at " + std::to_string(width));
      startAt(width);
      if (!loggedIn) logIn();
      loggedIn = true;
      const json screen = shownJson(road.open);
      ASSERT_EQ(screen["screen"], "PointFilterGameInfoController") << screen.dump(1);
      const BarsArea area = barsArea();
      ASSERT_EQ(screen["views"].size(), 1u);
      const auto& root = screen["views"][0];
      const auto* list = shownView(root["children"], "tableView");
      ASSERT_TRUE(list) << screen.dump(1);
      EXPECT_TRUE(liesWithin(*list, area)) << where(*list, area);
      for (const auto& view : root["children"]) {
        if (&view == list) break;
        EXPECT_TRUE(shownFrame(view).maxY() <= shownFrame(*list).y || shownFrame(view).y >= shownFrame(*list).maxY())
            << view["id"].dump() << " lies under the list: " << where(view, area);
      }
    }
  }
}

}  // namespace
}  // namespace vorn::test

// The screens' check fails where a screen offers no way out: a planted screen without the control
// its road names, with one disabled, out of reach or that leads nowhere, is named, by the screen and
// the way out; one whose control leaves it (a pushed screen's back item, a presented screen's 取消,
// a sheet's button, a panel's close, another tab) draws no complaint.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlantedScreenTest.h"
#include "ScreenFitRules.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace vorn::test {
namespace {

// Plants a screen, gives it something to leave (a presented controller, a pushed one, an action
// sheet or a panel) and asks `misfitsOfWayOut` whether a named road leads out of it. That call
// looks at what is shown, takes the control through the driver, runs the `settle` handed to it and
// looks again, so a case can fail before the touch or after it. The table in the test pairs each
// plant with a road and the verdict expected. The fixture carries the state between them: the
// screen in its tabs and the controller presented over it.
class ScreenFitWayOutTest : public PlantedScreenTest {
 public:
  // A white screen presented over the tabs, holding a picture as large as it and, unless the
  // frame is empty, a button 取消 there that runs `tapped`.
  std::shared_ptr<ui::ViewController> presented(const ui::Rect& cancel, std::function<void(ui::ViewController&)> tapped) {
    auto shown = std::make_shared<ui::ViewController>();
    shown->view()->setBackgroundColor(ui::Color::whiteColor());
    auto picture = std::make_shared<ui::ImageView>(ui::Image::imageWithColor(ui::Color::rgb255(255, 102, 0), {320, 400}));
    picture->setFrame({0, 80, 320, 400});
    shown->view()->addSubview(picture);
    if (!cancel.isEmpty()) {
      auto button = ui::Button::outlet(cancel);
      button->setName("cancelButton");
      button->setTitle("取消");
      // The controller owns its view, the view this button and the button its action, so a strong
      // pointer in the action would close a ring and the controller would never be freed.
      std::weak_ptr<ui::ViewController> weak = shown;
      button->addTarget(
          [weak, tapped](ui::Control&) {
            if (auto self = weak.lock(); self && tapped) tapped(*self);
          },
          ui::ControlEvent::TouchUpInside);
      shown->view()->addSubview(button);
    }
    window->rootViewController()->presentViewController(shown, false);
    runPending();
    return shown;
  }
  // Turns the run loop, the animations of a dismissal run out.
  void settle() {
    // The first turn runs what the tap left pending, the clock then moves past the dismissal's
    // animation, and the second turn runs what its end queued. Looked at sooner, a screen on its
    // way out could still count as the one shown.
    runPending();
    clock().advance(1);
    runPending();
  }
  std::shared_ptr<ui::ViewController> shown;
};

void dismiss(ui::ViewController& screen) { screen.dismissViewControllerAnimated(true); }

TEST_F(ScreenFitWayOutTest, AScreenWithoutTheWayOutItsRoadNamesIsFoundAndNamed) {
  struct Case {
    const char* what;
    std::function<void(ScreenFitWayOutTest&)> plant;
    const char* wayOut;
    bool fails;
  };
  const Case cases[] = {
      {"a screen presented over the tabs that holds only its picture",
       [](ScreenFitWayOutTest& t) { t.shown = t.presented({}, nullptr); }, "tap 取消", true},
      {"a presented screen whose 取消 dismisses it",
       [](ScreenFitWayOutTest& t) { t.shown = t.presented({10, 20, 60, 44}, dismiss); }, "tap 取消", false},
      {"the same, left by the button's name", [](ScreenFitWayOutTest& t) { t.shown = t.presented({10, 20, 60, 44}, dismiss); },
       "tap cancelButton", false},
      {"a presented screen whose 取消 is disabled",
       [](ScreenFitWayOutTest& t) {
         t.shown = t.presented({10, 20, 60, 44}, dismiss);
         // `find` gives a plain view while enabling belongs to controls, hence the cast. The check
         // refuses a disabled control before touching it, so `dismiss` does not run here.
         std::static_pointer_cast<ui::Control>(t.shown->view()->find("cancelButton"))->setEnabled(false);
       },
       "tap 取消", true},
      {"a presented screen whose 取消 lies below the screen's foot",
       [](ScreenFitWayOutTest& t) { t.shown = t.presented({10, 600, 60, 44}, dismiss); }, "tap 取消", true},
      {"a presented screen whose 取消 does nothing",
       [](ScreenFitWayOutTest& t) { t.shown = t.presented({10, 20, 60, 44}, [](ui::ViewController&) {}); }, "tap 取消", true},
      {"a presented screen, its road naming a back item it has not",
       [](ScreenFitWayOutTest& t) { t.shown = t.presented({10, 20, 60, 44}, dismiss); }, "back", true},
      {"a screen pushed on the stack, left by its back item",
       [](ScreenFitWayOutTest& t) {
         t.screen->navigationController()->pushViewController(std::make_shared<ui::ViewController>(), false);
         t.settle();
       },
       "back", false},
      {"a tab's first screen, left by the other tab", [](ScreenFitWayOutTest&) {}, "tab 我的", false},
      {"a tab's first screen, its road naming its own tab", [](ScreenFitWayOutTest&) {}, "tab 首页", true},
      {"a screen pushed on a tab's stack, its road naming another tab",
       [](ScreenFitWayOutTest& t) {
         // With this push the tab's stack holds two controllers, and `tabOffered` accepts a tab as
         // the way out only from a stack of one.
         t.screen->navigationController()->pushViewController(std::make_shared<ui::ViewController>(), false);
         t.settle();
       },
       "tab 我的", true},
      {"an action sheet, left by its 取消",
       [](ScreenFitWayOutTest& t) {
         ui::ActionSheet::make("请选择", nullptr, "取消", "", {"相机", "照片库"})->showInView(t.screen->view());
       },
       "alert 取消", false},
      {"an action sheet, its road naming a button it has not",
       [](ScreenFitWayOutTest& t) {
         ui::ActionSheet::make("请选择", nullptr, "取消", "", {"相机", "照片库"})->showInView(t.screen->view());
       },
       "alert 关闭", true},
      {"an action sheet over a pushed screen, its road naming the back item under it",
       [](ScreenFitWayOutTest& t) {
         // The back item exists under the sheet, yet the road must fail: while an alert or sheet
         // is on top, any verb but `alert` is refused before the bar is looked at.
         t.screen->navigationController()->pushViewController(std::make_shared<ui::ViewController>(), false);
         t.settle();
         ui::ActionSheet::make("请选择", nullptr, "取消", "", {"相机", "照片库"})->showInView(t.screen->view());
       },
       "back", true},
      {"a panel over the screen, put away by its 关闭",
       [](ScreenFitWayOutTest& t) {
         // The panel is a subview of the screen's own view, so the controller is the same before
         // and after the tap. Leaving is judged by the tapped button instead: hiding the panel
         // hides the button in it, which no longer lies on the screen.
         auto panel = std::make_shared<ui::View>(ui::Rect{0, 200, 320, 255});
         panel->setBackgroundColor(ui::Color::rgb255(239, 239, 244));
         auto close = ui::Button::outlet(ui::Rect{250, 5, 60, 44});
         close->setTitle("关闭");
         std::weak_ptr<ui::View> weak = panel;
         close->addTarget(
             [weak](ui::Control&) {
               if (auto p = weak.lock()) p->setHidden(true);
             },
             ui::ControlEvent::TouchUpInside);
         panel->addSubview(close);
         t.screen->view()->addSubview(panel);
       },
       "tap 关闭", false},
      {"a way out the check does not know", [](ScreenFitWayOutTest&) {}, "swipe 返回", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screenInTabs();
    c.plant(*this);
    runPending();
    std::string found;
    const auto misfits = misfitsOfWayOut(c.wayOut, [this] { settle(); });
    // A failure for another reason must not pass as the expected one, so each misfit has to carry
    // the way-out rule and quote the road, for instance "tap 取消".
    for (const auto& misfit : misfits) {
      found += describe(misfit) + "\n";
      EXPECT_EQ(misfit.rule, 'h') << describe(misfit);
      EXPECT_NE(misfit.what.find(c.wayOut), std::string::npos) << "the way out is not named: " << describe(misfit);
    }
    EXPECT_EQ(!misfits.empty(), c.fails) << found;
    // Drops the fixture's hold on the presented controller, so that it does not outlive its case
    // and reach into the next plant.
    shown.reset();
  }
}

}  // namespace
}  // namespace vorn::test

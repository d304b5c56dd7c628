#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Forward.h"

namespace vorn::screenbase {

// What BaseViewController and BaseTableViewController share, step by step. Main run loop only.

// The 0.5-point line along the bottom of the navigation bar, screen wide, 215,217,215.
std::shared_ptr<ui::Label> makeNavigationBarline(ui::ViewController& screen);

// viewDidLoad: the empty back item for screens pushed above; on the only screen of a navigation
// controller outside the tab bar (a modally shown flow), the "Button_CloseBold" item.
void setUpBarItems(ui::ViewController& screen, std::function<void()> close);

// The look by the depth of the navigation stack: orange on its first screen, light with the
// line on the screens above.
void styleBarByDepth(ui::ViewController& screen, const std::shared_ptr<ui::Label>& line);
// The light look with the line.
void stylePushed(ui::ViewController& screen, const std::shared_ptr<ui::Label>& line);
// A modally shown screen that must look pushed: the light look, and a "backImage" arrow that
// closes it.
void styleCustomPush(ui::ViewController& screen, const std::shared_ptr<ui::Label>& line, std::function<void()> close);

// The analytics page and the coordinator's current screen, on appearing and disappearing.
void beginPage(ui::ViewController& screen);
void endPage(ui::ViewController& screen);
void becomeCurrent(ui::ViewController& screen);
// viewWillDisappear of a screen that leaves (popped, or dismissed with its flow): the shared
// activity overlay goes with it, since what it waited for was cancelled with it. A text the
// overlay shows (a success, an error) stays for its time.
void endActivityOfLeavingScreen(ui::ViewController& screen);

// Observes "Notification_Net_LoginIn" (0) and "Notification_Net_LoginOut" (1) for `owner`,
// once; `respond` gets the status.
void observeLoginStatus(const void* owner, std::function<void(unsigned status)> respond);
void stopObservingLoginStatus(const void* owner);

}  // namespace vorn::screenbase

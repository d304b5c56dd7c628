#pragma once

#include <memory>
#include <string>

#include "foundation/widgets/WidgetNibs.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vorn {

// The bottom choice panels of the recharge pages. Main run loop only.

// Where a panel's top sits when the page is not scrolled: 256 points, the navigation bar (44) and
// the status bar (20) above the screen's end.
inline double bottomPanelTop() { return ui::Screen::mainScreen().bounds().height() - 256 - 44 - 20; }

// The last view of the nib, as a hidden panel at the foot of the screen, screen wide and 320
// points high; none when the nib holds no such panel.
template <class Panel>
std::shared_ptr<Panel> loadBottomPanel(const std::string& nib, const std::string& name) {
  if (!ui::Nib::hasNib(nib)) registerWidgetNibs();
  auto views = ui::Nib::loadNibNamed(nib, nullptr);
  auto panel = views.empty() ? nullptr : std::dynamic_pointer_cast<Panel>(views.back());
  if (!panel) return nullptr;
  panel->setName(name);
  panel->setFrame(ui::Rect(0, bottomPanelTop(), ui::screenWidth(), 320));
  panel->setHidden(true);
  return panel;
}

}  // namespace vorn

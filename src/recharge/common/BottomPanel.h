#pragma once

#include <memory>
#include <string>

#include "foundation/kit/FootPanel.h"
#include "foundation/widgets/WidgetNibs.h"
#include "platform/ui/Nib.h"
#include "platform/ui/View.h"

namespace vorn {

// The bottom choice panels of the recharge pages. Main run loop only.

constexpr double kBottomPanelHeight = 320;

// Puts the panel at the foot of what shows of the view it lies in: above the tab bar when the
// page keeps it, and in a list at the foot of the part scrolled into view. A page places its
// panel each time it shows it: its view takes its place between the bars only after it was
// loaded, and a list may have scrolled since.
inline void placeBottomPanel(ui::View& panel) {
  if (auto container = panel.superview()) panel.setFrame(footPanelFrame(*container, kBottomPanelHeight));
}

// The last view of the nib, as a hidden panel 320 points high at the foot of `container`, to
// which it is added; none when the nib holds no such panel.
template <class Panel>
std::shared_ptr<Panel> loadBottomPanel(const std::string& nib, const std::string& name, ui::View& container) {
  if (!ui::Nib::hasNib(nib)) registerWidgetNibs();
  auto views = ui::Nib::loadNibNamed(nib, nullptr);
  auto panel = views.empty() ? nullptr : std::dynamic_pointer_cast<Panel>(views.back());
  if (!panel) return nullptr;
  panel->setName(name);
  panel->setHidden(true);
  container.addSubview(panel);
  placeBottomPanel(*panel);
  return panel;
}

}  // namespace vorn

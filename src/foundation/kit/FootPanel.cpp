#include "foundation/kit/FootPanel.h"

#include <algorithm>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace vorn {

ui::Rect footPanelFrame(const ui::View& container, double height) {
  const ui::Rect shown = container.bounds();
  double top = shown.minY();
  double foot = shown.maxY();
  // A list's bounds start at its content offset; the bars it reaches under cover its edges.
  if (const auto* list = dynamic_cast<const ui::ScrollView*>(&container)) {
    top += list->barInsets().top;
    foot -= list->barInsets().bottom;
  }
  return ui::Rect(shown.minX(), std::max(top, foot - height), shown.width(), height);
}

}  // namespace vorn

#include "foundation/kit/FootPanel.h"

#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

class FootPanelTest : public AppTest {};

// A panel lies at the foot of what shows of its view, whatever the screen's height: a view that
// ends above a tab bar, a list scrolled down, a list reaching under see-through bars and inset by
// them, a view lower than the panel.
TEST_F(FootPanelTest, APanelLiesAtTheFootOfWhatShowsOfItsView) {
  struct Case {
    const char* what;
    bool list;
    double height;        // the view's
    double offset;        // the list's content offset
    ui::EdgeInsets bars;  // what bars cover of the list
    double top;           // where the 320-point panel's top lies, in the view's coordinates
  };
  const Case cases[] = {
      {"a page between opaque bars, above the tab bar", false, 411, 0, {}, 91},
      {"a list at rest", true, 455, 0, {}, 135},
      {"a list scrolled 100 points down", true, 455, 100, {}, 235},
      {"a list under a see-through bar, at rest", true, 519, -64, {64, 0, 0, 0}, 135},
      {"a list under see-through bars on both edges", true, 568, -64, {64, 0, 49, 0}, 135},
      {"a view lower than the panel", false, 300, 0, {}, 0},
      {"a list lower than the panel", true, 300, -64, {64, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<ui::View> view;
    if (c.list) {
      auto list = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, c.height});
      list->setContentSize({320, 2000});
      list->setBarInsets(c.bars);
      list->setContentOffset({0, c.offset});
      view = list;
    } else {
      view = std::make_shared<ui::View>(ui::Rect{0, 0, 320, c.height});
    }
    const ui::Rect frame = footPanelFrame(*view, 320);
    EXPECT_EQ(frame.minY(), c.top);
    EXPECT_EQ(frame.height(), 320);
    EXPECT_EQ(frame.minX(), 0);
    EXPECT_EQ(frame.width(), 320);
  }
}

}  // namespace
}  // namespace vorn::test

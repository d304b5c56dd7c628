#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

class ScrollTitleViewDelegate {
 public:
  virtual ~ScrollTitleViewDelegate() = default;
  // A title was pressed (0-based); the owner scrolls its pages to it.
  virtual void scrollTitleViewDidSeletedIndex(long long index) = 0;
};

// A bar of equal-width title buttons (tags from 101) with an orange underline under the chosen
// one, over a horizontally paged content that its owner scrolls. No title is chosen until
// setType or a press. Main run loop only.
class ScrollTitleView : public ui::View {
 public:
  static constexpr long kFirstTag = 101;

  explicit ScrollTitleView(const ui::Rect& frame = {});

  std::weak_ptr<ScrollTitleViewDelegate> delegate;
  // the underline
  std::shared_ptr<ui::Label> lineLabel;
  // the chosen title
  std::weak_ptr<ui::Button> seletedBtn;

  // Builds the bar: one title a button, each a screen width / count wide, the underline under
  // the first place and a hairline along the bottom.
  void configUIWithModuleArray(const std::vector<std::string>& moduleArray);
  // Chooses the title at `index` and puts the underline under it at once, telling nobody.
  void setType(long long index);
  // A press: tells the delegate, slides the underline over 0.2 seconds, chooses the title.
  void buttonClick(ui::Button& button);

  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override {}

 private:
  void choose(ui::Button& button);
};

}  // namespace vorn

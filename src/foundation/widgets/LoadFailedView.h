#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

class LoadFailedViewDelegate {
 public:
  virtual ~LoadFailedViewDelegate() = default;
  // A touch began on the placeholder: the screen loads again.
  virtual void touchViewLoadDataAgain() = 0;
};

// The cover a screen lays over itself while it loads and after a load failed. Made from the nib
// "LoadFailedView" (its picture and the `statusTitle` label); the screen hides the content with
// setSubViewHidden(true) until a load fails, then shows it with the failure text. Any touch on
// the cover asks the delegate to load again. Main run loop only.
class LoadFailedView : public ui::View {
 public:
  explicit LoadFailedView(const ui::Rect& frame = {});

  std::weak_ptr<LoadFailedViewDelegate> delegate;
  // The nib's label; the screen writes the failure text into it.
  std::weak_ptr<ui::Label> statusTitle;
  bool subViewHidden = false;

  // Hides or shows every subview at once; the cover itself stays.
  void setSubViewHidden(bool hidden);

  // Not passed on: the cover swallows the touch.
  void touchesBegan(const std::vector<ui::Touch>& touches) override;
  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override {}
};

}  // namespace vorn

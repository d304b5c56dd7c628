#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace vorn {

// The view both drop-down filter panels are (the goods list's CommoditySiftView and the search
// result list's SearchOrderView): it sets itself up once it is owned, or when awoken from a nib,
// as a clear view over a dimmed cover whose tap closes the open page, with the panel's pages
// above the cover. Main run loop only.
class SiftPanelView : public ui::View {
 public:
  explicit SiftPanelView(const ui::Rect& frame = {}) : ui::View(frame) {}

  // While a page drops down or the panel fades out.
  bool isAnimating = false;

  void awakeFromNib() override;
  void didMoveToSuperview() override;

  // The dimmed cover under the pages.
  std::shared_ptr<ui::View> coverView() const { return cover_; }

 protected:
  // Sets the panel up, the first time it is called once the panel is owned (its pages link back
  // to it as their host).
  void setUpOnce();
  // How opaque the cover is.
  virtual double coverAlpha() const = 0;
  // The cover was tapped.
  virtual void coverTapped() = 0;
  // Loads the pages and lays them over the cover.
  virtual void addPages() = 0;

 private:
  bool setUp_ = false;
  std::shared_ptr<ui::View> cover_;
};

}  // namespace vorn

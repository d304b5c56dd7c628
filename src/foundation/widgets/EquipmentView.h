#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/ScrollView.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

class TotalPriceView;

// The full-screen picture browser: a black overlay that pages through pictures, one a page,
// with a "n of count" bubble at the top and, when the opener gives a price, a price bar whose
// button leads on to the order. The opener adds it to the key window; it closes itself by a
// tap on an unzoomed picture or through the price bar's button, then leaves the window.
// Main run loop only.
class EquipmentView : public ui::View, public ui::ScrollViewDelegate {
 public:
  static constexpr double kPriceBarHeight = 48;
  static constexpr const char* kFirstShowKey = "EquipmentViewFirstShow";

  // initWithPathArray:andPrice:currentImageIndex: the browser over the whole screen, fully
  // built, showing picture `currentImageIndex` (from 0) first; no price: no price bar.
  static std::shared_ptr<EquipmentView> initWithPathArray(const DataTCImagePathModel::List& pathArray,
                                                          const std::optional<std::string>& price,
                                                          long currentImageIndex);

  std::shared_ptr<ui::ScrollView> scrollView;
  std::shared_ptr<ui::Label> indexLabel;
  // Run after the browser has closed through the price bar's button.
  std::function<void()> confirmCommodity;
  // Run with the number (from 1) of the picture tapped to close the browser.
  std::function<void(long)> scrollIndexView;

  // The price bar, loaded from its nib on first use.
  std::shared_ptr<TotalPriceView> totalPriceView();

  void showUIWithArray(const DataTCImagePathModel::List& pathArray, const std::optional<std::string>& price,
                       long currentImageIndex);
  // Fades the browser out (the status bar back to its default style), takes it off its
  // superview and then runs `completion`.
  void dismissEquipmentViewCompletion(std::function<void()> completion);
  // The price bar's button: close, then confirmCommodity.
  void payBttonClick();

  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  std::shared_ptr<TotalPriceView> totalPriceView_;
};

}  // namespace vorn

/*
 * Passes pictures to a replaceable function that opens them full screen. show() changes the status
 * bar, then calls the current opener, which is the storefront browser until setOpener() puts
 * another in its place.
 */
#include "order/follow/detail/OrderPictureBrowser.h"

#include "platform/core/Application.h"
#include "platform/core/Reset.h"
#include "platform/ui/Window.h"
#include "foundation/widgets/EquipmentView.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

namespace {

constexpr int kLightContent = 1;

// The storefront's picture browser over the key window, without a price bar.
void equipmentView(const OrderPictureBrowser::Pictures& pictures, long long page, OrderPictureBrowser::PageReport report) {
  auto window = ui::Window::keyWindow();
  if (!window) return;
  auto browser = EquipmentView::initWithPathArray(pictures, std::nullopt, static_cast<long>(page));
  if (!browser) return;
  if (report) browser->scrollIndexView = [report](long closedOn) { report(closedOn); };
  window->addSubview(browser);
}

OrderPictureBrowser::Opener& opener() {
  static OrderPictureBrowser::Opener current = [] {
    // A platform reset puts the storefront browser back. The block calls opener() itself, so it
    // must not run before this first initialization has ended.
    platform::registerReset([] { opener() = equipmentView; });
    return OrderPictureBrowser::Opener(equipmentView);
  }();
  return current;
}

}  // namespace

void OrderPictureBrowser::show(const Pictures& pictures, long long page, PageReport report) {
  platform::Application::shared()->setStatusBarStyle(kLightContent);
  if (auto& open = opener()) open(pictures, page, std::move(report));
}

void OrderPictureBrowser::setOpener(Opener replacement) {
  // An empty replacement brings back the storefront browser, so show() still has something to
  // call.
  opener() = replacement ? std::move(replacement) : Opener(equipmentView);
}

}  // namespace vorn

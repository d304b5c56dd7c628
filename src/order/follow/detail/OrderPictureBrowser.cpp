#include "order/follow/detail/OrderPictureBrowser.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Reset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

namespace {

constexpr int kLightContent = 1;
constexpr int kDefaultStyle = 0;

void standIn(const OrderPictureBrowser::Pictures& pictures, long long page, OrderPictureBrowser::PageReport report) {
  auto window = ui::Window::keyWindow();
  if (!window || pictures.empty()) return;
  const auto index = static_cast<std::size_t>(std::clamp<long long>(page, 0, static_cast<long long>(pictures.size()) - 1));
  auto view = std::make_shared<ui::Button>(window->bounds());
  view->setName("pictureBrowser");
  view->setBackgroundColor(ui::Color::blackColor());
  view->setTitle(pictures[index] ? pictures[index]->OriginalUrl.stringValue() : std::string());
  std::weak_ptr<ui::Button> weakView = view;
  view->addTarget(
      [weakView, index, report](ui::Control&) {
        if (auto shown = weakView.lock()) shown->removeFromSuperview();
        platform::Application::shared()->setStatusBarStyle(kDefaultStyle);
        if (report) report(static_cast<long long>(index) + 1);
      },
      ui::ControlEvent::TouchUpInside);
  window->addSubview(view);
}

OrderPictureBrowser::Opener& opener() {
  static OrderPictureBrowser::Opener current = [] {
    platform::registerReset([] { opener() = standIn; });
    return OrderPictureBrowser::Opener(standIn);
  }();
  return current;
}

}  // namespace

void OrderPictureBrowser::show(const Pictures& pictures, long long page, PageReport report) {
  platform::Application::shared()->setStatusBarStyle(kLightContent);
  if (auto& open = opener()) open(pictures, page, std::move(report));
}

void OrderPictureBrowser::setOpener(Opener replacement) { opener() = replacement ? std::move(replacement) : standIn; }

}  // namespace vorn

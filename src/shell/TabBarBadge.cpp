#include "shell/TabBarBadge.h"

#include <cmath>

#include "platform/core/Device.h"
#include "platform/ui/TabBar.h"

namespace vorn {

namespace {
constexpr double kDotSize = 9;
}  // namespace

void TabBarBadge::showBadgeOnItemIndex(ui::TabBar& tabBar, long index) {
  removeBadgeOnItemIndex(tabBar, index);
  const bool pad = platform::Device::current()->userInterfaceIdiom() == platform::Device::kIdiomPad;
  const float width = static_cast<float>(tabBar.frame().width());
  const float height = static_cast<float>(tabBar.frame().height());
  const float place = static_cast<float>(index) + (pad ? 0.35f : 0.6f);
  const double x = std::ceil(width * place * 0.25f);
  const double y = std::ceil(height * 0.1f);
  auto dot = std::make_shared<ui::View>(ui::Rect{x, y, kDotSize, kDotSize});
  dot->setTag(kTagBase + index);
  dot->setCornerRadius(kDotSize / 2);
  dot->setBackgroundColor(ui::Color::rgba(1.0, 0.4, 0.0, 1.0));
  tabBar.addSubview(dot);
}

void TabBarBadge::hideBadgeOnItemIndex(ui::TabBar& tabBar, long index) { removeBadgeOnItemIndex(tabBar, index); }

void TabBarBadge::removeBadgeOnItemIndex(ui::TabBar& tabBar, long index) {
  const auto children = tabBar.subviews();
  for (const auto& child : children) {
    if (child->tag() == kTagBase + index) child->removeFromSuperview();
  }
}

}  // namespace vorn

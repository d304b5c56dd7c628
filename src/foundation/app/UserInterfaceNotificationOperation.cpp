/*
 * Gives the navigation bar around a controller, and the status bar with it, one of two looks:
 * white text over a colour image, or grey text over an image or a plain background colour. Screens
 * on one stack share that bar, so a screen has to ask for its look again when it comes back into
 * view.
 */
#include "foundation/app/UserInterfaceNotificationOperation.h"

#include "platform/core/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

// The status bar lies under the bar's background on the phone, so the image covers both.
std::shared_ptr<ui::Image> barImage(const ui::NavigationBar& bar, const ui::Color& color) {
  auto size = bar.bounds().size;
  // A bar not laid out yet has the phone's bar size.
  if (size.width <= 0) size.width = ui::screenWidth();
  if (size.height <= 0) size.height = ui::NavigationBar::kHeight;
  // The extra 20 points are for the status bar: a bar 44 high gets an image 64 high.
  return ui::Image::imageWithColor(color, {size.width, size.height + 20}, ui::Screen::mainScreen().scale());
}

}  // namespace

void setStyleWithIsDefaultBackGround(ui::ViewController& controller, bool isDefaultBackGround,
                                     std::optional<ui::Color> navigationImageBackColor,
                                     std::optional<ui::Color> navigationBackColor) {
  auto nav = controller.navigationController();
  if (!nav) return;
  auto bar = nav->navigationBar();
  auto app = platform::Application::shared();
  if (isDefaultBackGround) {
    // Without a colour the image is clear; navigationBackColor is not used in this look.
    bar->setBackgroundImage(barImage(*bar, navigationImageBackColor.value_or(ui::Color::clearColor())),
                            ui::BarMetrics::Default);
    bar->setShadowImage(ui::Image::emptyImage());
    app->setStatusBarStyle(1);
    bar->setTintColor(ui::Color::whiteColor());
    bar->setTitleTextColor(ui::Color::whiteColor());
    return;
  }
  if (navigationImageBackColor) {
    bar->setBackgroundImage(barImage(*bar, *navigationImageBackColor), ui::BarMetrics::Default);
  } else {
    // The image goes first, since one left by an earlier screen would cover the background colour.
    bar->setBackgroundImage(nullptr, ui::BarMetrics::Default);
    bar->setBackgroundColor(navigationBackColor);
  }
  bar->setTitleTextColor(ui::Color::rgb255(74, 74, 74));
  bar->setTintColor(ui::Color::rgb255(106, 106, 106));
  app->setStatusBarStyle(0);
}

}  // namespace vorn

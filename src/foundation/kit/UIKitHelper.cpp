/*
 * Gives screens ready-styled alerts, bars, toasts, overlays, title spinners, badges and images
 * through static calls on the UI library. Most calls stand alone, but two pairs belong together:
 * warning bars put on the key window are found there again by their class when they are hidden,
 * and the title spinner is found again by its tag when the activity ends. The class holds no state
 * of its own; what lasts lives in the views and items passed in, in the key window and in the
 * toast defaults. Calls that work on a given view, item or controller do nothing when it is null.
 */
#include "foundation/kit/UIKitHelper.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "foundation/kit/TopAlertView.h"
#include "platform/core/Bundle.h"
#include "platform/core/SystemSound.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BadgeView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vorn {

namespace {

// The start and end calls for the title activity must use the same tag, or the spinner is not
// found and the title view stays.
constexpr long kTitleSpinnerTag = 1001;
constexpr double kWarningHeight = 64;

// Serves both pushTransitionAnimation overloads. Only the type varies; direction, linear timing
// and the 0.3 seconds are fixed. The animation is added to the view's layer, and a null view is
// left out.
void addPushTransition(const std::shared_ptr<ui::View>& view, const std::string& type) {
  if (!view) return;
  auto transition = std::make_shared<ui::TransitionAnimation>();
  transition->type = type;
  transition->subtype = "fromTop";
  transition->timingFunction = "linear";
  transition->duration = 0.3;
  view->layer().addAnimation(transition);
}

}  // namespace

void UIKitHelper::showWarningTopAlertNavViewOfMessage(const std::string& message, double affterDelay) {
  auto window = ui::Window::keyWindow();
  if (!window) return;
  const double width = ui::screenWidth();
  // The frame starts a full bar height above the window, at y -64. The bar slides by its frame's
  // height, so it comes to rest at y 0; the two uses of kWarningHeight have to stay equal.
  TopAlertView::showTopAlertWithFrame(ui::Rect{0, -kWarningHeight, width, kWarningHeight}, TopAlertView::kTypeWarning,
                                      message, affterDelay, window);
}

void UIKitHelper::hiddenWindowWarningView() {
  auto window = ui::Window::keyWindow();
  if (!window) return;
  // A copy: the bars leave the window as they go.
  const auto subviews = window->subviews();
  for (const auto& sub : subviews)
    if (auto bar = std::dynamic_pointer_cast<TopAlertView>(sub)) bar->hide();
}

void UIKitHelper::showAlertView(const std::string& message) {
  ui::AlertView::make("", message, nullptr, "确定")->show();
}

void UIKitHelper::showAlertViewWithTitle(const std::string& title, const std::string& message) {
  ui::AlertView::make(title, message, nullptr, "确定")->show();
}

void UIKitHelper::showTopToastWithTitle(const std::string& title, const std::string& SubTitle,
                                        std::function<void()> ApperanceBlock, std::function<void()> CompletionBlock) {
  ui::ToastOptions defaults = ui::Toast::defaultOptions();
  defaults.kind = ui::ToastKind::NavigationBar;
  defaults.font = ui::Font::fontWithName("HelveticaNeue-Light", 20);
  defaults.textColor = ui::Color::whiteColor();
  defaults.backgroundColor = ui::Color::orangeColor();
  defaults.rotatesWithDevice = true;
  // These become the defaults of the toast class itself, so they also reach toasts made later from
  // defaultOptions.
  ui::Toast::setDefaultOptions(defaults);
  ui::Toast::dismissNotification(true);

  // Read back after the defaults were set, so the font, colours and rotation above carry over and
  // only the settings of this toast follow.
  ui::ToastOptions options = ui::Toast::defaultOptions();
  options.kind = ui::ToastKind::NavigationBar;
  options.presentation = ui::ToastPresentation::Cover;
  options.underStatusBar = false;
  options.text = title;
  options.textAlignment = ui::TextAlignment::Left;
  options.timeInterval = 1.0;
  options.animationIn = ui::ToastAnimation::Spring;
  options.animationOut = ui::ToastAnimation::Spring;
  options.inDirection = ui::ToastDirection::Top;
  options.outDirection = ui::ToastDirection::Bottom;
  if (!SubTitle.empty()) {
    options.subtitleText = SubTitle;
    options.subtitleTextAlignment = ui::TextAlignment::Left;
  }
  // Either block may be empty. Calling an empty std::function throws, so each is wrapped in a
  // check.
  ui::Toast::showNotification(
      options,
      [appearance = std::move(ApperanceBlock)] {
        if (appearance) appearance();
      },
      [completion = std::move(CompletionBlock)] {
        if (completion) completion();
      });
}

void UIKitHelper::showVeilHubMessage(const std::string& message, const std::shared_ptr<ui::View>& view,
                                     long long delay) {
  if (!view) return;
  auto overlay = ui::ProgressOverlay::showOnView(view, true);
  overlay->setMode(ui::ProgressOverlayMode::Text);
  overlay->setLabelText(message);
  overlay->setMargin(10);
  // Without this, each message would leave a hidden overlay behind in the view.
  overlay->setRemoveFromSuperViewOnHide(true);
  overlay->hide(true, static_cast<double>(delay));
}

void UIKitHelper::NavigationItemTitleActivityStartActionWith(const std::shared_ptr<ui::NavigationItem>& item,
                                                             const std::string& Status) {
  if (!item) return;
  item->setTitle("");
  // The parts fill the 120 points exactly: the spinner takes 0 to 30, a gap of 5 follows, and the
  // label runs from 35 to 120.
  auto titleView = std::make_shared<ui::View>(ui::Rect{0, 0, 120, 44});
  auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
  spinner->setFrame(ui::Rect{0, 5, 30, 30});
  // navigationItemTitleActivityEndActionWith looks the spinner up by this tag.
  spinner->setTag(kTitleSpinnerTag);
  spinner->startAnimating();
  titleView->addSubview(spinner);
  auto label = std::make_shared<ui::Label>(ui::Rect{35, 5, 85, 30});
  label->setFixedSize(true);  // inside the title view's 120 points
  label->setFont(ui::Font::boldSystemFontOfSize(18));
  label->setTextColor(ui::Color::blackColor());
  label->setText(Status);
  titleView->addSubview(label);
  item->setTitleView(titleView);
}

void UIKitHelper::navigationItemTitleActivityEndActionWith(const std::shared_ptr<ui::NavigationItem>& item,
                                                           const std::string& Status) {
  if (!item || !item->titleView()) return;
  // Both the tag and the class must match, so a title view that a screen set for itself is not
  // taken for the spinner's and stays in place.
  auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(item->titleView()->viewWithTag(kTitleSpinnerTag));
  if (!spinner) return;
  spinner->stopAnimating();
  // A title view is shown instead of the title, so it has to go for the text set next to appear.
  item->setTitleView(nullptr);
  item->setTitle(Status);
}

// None of these getters keeps its result: each call asks for the storyboard by name again, and the
// name must match the scene's exactly.
std::shared_ptr<ui::Storyboard> UIKitHelper::getMainStoryBoard() { return ui::Storyboard::storyboardWithName("Main"); }
std::shared_ptr<ui::Storyboard> UIKitHelper::getMessageStoryBoard() {
  return ui::Storyboard::storyboardWithName("Messages");
}
std::shared_ptr<ui::Storyboard> UIKitHelper::getOrderStoryBoard() { return ui::Storyboard::storyboardWithName("Order"); }
std::shared_ptr<ui::Storyboard> UIKitHelper::getMyVornStoryBoard() { return ui::Storyboard::storyboardWithName("MyVorn"); }
std::shared_ptr<ui::Storyboard> UIKitHelper::getLoginAndSignStoryBoard() {
  return ui::Storyboard::storyboardWithName("LoginAndSign");
}
std::shared_ptr<ui::Storyboard> UIKitHelper::getSearchStoryBoard() { return ui::Storyboard::storyboardWithName("Search"); }
std::shared_ptr<ui::Storyboard> UIKitHelper::getNewsStoryBoard() { return ui::Storyboard::storyboardWithName("News"); }

std::shared_ptr<ui::BarButtonItem> UIKitHelper::backButtonItem() {
  auto item = ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::Plain);
  item->setTintColor(ui::Color::rgb255(106, 106, 106));
  return item;
}

// Trims and upper-cases the text, drops a prefix, then reads three pairs of digits as red, green
// and blue. " #ff6600 " becomes "FF6600" and gives 255, 102, 0.
ui::Color UIKitHelper::colorWithHexString(const std::string& text) {
  // The parameter is an unsigned char because std::isspace is undefined for negative values, which
  // bytes beyond ASCII have where char is signed.
  auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
  std::string s = text;
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), isBlank));
  // base() of the reverse search points just past the last character that is not blank, so only
  // the trailing blanks are erased.
  s.erase(std::find_if_not(s.rbegin(), s.rend(), isBlank).base(), s.end());
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // Only a first check, made with the prefix still on: "0XFF66" passes with its 6 characters,
  // shrinks to "FF66" and is turned away by the exact check below.
  if (s.size() < 6) return ui::Color::clearColor();
  // The text is in upper case by now, so this matches a prefix written "0x" too.
  if (s.rfind("0X", 0) == 0) s.erase(0, 2);
  if (s.rfind("#", 0) == 0) s.erase(0, 1);
  if (s.size() != 6) return ui::Color::clearColor();
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    // Read as a hexadecimal scanner does: leading digits only, 0 when there are none.
    const std::string pair = s.substr(static_cast<std::size_t>(i) * 2, 2);
    int value = 0;
    for (char c : pair) {
      // Letters are matched in upper case only, which relies on the conversion above. A pair stops
      // at its first other character: "1G" gives 1 and "G1" gives 0, so such a text still yields a
      // colour rather than the clear one.
      int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (digit < 0) break;
      // For "66" the value goes from 6 to 6 * 16 + 6 = 102; two digits reach at most 255.
      value = value * 16 + digit;
    }
    parts[i] = value;
  }
  return ui::Color::rgb255(parts[0], parts[1], parts[2]);
}

std::shared_ptr<ui::BadgeView> UIKitHelper::getPebbleBadgeViewFrame(const ui::Rect& frame, const std::string& withText,
                                                                    double andRadius) {
  auto badge = std::make_shared<ui::BadgeView>(frame);
  badge->setText(withText);
  badge->setTextColor(ui::Color::whiteColor());
  badge->setBadgeColor(ui::Color::redColor());
  badge->setCornerRadius(andRadius);
  return badge;
}

std::shared_ptr<ui::ImageView> UIKitHelper::creatImageViewWithFrame(const ui::Rect& frame, const std::string& imageName,
                                                                    bool isCache) {
  auto view = std::make_shared<ui::ImageView>(frame);
  if (isCache) {
    view->setImage(ui::Image::imageNamed(imageName));
  } else if (auto path = platform::Bundle::main()->pathForResource(imageName, "")) {
    // Opened as binary so that the image's bytes arrive unchanged.
    std::ifstream in(*path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The image is made at scale 1, whatever the screen's own scale.
    view->setImage(ui::Image::imageWithData(bytes.str(), 1.0, imageName));
  }
  return view;
}

std::shared_ptr<ui::Image> UIKitHelper::fixOrientation(const std::shared_ptr<ui::Image>& image) {
  // A null image comes back as null, so a caller can pass on a missing photo and check the result.
  if (!image || image->orientation() == ui::ImageOrientation::Up) return image;
  // Drawn under the turning transform into a context of the image's size in points: the same
  // size, upright, at scale 1.
  return image->withOrientation(ui::ImageOrientation::Up)->withSize(image->size(), 1.0);
}

// Asks for the list afresh in each round, because every removal changes it. Taking the last
// subview first works from the front of the view to the back.
void UIKitHelper::removeAllSubViewsWithView(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  while (!view->subviews().empty()) view->subviews().back()->removeFromSuperview();
}

// Animates the controller's own view, so a navigation bar around it stays still.
void UIKitHelper::pushTransitionAnimation(const std::shared_ptr<ui::ViewController>& controller) {
  if (controller) addPushTransition(controller->view(), "push");
}

// Animates the navigation controller's whole view, its bar included, with the given type; a
// controller outside a navigation controller gets no animation.
void UIKitHelper::pushTransitionAnimation(const std::shared_ptr<ui::ViewController>& controller,
                                          const std::string& withType) {
  if (!controller) return;
  if (auto navigation = controller->navigationController()) addPushTransition(navigation->view(), withType);
}

void UIKitHelper::SystemShake() {
  platform::SystemSound::play(platform::SystemSound::kVibrate);
  platform::SystemSound::dispose(platform::SystemSound::kVibrate);
}

void UIKitHelper::SystemAudioPaly() {
  // The message sound lives in the system's own UI bundle, which this platform does not ship:
  // the sound is not found, so nothing plays.
}

}  // namespace vorn

/*
 * Lays out two recharge pages side by side in a paged scroll view and keeps a strip of two tab
 * buttons in step with it. A tap moves the marker and the scroll offset; scrolling moves the
 * marker too, and the tab colours change once the offset rests exactly on a page. Offset 0 stands
 * for the left page and one screen width for the right, and the same two values travel in the
 * notification the pages listen to. loadView has to run before viewDidLoad, which sizes and wires
 * the views it made.
 */
#include "recharge/mobile/MobileRechargeController.h"

#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "recharge/mobile/FlowRechargeController.h"
#include "recharge/mobile/PhoneRechargeController.h"

namespace vorn {

namespace {

const ui::Color kLightGrey = ui::Color::rgb255(246, 246, 246);
const ui::Color kOrange = ui::Color::rgba(1.0, 0.4, 0.0);
const ui::Color kTabGrey = ui::Color::rgb255(154, 154, 154);
// The buttons stop this far above the strip's bottom edge, so the marker has its own band: 42
// points of button and 2 of marker in a strip of 44.
constexpr double kMarkerHeight = 2;

}  // namespace

void MobileRechargeController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  const double height = view()->bounds().height();
  auto strip = std::make_shared<ui::View>(ui::Rect(0, 0, width, kStripHeight));
  strip->setName("buttonView");
  auto phone = ui::Button::buttonWithType(ui::ButtonType::Custom);
  phone->setFrame(ui::Rect(0, 0, width / 2, kStripHeight - kMarkerHeight));
  phone->setName("phoneRechargeButton");
  phone->setTitle("话费充值");
  auto flow = ui::Button::buttonWithType(ui::ButtonType::Custom);
  flow->setFrame(ui::Rect(width / 2, 0, width / 2, kStripHeight - kMarkerHeight));
  flow->setName("flowRechargeButton");
  flow->setTitle("流量充值");
  // On a 320-point screen the marker is 145 wide: under the left tab it covers 15 to 160, and
  // under the right one 160 to 305, so the outer margin is 15 both times.
  auto marker = std::make_shared<ui::View>(ui::Rect(15, kStripHeight - kMarkerHeight, width / 2 - 15, kMarkerHeight));
  marker->setName("selectView");
  marker->setBackgroundColor(kOrange);
  strip->addSubview(phone);
  strip->addSubview(flow);
  strip->addSubview(marker);
  view()->addSubview(strip);
  // These members are weak; once loadView returns, the view tree is what keeps the strip, buttons
  // and marker alive.
  buttonView = strip;
  phoneRechargeButton = phone;
  flowRechargeButton = flow;
  selectView = marker;

  auto pages = std::make_shared<ui::ScrollView>(ui::Rect(0, kStripHeight, width, height - kStripHeight));
  pages->setName("scrollView");
  pages->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  pages->setPagingEnabled(true);
  pages->setBounces(false);
  view()->addSubview(pages);
  scrollView = pages;
  // The scene embeds the two pages side by side.
  auto main = ui::Storyboard::storyboardWithName("Main");
  phonePage = main->instantiate<PhoneRechargeController>("PhoneRechargeController");
  flowPage = main->instantiate<FlowRechargeController>("FlowRechargeController");
  double x = 0;
  for (const std::shared_ptr<ui::ViewController>& page : {std::static_pointer_cast<ui::ViewController>(phonePage),
                                                          std::static_pointer_cast<ui::ViewController>(flowPage)}) {
    // A page that could not be made takes no width, because x moves on only after a page has been
    // added.
    if (!page) continue;
    // Containment order matters: the child is added before its view goes in, and is told of its
    // parent afterwards.
    addChildViewController(page);
    page->view()->setFrame(ui::Rect(x, 0, width, pages->bounds().height()));
    page->view()->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
    pages->addSubview(page->view());
    page->didMoveToParentViewController(this);
    x += width;
  }
}

void MobileRechargeController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("手机充值");
  if (auto strip = buttonView.lock()) strip->setBackgroundColor(kLightGrey);
  const double width = ui::screenWidth();
  lineWidth = width / 2 - 15;
  contentViewWidth = 2 * width;
  if (auto marker = selectView.lock()) {
    ui::Rect frame = marker->frame();
    frame.size.width = lineWidth;
    marker->setFrame(frame);
  }
  if (auto pages = scrollView.lock()) {
    // Twice the screen width gives two pages to swipe between; a height equal to the visible
    // height leaves nothing to scroll vertically.
    pages->setContentSize(ui::Size{contentViewWidth, pages->bounds().height()});
    pages->setDelegate(shared(this));
  }
  for (const auto& button : {phoneRechargeButton, flowRechargeButton}) {
    if (auto shown = button.lock()) shown->addTarget(this, &MobileRechargeController::titleButtonSelect, ui::ControlEvent::TouchUpInside);
  }
  setTitleButtonColorWithScrollPointx(0);
}

void MobileRechargeController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setStyleWithIsDefaultBackGround(*this, false, kLightGrey, std::nullopt);
  navigationBarline()->setHidden(true);
}

void MobileRechargeController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  if (auto pages = scrollView.lock()) pages->setContentSize(ui::Size{contentViewWidth, pages->bounds().height()});
}

// Serves both tabs and tells them apart by the button's left edge, 0 or half the screen. The
// colours are left to scrollViewDidScroll.
void MobileRechargeController::titleButtonSelect(ui::Button& sender) {
  moveSelectView(sender.frame().origin.x);
  selectedViewMoveWithDestinationButton(sender);
}

void MobileRechargeController::selectedViewMoveWithDestinationButton(ui::Button& button) {
  if (auto pages = scrollView.lock()) pages->setContentOffset(ui::Point{button.frame().origin.x == 0 ? 0 : ui::screenWidth(), 0});
}

void MobileRechargeController::moveSelectView(double x) {
  auto marker = selectView.lock();
  if (!marker) return;
  ui::Rect frame = marker->frame();
  // The left tab starts at 0 but its marker at 15; any other position is used as it is.
  frame.origin.x = x == 0 ? 15 : x;
  marker->setFrame(frame);
}

void MobileRechargeController::setTitleButtonColorWithScrollPointx(double x) {
  auto phone = phoneRechargeButton.lock();
  auto flow = flowRechargeButton.lock();
  if (phone) phone->setTitleColor(x == 0 ? kOrange : kTabGrey);
  if (flow) flow->setTitleColor(x == 0 ? kTabGrey : kOrange);
}

void MobileRechargeController::scrollViewDidScroll(ui::ScrollView& pages) {
  if (&pages != scrollView.lock().get()) return;
  const double x = pages.contentOffset().x;
  // The marker moves half as far as the pages, since a tab is half a page wide: offset 320 puts it
  // at 160. Offset 30 gives 15, its leftmost place, so smaller offsets are not followed.
  if (x >= 30) moveSelectView(x / 2);
  // Positions between the pages change no colour and post nothing, so a page is not told to drop
  // the keyboard in the middle of a swipe.
  if (x == 0 || x == ui::screenWidth()) {
    setTitleButtonColorWithScrollPointx(x);
    platform::NotificationCenter::defaultCenter().post(PhoneRechargeController::kPageNotification, {},
                                                       std::make_shared<platform::Value>(x));
  }
}

}  // namespace vorn

/*
 * Builds one zoomable picture page and answers its gestures. UIConfigWithUrl creates the scroller,
 * the picture, the recognisers and the spinner, so it has to run before a gesture or a zoom has
 * anything to act on. Both tap handlers ask isZoomed first and zoom out if it says yes; only an
 * unzoomed page closes or zooms in. A long press goes through an alert, whose answer comes back to
 * clickedButtonAtIndex and from there to saveImageToAlbum.
 */
#include "foundation/widgets/SingleRollView.h"

#include <algorithm>

#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/Screen.h"

namespace vorn {

SingleRollView::SingleRollView(const ui::Rect& frame) : ui::View(frame) {}

// Needs a shared_ptr that already owns the view: shared_from_this throws otherwise, so the
// constructor cannot call this. Call it once a page, because nothing here removes the views of an
// earlier call.
void SingleRollView::UIConfigWithUrl(const std::string& url) {
  auto self = std::static_pointer_cast<SingleRollView>(shared_from_this());
  const ui::Rect page{0, 0, bounds().width(), bounds().height()};
  const ui::Size screen = ui::Screen::mainScreen().bounds().size;

  scrollView = std::make_shared<ui::ScrollView>(page);
  scrollView->setName("zoomScrollView");
  scrollView->setShowsHorizontalScrollIndicator(false);
  scrollView->setShowsVerticalScrollIndicator(false);
  scrollView->setMinimumZoomScale(1);
  scrollView->setMaximumZoomScale(5);
  scrollView->setUserInteractionEnabled(true);
  scrollView->setDelegate(self);
  addSubview(scrollView);

  imageView = std::make_shared<ui::ImageView>(page);
  imageView->setName("imageView");
  imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
  // The three recognisers below sit on the picture and not on the scroller, so the picture itself
  // has to accept touches.
  imageView->setUserInteractionEnabled(true);
  imageView->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
  scrollView->addSubview(imageView);

  auto doubleTap = std::make_shared<ui::TapGestureRecognizer>();
  doubleTap->setNumberOfTapsRequired(2);
  doubleTap->addTarget(this, &SingleRollView::handleDoubleTap);
  auto singleTap = std::make_shared<ui::TapGestureRecognizer>();
  singleTap->setNumberOfTapsRequired(1);
  // Without this wait the first tap of a double tap would already count as a single tap and close
  // the page or zoom it out.
  singleTap->requireGestureRecognizerToFail(doubleTap);
  singleTap->addTarget(this, &SingleRollView::handleSingleTap);
  auto longPress = std::make_shared<ui::LongPressGestureRecognizer>();
  longPress->setMinimumPressDuration(1);
  longPress->addTarget(this, &SingleRollView::handleLongPress);
  imageView->addGestureRecognizer(singleTap);
  imageView->addGestureRecognizer(doubleTap);
  imageView->addGestureRecognizer(longPress);

  activityView = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::White);
  // Centres the 50-point spinner across the screen and in the screen's height less 60. On a 375 by
  // 667 screen that gives x = 187.5 - 25 = 162.5 and y = 303.5 - 25 = 278.5.
  activityView->setFrame(ui::Rect{screen.width * 0.5 - 25, (screen.height - 60) * 0.5 - 25, 50, 50});
  activityView->setName("activityView");
  addSubview(activityView);
  activityView->startAnimating();

  // The load may finish after the page is gone. A weak pointer neither keeps the page alive for it
  // nor leaves the callback with a dangling one.
  std::weak_ptr<SingleRollView> weak = self;
  imageView->setImageWithURL(url, ui::Image::imageNamed("NothingImage"), nullptr,
                             [weak](std::shared_ptr<ui::Image>, const std::string&, ui::ImageCacheType, const std::string&) {
                               if (auto page = weak.lock()) page->activityView->stopAnimating();
                             });
}

// False before the page is built, which lets handleSingleTap use the scroller without a check of
// its own once this returns true.
bool SingleRollView::isZoomed() const {
  return scrollView && scrollView->zoomScale() != scrollView->minimumZoomScale();
}

// Closing a zoomed page takes two single taps: the first returns to the minimum zoom, the second
// reaches the callback. The callback is tested because calling an empty std::function throws.
void SingleRollView::handleSingleTap(ui::GestureRecognizer&) {
  if (isZoomed()) {
    scrollView->setZoomScale(scrollView->minimumZoomScale(), true);
    return;
  }
  if (dismissEquipmentView) dismissEquipmentView(tag());
}

void SingleRollView::handleDoubleTap(ui::GestureRecognizer& tap) {
  if (!scrollView) return;
  if (isZoomed()) {
    scrollView->setZoomScale(scrollView->minimumZoomScale(), true);
    return;
  }
  // The rectangle of half the page centred on the tapped point fills the page: a zoom of 2.
  const ui::Point point = tap.locationInView(imageView.get());
  // Half the page each way is the part of the picture that stays visible at zoom 2.
  const double width = bounds().width() / 2;
  const double height = bounds().height() / 2;
  scrollView->setZoomScale(2, true);
  // Clamping keeps the visible part inside the picture, and doubling turns its corner into zoomed
  // coordinates, in which the offset is measured. On a page 320 wide a tap at 200 gives 200 - 80 =
  // 120, so an offset of 240; a tap at 300 gives 220, clamped to 160, so 320, the furthest the
  // 640-wide content can go.
  const double x = std::clamp(point.x - width / 2, 0.0, width) * 2;
  const double y = std::clamp(point.y - height / 2, 0.0, height) * 2;
  scrollView->setContentOffset(ui::Point{x, y}, true);
}

void SingleRollView::handleLongPress(ui::GestureRecognizer&) {
  // Each state of the press calls here: only every second call asks.
  if (longPressFirstSender) {
    longPressFirstSender = false;
    return;
  }
  longPressFirstSender = true;
  auto self = std::static_pointer_cast<SingleRollView>(shared_from_this());
  // The page is passed as the alert's delegate, so the answer arrives in clickedButtonAtIndex.
  ui::AlertView::make("温馨提示", "图片是否要保存相册", self, "取消", {"保存"})->show();
}

void SingleRollView::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  // "保存" is the only button besides cancel, so it is the first other button; cancelling falls
  // through and does nothing.
  if (buttonIndex == alertView.firstOtherButtonIndex()) saveImageToAlbum();
}

void SingleRollView::saveImageToAlbum() {
  const auto status = ui::PhotoLibrary::authorizationStatus();
  // Only these two states stop the save; with any other status the write below goes ahead.
  if (status == ui::PhotoAuthorizationStatus::Restricted || status == ui::PhotoAuthorizationStatus::Denied) {
    UIKitHelper::showTopToastWithTitle("保存失败", "请在设置->隐私->照片 中开启Vorn对照片的访问权限", nullptr, nullptr);
    return;
  }
  // The picture as the page shows it, at the page's size and the screen's scale.
  const auto shown = imageView && imageView->image() ? imageView->image() : ui::Image::emptyImage();
  auto rendered = shown->withSize(bounds().size, ui::Screen::mainScreen().scale());
  // The callback captures nothing of the page, so the result can still be announced after the page
  // has been closed.
  ui::PhotoLibrary::writeImageToSavedPhotosAlbum(rendered, [](std::optional<std::string> error) {
    UIKitHelper::showTopToastWithTitle(error ? "保存失败" : "保存成功", "", nullptr, nullptr);
  });
}

// The scroller scales the view returned here, so the zoom scale set by the tap handlers acts on
// the picture alone.
std::shared_ptr<ui::View> SingleRollView::viewForZoomingInScrollView(ui::ScrollView&) { return imageView; }

}  // namespace vorn

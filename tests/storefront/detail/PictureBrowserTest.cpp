/*
 * Checks the full-screen picture browser: its layout with and without a price, the page it opens
 * at, closing, zoom, and saving to the album. The tests open it over the fixture's window, call
 * gestures and page callbacks directly, then read back views, toasts, alerts or the photo library.
 * Posted work runs in runPending and the fade-out in finishAnimations, so checks placed between
 * the two show what happens at once and what happens later. The flag that silences the save hint
 * sits in user defaults, so tests that look at other toasts set it first.
 */
#include "foundation/widgets/BaseButton.h"
#include "platform/core/Application.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "foundation/widgets/EquipmentView.h"
#include "foundation/widgets/SingleRollView.h"
#include "foundation/widgets/TotalPriceView.h"
#include "storefront/detail/DetailTest.h"

namespace vorn::test {
namespace {

// URLs are numbered from 1, as the browser's pages are, so page 3 must show 3.png.
DataTCImagePathModel::List pictures(int count) {
  DataTCImagePathModel::List list;
  for (int i = 1; i <= count; ++i) {
    auto picture = std::make_shared<DataTCImagePathModel>();
    picture->OriginalUrl = "http://pictures/" + std::to_string(i) + ".png";
    list.push_back(picture);
  }
  return list;
}

class PictureBrowserTest : public DetailTest {
 protected:
  // index counts from 0, while page names and reported numbers count from 1: index 2 opens at page
  // 3. Posted work is run before returning, so a test can read the pages and the save hint
  // straight away.
  std::shared_ptr<EquipmentView> open(int count, std::optional<std::string> price, long index) {
    auto browser = EquipmentView::initWithPathArray(pictures(count), price, index);
    window->addSubview(browser);
    runPending();
    return browser;
  }
  std::shared_ptr<SingleRollView> page(EquipmentView& browser, int number) {
    return browser.find<SingleRollView>("page" + std::to_string(number));
  }
  // No toast reads as an empty string, which spares the tests a null check.
  std::string toastTitle() const {
    auto toast = ui::Toast::current();
    return toast ? toast->text : "";
  }
};

TEST_F(PictureBrowserTest, PriceBarTakesTheFootOfTheScreenOnlyWithAPrice) {
  const ui::Size screen = ui::Screen::mainScreen().bounds().size;
  auto priced = open(2, "12.50", 0);
  EXPECT_EQ(priced->frame(), ui::Screen::mainScreen().bounds());
  EXPECT_EQ(priced->backgroundColor(), ui::Color::blackColor());
  // The price bar takes 48 from the height: the scroll view ends where the bar begins.
  EXPECT_EQ(priced->scrollView->frame(), (ui::Rect{0, 0, screen.width, screen.height - 48}));
  EXPECT_EQ(page(*priced, 2)->frame(), (ui::Rect{screen.width, 0, screen.width, screen.height - 48}));
  auto bar = priced->totalPriceView();
  EXPECT_EQ(bar->superview(), priced);
  EXPECT_EQ(bar->frame(), (ui::Rect{0, screen.height - 48, screen.width, 48}));
  EXPECT_EQ(bar->totalPriceLabel.lock()->text(), "12.50");
  EXPECT_EQ(bar->paymentButton.lock()->titleForState(ui::ControlStates::Normal), "去下单");
  EXPECT_EQ(priced->scrollView->contentSize(), (ui::Size{screen.width * 2, screen.height - 48}));
  EXPECT_TRUE(priced->scrollView->isPagingEnabled());
  EXPECT_FALSE(priced->scrollView->bounces());

  auto plain = open(2, std::nullopt, 0);
  EXPECT_EQ(page(*plain, 1)->frame(), (ui::Rect{0, 0, screen.width, screen.height}));
  // Without a price the bar can still be asked for, but it hangs in no view and the pages get the
  // full height.
  EXPECT_EQ(plain->totalPriceView()->superview(), nullptr);
}

TEST_F(PictureBrowserTest, OpensAtTheGivenPictureWithItsNumberAndTheCount) {
  const double width = ui::Screen::mainScreen().bounds().width();
  auto browser = open(5, "1.00", 2);
  // Index 2 puts the scroll view two page widths along, while the label and the page's tag read 3.
  EXPECT_EQ(browser->scrollView->contentOffset().x, 2 * width);
  EXPECT_EQ(browser->indexLabel->text(), "3");
  EXPECT_EQ(browser->find<ui::Label>("countLabel")->text(), "    of 5");
  EXPECT_EQ(page(*browser, 3)->tag(), 3);
  EXPECT_EQ(page(*browser, 3)->imageView->imageURL(), "http://pictures/3.png");
}

TEST_F(PictureBrowserTest, TappingAPictureReportsItsNumberAndCloses) {
  long reported = 0;
  auto browser = open(5, "1.00", 2);
  browser->scrollIndexView = [&](long number) { reported = number; };
  // Starts from style 1 so that the 0 read at the end shows a change made by closing.
  platform::Application::shared()->setStatusBarStyle(1);
  auto third = page(*browser, 3);
  ui::TapGestureRecognizer tap;
  third->handleSingleTap(tap);
  // The number is reported within the tap itself, before posted work or the animation runs.
  EXPECT_EQ(reported, 3);
  runPending();
  EXPECT_NE(browser->superview(), nullptr) << "it fades out first";
  finishAnimations();
  EXPECT_EQ(browser->superview(), nullptr);
  EXPECT_EQ(platform::Application::shared()->statusBarStyle(), 0);
}

TEST_F(PictureBrowserTest, ATapOnAZoomedPictureZoomsOutFirst) {
  int closes = 0;
  auto browser = open(2, std::nullopt, 0);
  browser->scrollIndexView = [&](long) { ++closes; };
  auto first = page(*browser, 1);
  ui::TapGestureRecognizer tap;
  first->handleDoubleTap(tap);
  EXPECT_DOUBLE_EQ(first->scrollView->zoomScale(), 2);
  // This tap is spent on going back from scale 2 to 1, so nothing is reported and the browser
  // stays in the window. The next one finds scale 1 and reports.
  first->handleSingleTap(tap);
  EXPECT_DOUBLE_EQ(first->scrollView->zoomScale(), 1);
  EXPECT_EQ(closes, 0);
  runPending();
  EXPECT_EQ(browser->superview(), window);
  first->handleSingleTap(tap);
  EXPECT_EQ(closes, 1);
}

TEST_F(PictureBrowserTest, TurningThePageResetsZoomAndTheNumber) {
  const double width = ui::Screen::mainScreen().bounds().width();
  auto browser = open(3, std::nullopt, 0);
  page(*browser, 1)->scrollView->setZoomScale(3);
  browser->scrollView->setContentOffset({width * 2, 0});
  // Moving the offset alone is not the end of a swipe, so the callback for a scroll come to rest
  // is called by hand. An offset of two widths gives page 3, and page 1, left behind at scale 3,
  // must be back at 1.
  browser->scrollViewDidEndDecelerating(*browser->scrollView);
  EXPECT_EQ(browser->indexLabel->text(), "3");
  EXPECT_DOUBLE_EQ(page(*browser, 1)->scrollView->zoomScale(), 1);
}

TEST_F(PictureBrowserTest, SaveHintShowsOnlyTheFirstTimeOnTheDevice) {
  open(1, std::nullopt, 0);
  EXPECT_EQ(toastTitle(), "长按图片保存哦");
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("EquipmentViewFirstShow"));
  // The first hint has to be gone before the browser opens again, or toastTitle would still read
  // it and the last check would fail.
  ui::Toast::dismissNotification(false);
  runPending();
  open(1, std::nullopt, 0);
  EXPECT_EQ(toastTitle(), "");
}

TEST_F(PictureBrowserTest, LongPressAsksOnceAndSavesThePicture) {
  platform::UserDefaults::standard()->setBool(true, "EquipmentViewFirstShow");
  auto browser = open(1, std::nullopt, 0);
  auto first = page(*browser, 1);
  ASSERT_TRUE(first->imageView->longPress());
  runPending();
  // The count is checked, not just that an alert is there, so a press that asks twice fails here.
  ASSERT_EQ(ui::AlertStack::shown().size(), 1u);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "温馨提示");
  EXPECT_EQ(alert->message(), "图片是否要保存相册");
  ASSERT_TRUE(ui::AlertStack::answer("保存"));
  runPending();
  EXPECT_EQ(ui::PhotoLibrary::savedImages().size(), 1u);
  EXPECT_EQ(toastTitle(), "保存成功");
}

TEST_F(PictureBrowserTest, SavingWithoutAccessOrWithAFailedWriteSaysSo) {
  platform::UserDefaults::standard()->setBool(true, "EquipmentViewFirstShow");
  auto browser = open(1, std::nullopt, 0);
  auto first = page(*browser, 1);
  ui::PhotoLibrary::setAuthorizationStatus(ui::PhotoAuthorizationStatus::Denied);
  first->saveImageToAlbum();
  runPending();
  ASSERT_TRUE(ui::Toast::current());
  // Both failures share this title. The subtitle tells them apart: denied access explains where to
  // grant it, a failed write leaves it empty.
  EXPECT_EQ(ui::Toast::current()->text, "保存失败");
  EXPECT_EQ(ui::Toast::current()->subtitleText, "请在设置->隐私->照片 中开启Vorn对照片的访问权限");
  EXPECT_TRUE(ui::PhotoLibrary::savedImages().empty());
  // Cleared so that the title read below can't be left over from the first attempt.
  ui::Toast::dismissNotification(false);

  ui::PhotoLibrary::setAuthorizationStatus(ui::PhotoAuthorizationStatus::Authorized);
  ui::PhotoLibrary::failNextWrite("disk full");
  first->saveImageToAlbum();
  runPending();
  EXPECT_EQ(toastTitle(), "保存失败");
  EXPECT_EQ(ui::Toast::current()->subtitleText, "");
}

TEST_F(PictureBrowserTest, PriceBarButtonClosesTheBrowserBeforeConfirming) {
  bool confirmed = false;
  bool goneWhenConfirmed = false;
  auto browser = open(2, "9.90", 0);
  // Held weakly so the test does not keep the browser alive itself. After browser.reset() the
  // closing has to work with the references the views hold, and the expiry at the end shows that
  // none outlasts it.
  std::weak_ptr<EquipmentView> weak = browser;
  browser->confirmCommodity = [&] {
    confirmed = true;
    auto alive = weak.lock();
    // Freed or merely taken out of its superview both count as gone.
    goneWhenConfirmed = !alive || !alive->superview();
  };
  auto button = browser->totalPriceView()->paymentButton.lock();
  ASSERT_TRUE(button);
  browser.reset();
  ASSERT_TRUE(button->tap());
  EXPECT_FALSE(confirmed);
  runPending();
  EXPECT_FALSE(confirmed) << "the browser fades out first";
  finishAnimations();
  EXPECT_TRUE(confirmed);
  EXPECT_TRUE(goneWhenConfirmed);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace vorn::test

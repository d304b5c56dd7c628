/*
 * Puts a paged picture browser together in one pass and takes it down again by one route. The
 * factory sizes the view to the main screen and calls showUIWithArray, which adds the pager, the
 * price bar if there is a price, the counter and a first-use hint. Pages and bar call back through
 * closures that hold the view weakly, and both ways out end in dismissEquipmentViewCompletion,
 * which fades the view and removes it. The pager reports to the view as its delegate, which keeps
 * the counter in step with the page.
 */
#include "foundation/widgets/EquipmentView.h"

#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "platform/core/Application.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "foundation/widgets/SingleRollView.h"
#include "foundation/widgets/TotalPriceView.h"

namespace vorn {

namespace {

// Both callers pass a height of 20, so the radius of 10 rounds the ends fully: the 20 by 20 index
// label becomes a disc, the 70 by 20 one a pill. Clipping cuts the background to that shape, and
// the font shrinks when a number is too wide.
std::shared_ptr<ui::Label> bubbleLabel(const ui::Rect& frame, const std::string& text, const ui::Color& textColor,
                                       const ui::Color& background) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setText(text);
  label->setTextColor(textColor);
  label->setBackgroundColor(background);
  label->setCornerRadius(10);
  label->setClipsToBounds(true);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setAdjustsFontSizeToFitWidth(true);
  return label;
}

}  // namespace

std::shared_ptr<EquipmentView> EquipmentView::initWithPathArray(const DataTCImagePathModel::List& pathArray,
                                                                const std::optional<std::string>& price,
                                                                long currentImageIndex) {
  // The view has to be owned by a shared_ptr before showUIWithArray runs, because that method
  // calls shared_from_this.
  auto view = std::make_shared<EquipmentView>();
  view->setFrame(ui::Screen::mainScreen().bounds());
  view->setName("equipmentView");
  view->showUIWithArray(pathArray, price, currentImageIndex);
  return view;
}

std::shared_ptr<TotalPriceView> EquipmentView::totalPriceView() {
  if (!totalPriceView_) {
    registerTotalPriceViewNib();
    totalPriceView_ = ui::Nib::loadFirst<TotalPriceView>("TotalPriceView");
    // Falls back to a plain bar when the nib yields none, so callers can use the result without a
    // null check.
    if (!totalPriceView_) totalPriceView_ = std::make_shared<TotalPriceView>();
    totalPriceView_->setName("totalPriceView");
  }
  return totalPriceView_;
}

void EquipmentView::showUIWithArray(const DataTCImagePathModel::List& pathArray,
                                    const std::optional<std::string>& price, long currentImageIndex) {
  const ui::Size screen = ui::Screen::mainScreen().bounds().size;
  const double width = screen.width;
  // The pages give up the height of the bar when there is a price: on a screen 800 high they are
  // 752 high and the bar fills 752 to 800. Without a price they take all 800.
  const double pageHeight = price ? screen.height - kPriceBarHeight : screen.height;
  setBackgroundColor(ui::Color::blackColor());

  // The view owns the pages and the bar, and they store these closures. A strong pointer in them
  // would form a cycle and the view would never be freed.
  std::weak_ptr<EquipmentView> weak = std::static_pointer_cast<EquipmentView>(shared_from_this());
  scrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, width, pageHeight});
  scrollView->setName("scrollView");
  addSubview(scrollView);
  for (std::size_t i = 0; i < pathArray.size(); ++i) {
    // Pages lie side by side, one screen width apart: at a width of 390 the third page (i = 2)
    // starts at x 780. Its tag is 3, as tags count from 1.
    auto page = std::make_shared<SingleRollView>(ui::Rect{static_cast<double>(i) * width, 0, width, pageHeight});
    page->setName("page" + std::to_string(i + 1));
    page->setTag(static_cast<long>(i) + 1);
    scrollView->addSubview(page);
    // A null record or one without a URL still gets a page, with an empty URL, so page numbers
    // keep matching the array.
    page->UIConfigWithUrl(pathArray[i] ? pathArray[i]->OriginalUrl.value_or("") : "");
    // The opener hears the page number before the fade starts, while the browser is still on
    // screen.
    page->dismissEquipmentView = [weak](long tag) {
      auto self = weak.lock();
      if (!self) return;
      if (self->scrollIndexView) self->scrollIndexView(tag);
      self->dismissEquipmentViewCompletion([] {});
    };
  }
  scrollView->setContentSize(ui::Size{width * static_cast<double>(pathArray.size()), pageHeight});
  // The index is used as given, so it must lie within the array. Index 2 at a width of 390 starts
  // at offset 780, and the counter below starts at "3".
  scrollView->setContentOffset(ui::Point{static_cast<double>(currentImageIndex) * width, 0});
  scrollView->setShowsHorizontalScrollIndicator(false);
  scrollView->setShowsVerticalScrollIndicator(false);
  scrollView->setBounces(false);
  scrollView->setPagingEnabled(true);
  scrollView->setDelegate(std::static_pointer_cast<EquipmentView>(shared_from_this()));

  // The bar is set up in either case but joins the view just when there is a price. Its label and
  // button are weak outlets, hence the lock before each use.
  auto bar = totalPriceView();
  bar->setFrame(ui::Rect{0, pageHeight, width, kPriceBarHeight});
  bar->setBackgroundColor(ui::Color::blackColor());
  if (auto label = bar->totalPriceLabel.lock()) label->setText(price.value_or(""));
  if (auto button = bar->paymentButton.lock()) button->setTitle("去下单");
  bar->paymentButtonClick = [weak] {
    if (auto self = weak.lock()) self->payBttonClick();
  };
  if (price) addSubview(bar);

  auto counter = std::make_shared<ui::View>(ui::Rect{(width - 75) / 2, 30, 75, 20});
  counter->setName("indexView");
  counter->setBackgroundColor(ui::Color::clearColor());
  addSubview(counter);
  // The leading spaces push the text to the right, clear of the index bubble, which covers the
  // left 20 points of this label and is added later so that it lies on top.
  auto total = bubbleLabel(ui::Rect{5, 0, 70, 20}, "    of " + std::to_string(pathArray.size()),
                           ui::Color::whiteColor(), ui::Color::rgba(0, 0, 0, 0.9));
  total->setName("countLabel");
  counter->addSubview(total);
  indexLabel = bubbleLabel(ui::Rect{5, 0, 20, 20}, std::to_string(currentImageIndex + 1), ui::Color::blackColor(),
                           ui::Color::whiteColor());
  indexLabel->setName("indexLabel");
  counter->addSubview(indexLabel);

  auto defaults = platform::UserDefaults::standard();
  // The flag is stored as soon as the hint has been requested, so later openings skip it.
  if (!defaults->boolForKey(kFirstShowKey)) {
    UIKitHelper::showTopToastWithTitle("长按图片保存哦", "", nullptr, nullptr);
    defaults->setBool(true, kFirstShowKey);
  }
}

// Both closures hold the view strongly, so it outlives the fade even if its owner lets go
// meanwhile. The completion runs after the removal and may be empty.
void EquipmentView::dismissEquipmentViewCompletion(std::function<void()> completion) {
  auto self = std::static_pointer_cast<EquipmentView>(shared_from_this());
  ui::View::animateWithDuration(
      0.25,
      [self] {
        platform::Application::shared()->setStatusBarStyle(0);
        self->setAlpha(0);
      },
      [self, completion = std::move(completion)](bool) {
        self->removeFromSuperview();
        if (completion) completion();
      });
}

void EquipmentView::payBttonClick() {
  std::weak_ptr<EquipmentView> weak = std::static_pointer_cast<EquipmentView>(shared_from_this());
  // The animation still holds the view when this runs, so the lock succeeds. confirmCommodity is
  // looked up after the fade, so the handler set at that moment is the one called.
  dismissEquipmentViewCompletion([weak] {
    auto self = weak.lock();
    if (self && self->confirmCommodity) self->confirmCommodity();
  });
}

// Puts the pages back to zoom 1, so a picture enlarged earlier is not still enlarged when the user
// returns to it. The counter comes from the offset: 780 at a width of 390 is page 2 from 0, shown
// as "3". The width check avoids a division by zero.
void EquipmentView::scrollViewDidEndDecelerating(ui::ScrollView& pager) {
  const double width = ui::screenWidth();
  for (const auto& view : pager.subviews()) {
    if (auto page = std::dynamic_pointer_cast<SingleRollView>(view); page && page->scrollView)
      page->scrollView->setZoomScale(1);
  }
  if (indexLabel && width > 0) {
    indexLabel->setText(std::to_string(static_cast<long>(pager.contentOffset().x / width) + 1));
  }
}

}  // namespace vorn

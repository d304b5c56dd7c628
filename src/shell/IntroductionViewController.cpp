/*
 * Stacks the backgrounds, a paged scroll view and a page control in the view, then lets the scroll
 * position drive everything else. The name lists must be in place before the view loads, because
 * the pictures are built once from them. Each scroll event fades the background of the page being
 * left, updates the page control and, around the last page, cross-fades the control's and enter
 * button's alphas. Letting go of a drag reads the page that those events set, and past the last
 * page it calls enter, which hands over to didSelectedEnter.
 */
#include "shell/IntroductionViewController.h"

#include <algorithm>
#include <cmath>

#include "foundation/HandleHelp.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr double kPageControlHeight = 30;
constexpr double kFadeSeconds = 0.4;

// Screens 375 to 413 points wide have pictures of their own.
bool isScreen375() {
  const double width = ui::screenWidth();
  return width >= 375 && width < 414;
}

}  // namespace

IntroductionViewController::IntroductionViewController(std::optional<std::vector<std::string>> coverNames,
                                                       std::optional<std::vector<std::string>> backgroundNames) {
  initSelfWithCoverNames(std::move(coverNames), std::move(backgroundNames));
}

IntroductionViewController::~IntroductionViewController() = default;

// The version is part of the key, so a mark left by one version does not count for another:
// version "2.1" would read and write "isHadShowedGuide2.1".
std::string IntroductionViewController::shownKey() { return "isHadShowedGuide" + HandleHelp::getAppVer(); }

// Cover names win when both lists are given. Three backgrounds without covers give three empty
// names, hence three pages; with neither list there are no pages at all.
void IntroductionViewController::initSelfWithCoverNames(std::optional<std::vector<std::string>> coverNames,
                                                        std::optional<std::vector<std::string>> backgroundNames) {
  if (coverNames) {
    coverImageNames = std::move(*coverNames);
  } else if (backgroundNames) {
    // One transparent page over each background.
    coverImageNames.assign(backgroundNames->size(), std::string());
  }
  // Moved only after the branch above has read its size.
  backgroundImageNames = std::move(backgroundNames);
}

// Both lists are matched by index with the ordinary ones, which still set the number of pages. An
// index past the end of a 375 list falls back to the ordinary name, so these lists may be shorter.
void IntroductionViewController::setCover375Names(std::vector<std::string> coverNames,
                                                  std::vector<std::string> backgroundNames) {
  coverImage375Names = std::move(coverNames);
  background375Names = std::move(backgroundNames);
}

// Takes the shorter side as the width whatever way the screen is turned: bounds of 667 by 375
// still give 375 by 667.
ui::Size IntroductionViewController::portraitSize() {
  const ui::Rect bounds = ui::Screen::mainScreen().bounds();
  return {std::min(bounds.width(), bounds.height()), std::max(bounds.width(), bounds.height())};
}

// The order of adding is the order of stacking: backgrounds at the bottom, the scroll view over
// them, the page control on top. The shown mark is written at the end of loading, so a guide that
// is left halfway still counts as shown.
void IntroductionViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  addBackgroundViews();
  view()->addSubview(scrollView());
  view()->addSubview(pageControl());
  enterButton();  // prepared, never placed: the guide ends by a swipe
  reloadScrollViewPages();
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, shownKey());
}

// Without background names, a view that is taller than wide gets one plain white background;
// otherwise none is added and backgroundViews stays empty, which scrollViewDidScroll allows for.
void IntroductionViewController::addBackgroundViews() {
  backgroundViews.clear();
  const ui::Rect frame = view()->bounds();
  const auto& names = backgroundImageNames;
  if (names && !names->empty()) {
    // Added last to first, so that the first page's background lies on top and fading it
    // shows the next one.
    for (std::size_t i = names->size(); i-- > 0;) {
      const std::string& name = isScreen375() && i < background375Names.size() ? background375Names[i] : (*names)[i];
      auto background = std::make_shared<ui::ImageView>(ui::Image::imageNamed(name));
      background->setFrame(frame);
      background->setTag(static_cast<long>(i) + 1);
      view()->addSubview(background);
      // Inserting at the front undoes the reversed loop, so that backgroundViews[i] belongs to
      // page i; scrollViewDidScroll relies on that match.
      backgroundViews.insert(backgroundViews.begin(), background);
    }
  } else if (frame.height() > frame.width()) {
    auto white = std::make_shared<ui::ImageView>(frame);
    white->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(white);
    backgroundViews.push_back(white);
  }
}

// The optional tells "not built yet" from "built, but without pages". Once built, the list no
// longer follows coverImageNames, whereas numberOfPagesInpagingScrollView goes on counting the
// names, so the names should not change after this.
const std::vector<std::shared_ptr<ui::ImageView>>& IntroductionViewController::scrollViewPages() {
  if (!pages_) {
    pages_.emplace();
    const ui::Size size = portraitSize();
    for (std::size_t i = 0; i < coverImageNames.size(); ++i) {
      const std::string& name =
          isScreen375() && i < coverImage375Names.size() ? coverImage375Names[i] : coverImageNames[i];
      auto page = std::make_shared<ui::ImageView>(ui::Image::imageNamed(name));
      // An empty name marks a page that lets the background show through.
      if (name.empty()) page->setBackgroundColor(ui::Color::clearColor());
      page->setFrame({0, 0, size.width, size.height});
      pages_->push_back(page);
    }
  }
  return *pages_;
}

std::shared_ptr<ui::ScrollView> IntroductionViewController::scrollView() {
  if (!scrollView_) {
    const ui::Size size = portraitSize();
    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, size.width, size.height});
    scrollView_->setName("scrollView");
    scrollView_->setDelegate(shared(this));
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
  }
  return scrollView_;
}

// The first call fixes the frame from the view's bounds at that moment: in a view 667 points high
// the control starts at 637.
std::shared_ptr<ui::PageControl> IntroductionViewController::pageControl() {
  if (!pageControl_) {
    const ui::Rect bounds = view()->bounds();
    pageControl_ = std::make_shared<ui::PageControl>(
        ui::Rect{0, bounds.height() - kPageControlHeight, bounds.width(), kPageControlHeight});
    pageControl_->setName("pageControl");
    pageControl_->setPageIndicatorTintColor(ui::Color::grayColor());
  }
  return pageControl_;
}

std::shared_ptr<ui::Button> IntroductionViewController::enterButton() {
  if (!enterButton_) {
    enterButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
    enterButton_->setName("enterButton");
    enterButton_->setTitle("Enter");
    enterButton_->setTitleColor(ui::Color::rgba(1.0, 0.4, 0.0, 1.0));
    enterButton_->addTarget(this, &IntroductionViewController::enter, ui::ControlEvent::TouchUpInside);
    // Starts invisible; reloadScrollViewPages or pagingScrollViewDidChangePages raises the alpha.
    enterButton_->setAlpha(0);
    enterButton_->setFrame(frameOfEnterButton());
  }
  return enterButton_;
}

// A button without a size gets 60% of the width and 40 points of height. In a 375 by 667 view that
// is 225 by 40 at x 75, with y 597 above a visible page control (667 - 30 - 40) or 607 when it is
// hidden (667 - 40 - 20).
ui::Rect IntroductionViewController::frameOfEnterButton() {
  const ui::Rect bounds = view()->bounds();
  ui::Size size = enterButton_ ? enterButton_->bounds().size : ui::Size{};
  if (size.width <= 0 || size.height <= 0) size = {bounds.width() * 0.6, 40};
  const double y = pageControl()->isHidden() ? bounds.height() - size.height - 20
                                             : bounds.height() - kPageControlHeight - size.height;
  return {(bounds.width() - size.width) / 2, y, size.width, size.height};
}

void IntroductionViewController::reloadScrollViewPages() {
  auto control = pageControl();
  control->setHidden(showPageControl);
  control->setNumberOfPages(numberOfPagesInpagingScrollView());
  const auto& pages = scrollViewPages();
  auto scroll = scrollView();
  // Without pages there is no front page to measure, so the content size is left alone.
  if (pages.empty()) return;
  const ui::Size pageSize = pages.front()->frame().size;
  ui::Size content{pageSize.width * static_cast<double>(pages.size()), pageSize.height};
  double x = 0;
  // Pages are made at x 0 and set side by side here: three of 375 points start at 0, 375 and 750,
  // which fills the content width of 1125.
  for (const auto& page : pages) {
    ui::Rect frame = page->frame();
    frame.origin.x = x;
    page->setFrame(frame);
    x += frame.width();
    scroll->addSubview(page);
  }
  // One page needs no page indicator. With the control's alpha at 0 on a last page,
  // pagingScrollViewDidChangePages has nothing left to animate.
  if (pages.size() == 1) {
    enterButton()->setAlpha(1);
    control->setAlpha(0);
  }
  // A single page is one point wider than the view, so that it can still be dragged and the
  // guide ended by a swipe.
  if (content.width == scroll->bounds().width()) content.width += 1;
  scroll->setContentSize(content);
}

void IntroductionViewController::enter() {
  auto keep = shared_from_this();  // the enter action may let go of the guide
  if (didSelectedEnter) didSelectedEnter();
}

// The cast cuts the offset down to the page being left. With a width of 375 and an offset of
// 468.75 the index is 1, a quarter of the page is gone, and background 1 gets alpha 0.75 over
// background 2. A pull to the right of the first page, say to -100, still gives index 0, and the
// clamp holds its alpha at 1.
void IntroductionViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const double width = view()->bounds().width();
  const double offset = scrollView.contentOffset().x;
  if (width > 0) {
    const long index = static_cast<long>(offset / width);
    if (index >= 0 && static_cast<std::size_t>(index) < backgroundViews.size()) {
      const double alpha = 1 - (offset - static_cast<double>(index) * width) / width;
      backgroundViews[static_cast<std::size_t>(index)]->setAlpha(std::clamp(alpha, 0.0, 1.0));
    }
  }
  auto control = pageControl();
  const long pages = numberOfPagesInpagingScrollView();
  const double pageWidth = pages > 0 ? scrollView.contentSize().width / static_cast<double>(pages) : 0;
  if (pageWidth > 0) {
    // Cut down, not rounded: with pages of 375 points, offset 374 is still page 0. Rounding would
    // name the last page while it is only half in view, and scrollViewWillBeginDecelerating would
    // then end the guide on the swipe that leads to it.
    const long page = static_cast<long>(offset / pageWidth);
    control->setCurrentPage(std::clamp(page, 0L, pages - 1));
  }
  pagingScrollViewDidChangePages(scrollView);
}

// Runs on every scroll event, so the control's alpha serves as the state: only a full 1 starts the
// change to the button and only a full 0 the change back. Events that find the alpha already where
// it should be start no new animation.
void IntroductionViewController::pagingScrollViewDidChangePages(ui::ScrollView&) {
  auto control = pageControl();
  auto button = enterButton();
  if (isLast(*control)) {
    if (control->alpha() == 1) {
      button->setAlpha(0);
      ui::View::animate(kFadeSeconds, [button, control] {
        button->setAlpha(1);
        control->setAlpha(0);
      });
    }
  } else if (control->alpha() == 0) {
    ui::View::animate(kFadeSeconds, [button, control] {
      button->setAlpha(0);
      control->setAlpha(1);
    });
  }
}

// Keeps the starting offset, since the direction of the drag is worked out only when the finger
// lifts.
void IntroductionViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
  dragStartX_ = scrollView.contentOffset().x;
}

void IntroductionViewController::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
  // The finger's way is against the content's: it moved left when the content moved right.
  const double translation = dragStartX_ - scrollView.contentOffset().x;
  // A drag from 750 to 780 on the third of three pages gives -30 and no next page, so the guide
  // ends. A drag from 375 to 700 still counts as the second page, has a next one, and merely
  // scrolls on.
  if (translation < 0 && !hasNext(*pageControl())) enter();
}

bool IntroductionViewController::hasNext(const ui::PageControl& pageControl) {
  return pageControl.currentPage() + 1 < pageControl.numberOfPages();
}

// Not simply the opposite of hasNext: with no pages and a current page of 0, both are false.
bool IntroductionViewController::isLast(const ui::PageControl& pageControl) {
  return pageControl.currentPage() + 1 == pageControl.numberOfPages();
}

}  // namespace vorn

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Forward.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace vorn {

// The first-run guide: full-screen pictures, one page each, that the user swipes through once
// after installing or updating the app; swiping on past the last page ends it (the enter
// action). Pictures named for 375-point screens replace the others on screens 375 to 413
// points wide; optional background pictures fade as their page leaves. Loading the view marks
// the guide as shown for this app version ("isHadShowedGuide" + version in the user defaults).
// The application delegate lays its view over the window. Main run loop only.
class IntroductionViewController : public ui::ViewController, public ui::ScrollViewDelegate {
 public:
  // Cover names, or none to have one transparent page per background name.
  IntroductionViewController(std::optional<std::vector<std::string>> coverNames,
                             std::optional<std::vector<std::string>> backgroundNames);
  ~IntroductionViewController() override;

  // The user-defaults key that marks the guide as shown for this version.
  static std::string shownKey();

  std::vector<std::string> coverImageNames;
  std::optional<std::vector<std::string>> backgroundImageNames;
  std::vector<std::string> coverImage375Names;
  std::vector<std::string> background375Names;
  std::vector<std::shared_ptr<ui::ImageView>> backgroundViews;
  // YES hides the page control (copied into its hidden flag when the pages are laid out).
  bool showPageControl = false;
  std::function<void()> didSelectedEnter;

  // Made on first read.
  const std::vector<std::shared_ptr<ui::ImageView>>& scrollViewPages();
  std::shared_ptr<ui::ScrollView> scrollView();
  std::shared_ptr<ui::PageControl> pageControl();
  std::shared_ptr<ui::Button> enterButton();

  void setCover375Names(std::vector<std::string> coverNames, std::vector<std::string> backgroundNames);
  void setShowPageControl(bool show) { showPageControl = show; }
  void setDidSelectedEnter(std::function<void()> action) { didSelectedEnter = std::move(action); }

  void viewDidLoad() override;
  // Runs didSelectedEnter when set.
  void enter();

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  // A left swipe with no page after the current one ends the guide.
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;

  static bool hasNext(const ui::PageControl& pageControl);
  static bool isLast(const ui::PageControl& pageControl);
  long numberOfPagesInpagingScrollView() const { return static_cast<long>(coverImageNames.size()); }

  std::string className() const override { return "IntroductionViewController"; }

 private:
  void initSelfWithCoverNames(std::optional<std::vector<std::string>> coverNames,
                              std::optional<std::vector<std::string>> backgroundNames);
  void addBackgroundViews();
  void reloadScrollViewPages();
  void pagingScrollViewDidChangePages(ui::ScrollView& scrollView);
  ui::Rect frameOfEnterButton();
  static ui::Size portraitSize();

  std::optional<std::vector<std::shared_ptr<ui::ImageView>>> pages_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<ui::Button> enterButton_;
  double dragStartX_ = 0;
};

}  // namespace vorn

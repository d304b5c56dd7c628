#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Date.h"
#include "platform/ui/Action.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class Label;

enum class RefreshState { Idle = 1, Pulling = 2, Refreshing = 3, WillRefresh = 4, NoMoreData = 5 };

// The pull-to-refresh facility's common part: a control attached to a scroll view (its
// refresh header or footer) that runs its refreshing block when the user pulls, or when
// beginRefreshing is called, until endRefreshing. The block runs on the next loop turn after the
// refreshing starts (once the control has slid into place). Main run loop only.
class RefreshComponent : public View, public ScrollAttachment {
 public:
  using Block = std::function<void()>;

  RefreshState state() const { return state_; }
  bool isRefreshing() const { return state_ == RefreshState::Refreshing || state_ == RefreshState::WillRefresh; }
  virtual void beginRefreshing();
  virtual void endRefreshing();
  Block refreshingBlock;
  template <class T>
  void setRefreshingTarget(T* target, void (T::*method)()) {
    auto weak = detail::weakTarget(target);
    const bool owned = !weak.expired();
    refreshingBlock = [weak, owned, target, method] {
      std::shared_ptr<const void> alive;
      if (owned && !(alive = weak.lock())) return;
      (target->*method)();
    };
  }
  // The scroll view it is attached to.
  std::shared_ptr<ScrollView> scrollView() const { return std::dynamic_pointer_cast<ScrollView>(superview()); }

  // The state text: its own per state, and whether it shows.
  void setTitle(const std::string& title, RefreshState state) { titles_[state] = title; }
  std::string titleForState(RefreshState state) const;
  bool isStateLabelHidden() const { return stateLabelHidden_; }
  void setStateLabelHidden(bool hidden) { stateLabelHidden_ = hidden; }

  void describe(ViewDescription& d) const override;
  std::string shownTitle() const override { return stateLabelHidden_ ? std::string() : titleForState(state_); }

 protected:
  explicit RefreshComponent(double height);
  virtual void setState(RefreshState state);
  void runBlockSoon();
  double height_;

 private:
  RefreshState state_ = RefreshState::Idle;
  std::map<RefreshState, std::string> titles_;
  bool stateLabelHidden_ = false;
};

// A header above the content: a pull down past its height then a release starts refreshing;
// while it refreshes the content stays pulled down by the header's height.
class RefreshHeader : public RefreshComponent {
 public:
  static constexpr double kHeight = 54;
  RefreshHeader();
  static std::shared_ptr<RefreshHeader> headerWithRefreshingBlock(Block block);

  // The time of the last end of refreshing (none before the first).
  std::optional<platform::Date> lastUpdatedTime() const { return lastUpdatedTime_; }
  bool isLastUpdatedTimeLabelHidden() const { return timeLabelHidden_; }
  void setLastUpdatedTimeLabelHidden(bool hidden) { timeLabelHidden_ = hidden; }
  bool automaticallyChangeAlpha() const { return automaticallyChangeAlpha_; }
  void setAutomaticallyChangeAlpha(bool changes) { automaticallyChangeAlpha_ = changes; }

  void beginRefreshing() override;
  void endRefreshing() override;
  void scrollViewDidScroll(ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ScrollView& scrollView) override;
  void didMoveToSuperview() override;
  void describe(ViewDescription& d) const override;

 private:
  std::optional<platform::Date> lastUpdatedTime_;
  bool timeLabelHidden_ = false;
  bool automaticallyChangeAlpha_ = false;
  double insetAdded_ = 0;
};

// A footer after the content: when the user drags the end of the content into view (or taps
// the footer) it starts loading more; endRefreshingWithNoMoreData leaves it saying so until
// resetNoMoreData.
class RefreshFooter : public RefreshComponent {
 public:
  static constexpr double kHeight = 44;
  RefreshFooter();
  static std::shared_ptr<RefreshFooter> footerWithRefreshingBlock(Block block);

  void endRefreshingWithNoMoreData();
  void resetNoMoreData();
  bool automaticallyRefresh() const { return automaticallyRefresh_; }
  void setAutomaticallyRefresh(bool automatic) { automaticallyRefresh_ = automatic; }

  void beginRefreshing() override;
  void scrollViewDidScroll(ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ScrollView& scrollView) override;
  void willMoveToSuperview(View* newSuperview) override;
  void didMoveToSuperview() override;
  void layoutSubviews() override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void describe(ViewDescription& d) const override;

 private:
  void place();
  bool endInView(const ScrollView& scrollView) const;
  bool automaticallyRefresh_ = true;
  double insetAdded_ = 0;
};

}  // namespace ui

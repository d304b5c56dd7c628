/*
 * Runs pull-to-refresh and load-more controls that live inside a scroll view and start a block
 * when the user drags far enough. Scroll callbacks compare the content offset with the insets and
 * move the state, and beginRefreshing then queues the block for a later completion. The header
 * widens the top inset only while it refreshes, whereas the footer widens the bottom inset for as
 * long as it is attached. Each remembers in insetAdded_ what it added, so that it takes back just
 * that amount and leaves the rest of the inset to others.
 */
#include "platform/ui/Refresh.h"

#include "platform/ui/Animation.h"

namespace ui {

namespace {

const char* stateFlag(RefreshState s) {
  switch (s) {
    case RefreshState::Pulling: return "pulling";
    case RefreshState::Refreshing:
    case RefreshState::WillRefresh: return "refreshing";
    case RefreshState::NoMoreData: return "no-more-data";
    // Idle has no flag, and describe adds nothing for a null result.
    default: return nullptr;
  }
}

}  // namespace

// ---- RefreshComponent ----

RefreshComponent::RefreshComponent(double height) : View(Rect{0, 0, 320, height}), height_(height) {}

void RefreshComponent::setState(RefreshState state) {
  state_ = state;
  setNeedsDisplay();
}

void RefreshComponent::beginRefreshing() {
  // A repeated call while refreshing changes nothing, so the block isn't queued a second time.
  if (isRefreshing()) return;
  setState(RefreshState::Refreshing);
  runBlockSoon();
}

void RefreshComponent::endRefreshing() {
  if (state_ == RefreshState::Idle) return;
  setState(RefreshState::Idle);
}

void RefreshComponent::runBlockSoon() {
  std::weak_ptr<View> weak = weak_from_this();
  Animations::complete([weak](bool) {
    auto self = std::dynamic_pointer_cast<RefreshComponent>(weak.lock());
    // State is checked again when the completion arrives: if endRefreshing came first, the block
    // is skipped. The control is held weakly, so one destroyed meanwhile is skipped too.
    if (!self || !self->isRefreshing() || !self->refreshingBlock) return;
    // The copy lets the block assign a new refreshingBlock while it runs.
    auto block = self->refreshingBlock;
    block();
  });
}

std::string RefreshComponent::titleForState(RefreshState state) const {
  auto it = titles_.find(state);
  // A state that was given no title reads as an empty text.
  return it == titles_.end() ? std::string() : it->second;
}

void RefreshComponent::describe(ViewDescription& d) const {
  View::describe(d);
  if (!stateLabelHidden_) d.text = titleForState(state_);
  if (const char* flag = stateFlag(state_)) d.flags.push_back(flag);
}

// ---- RefreshHeader ----

RefreshHeader::RefreshHeader() : RefreshComponent(kHeight) {
  setUserInteractionEnabled(false);
  setTitle("下拉可以刷新", RefreshState::Idle);
  setTitle("松开立即刷新", RefreshState::Pulling);
  setTitle("正在刷新数据中...", RefreshState::Refreshing);
}

std::shared_ptr<RefreshHeader> RefreshHeader::headerWithRefreshingBlock(Block block) {
  auto header = std::make_shared<RefreshHeader>();
  header->refreshingBlock = std::move(block);
  return header;
}

void RefreshHeader::didMoveToSuperview() {
  // Sits directly above the content's origin, from -54 to 0, so it is out of sight until the
  // content is pulled down. A superview that isn't a scroll view leaves the frame alone.
  if (auto sv = scrollView()) setFrame({0, -kHeight, sv->bounds().width(), kHeight});
}

void RefreshHeader::scrollViewDidScroll(ScrollView& sv) {
  // While refreshing, the top inset includes the header's own height, so the distance below would
  // be measured from the wrong rest position.
  if (isRefreshing()) return;
  const double rest = -sv.contentInset().top;
  // How far the content is pulled below its rest position. With a top inset of 64 and an offset of
  // -130, rest is -64 and pulled is 66, which is past 54 and arms the header; at 27 the automatic
  // alpha would be 0.5.
  const double pulled = rest - sv.contentOffset().y;
  if (automaticallyChangeAlpha_) setAlpha(std::clamp(pulled / kHeight, 0.0, 1.0));
  // Only a finger on the view arms or disarms the header; content moving by itself changes the
  // alpha at most.
  if (!sv.isDragging()) return;
  if (state() == RefreshState::Idle && pulled > kHeight) {
    setState(RefreshState::Pulling);
  } else if (state() == RefreshState::Pulling && pulled <= kHeight) {
    setState(RefreshState::Idle);
  }
}

void RefreshHeader::scrollViewDidEndDragging(ScrollView&) {
  // Pulling means the header was past its height at the last drag step, so a pull that went back
  // before the release doesn't start anything.
  if (state() == RefreshState::Pulling) beginRefreshing();
}

void RefreshHeader::beginRefreshing() {
  // Checked here as well as in the base method, because the inset below would otherwise be added
  // twice.
  if (isRefreshing()) return;
  auto sv = scrollView();
  if (sv) {
    // The content stays pulled down by the header while it refreshes.
    auto inset = sv->contentInset();
    inset.top += kHeight;
    insetAdded_ = kHeight;
    sv->setContentInset(inset);
    // During a drag the offset is left to the finger. Otherwise the content moves to its new rest
    // position: a top inset of 64 becomes 118 and the offset -118, which brings the header into
    // view.
    if (!sv->isDragging()) sv->setContentOffset({sv->contentOffset().x, -inset.top});
  }
  if (automaticallyChangeAlpha_) setAlpha(1);
  RefreshComponent::beginRefreshing();
}

void RefreshHeader::endRefreshing() {
  // Not refreshing, for example still Pulling: no inset was added and no refresh ended, so the
  // inset and the last updated time stay as they are.
  if (!isRefreshing()) {
    RefreshComponent::endRefreshing();
    return;
  }
  RefreshComponent::endRefreshing();
  lastUpdatedTime_ = platform::Date::now();
  auto sv = scrollView();
  // A refresh begun without a scroll view added no inset, so there is none to take back.
  if (!sv || insetAdded_ == 0) return;
  auto inset = sv->contentInset();
  inset.top -= insetAdded_;
  insetAdded_ = 0;
  sv->setContentInset(inset);
  // Content resting in the room just removed is brought back, for example from -118 to -64. A user
  // who has scrolled further down meanwhile keeps their place.
  if (sv->contentOffset().y < -inset.top) sv->setContentOffset({sv->contentOffset().x, -inset.top});
}

void RefreshHeader::describe(ViewDescription& d) const {
  auto sv = scrollView();
  // An idle header counts as hidden while the content is at or past its rest position; once pulled
  // below it, the header is described with its idle title.
  if (state() == RefreshState::Idle && (!sv || sv->contentOffset().y >= -sv->contentInset().top)) {
    d.transparent = true;  // above the content, out of sight
    return;
  }
  RefreshComponent::describe(d);
  d.kind = "RefreshHeader";
}

// ---- RefreshFooter ----

RefreshFooter::RefreshFooter() : RefreshComponent(kHeight) {
  setTitle("点击或上拉加载更多", RefreshState::Idle);
  setTitle("正在加载更多的数据...", RefreshState::Refreshing);
  setTitle("已经全部加载完毕", RefreshState::NoMoreData);
}

std::shared_ptr<RefreshFooter> RefreshFooter::footerWithRefreshingBlock(Block block) {
  auto footer = std::make_shared<RefreshFooter>();
  footer->refreshingBlock = std::move(block);
  return footer;
}

void RefreshFooter::didMoveToSuperview() {
  auto sv = scrollView();
  // The room is added once per attachment; willMoveToSuperview sets insetAdded_ back to 0 so that
  // the next scroll view gets its own.
  if (!sv || insetAdded_ != 0) return;
  // The footer takes room after the content.
  auto inset = sv->contentInset();
  inset.bottom += kHeight;
  insetAdded_ = kHeight;
  sv->setContentInset(inset);
  place();
}

// Gives the room back to the scroll view being left, which relies on superview() still being the
// old one at this point.
void RefreshFooter::willMoveToSuperview(View*) {
  auto sv = scrollView();
  if (!sv || insetAdded_ == 0) return;
  auto inset = sv->contentInset();
  inset.bottom -= insetAdded_;
  insetAdded_ = 0;
  sv->setContentInset(inset);
}

void RefreshFooter::place() {
  // The top edge follows the content's height, which changes as rows load, so scrolling and layout
  // both call this again.
  if (auto sv = scrollView()) setFrame({0, sv->contentSize().height, sv->bounds().width(), kHeight});
}

void RefreshFooter::layoutSubviews() { place(); }

bool RefreshFooter::endInView(const ScrollView& sv) const {
  const double contentHeight = sv.contentSize().height;
  if (contentHeight <= 0) return false;
  const double visibleBottom = sv.contentOffset().y + sv.bounds().height();
  // The whole footer must be visible, not just its edge: with content of 1000 in a view of 600 the
  // offset has to reach 444. The small tolerance absorbs rounding in the sums.
  return contentHeight + kHeight <= visibleBottom + 1e-9;
}

void RefreshFooter::scrollViewDidScroll(ScrollView& sv) {
  place();
  // Requiring a drag keeps a scroll made by code from loading more; requiring Idle keeps one load
  // from starting on top of another.
  if (!automaticallyRefresh_ || state() != RefreshState::Idle || !sv.isDragging()) return;
  // Content longer than the view: the footer coming fully into view starts loading.
  const bool fills = sv.contentInset().top + sv.contentSize().height > sv.bounds().height();
  if (fills && endInView(sv)) beginRefreshing();
}

void RefreshFooter::scrollViewDidEndDragging(ScrollView& sv) {
  // Empty content never starts loading from a drag, as there is nothing yet to continue.
  if (!automaticallyRefresh_ || state() != RefreshState::Idle || sv.contentSize().height <= 0) return;
  // Content shorter than the view: a drag upwards starts loading.
  const bool fills = sv.contentInset().top + sv.contentSize().height > sv.bounds().height();
  // An offset above the rest position means the content was dragged upwards: with a top inset of
  // 64, -50 starts loading and -64 doesn't. Longer content is left to scrollViewDidScroll.
  if (!fills && sv.contentOffset().y > -sv.contentInset().top) beginRefreshing();
}

void RefreshFooter::beginRefreshing() {
  // Once everything is loaded, even a call from code starts nothing until the state is reset.
  if (state() == RefreshState::NoMoreData) return;
  RefreshComponent::beginRefreshing();
}

// Also ends a refresh in progress, since isRefreshing is false in this state; a block still queued
// is then skipped.
void RefreshFooter::endRefreshingWithNoMoreData() { setState(RefreshState::NoMoreData); }

void RefreshFooter::resetNoMoreData() {
  // Other states are left alone, so calling this during a load doesn't cut it short.
  if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

void RefreshFooter::touchesEnded(const std::vector<Touch>& touches) {
  // A tap works even with automatic refreshing turned off, which governs drags only. In other
  // states the touch goes on to the ordinary view handling.
  if (state() == RefreshState::Idle) {
    beginRefreshing();
    return;
  }
  View::touchesEnded(touches);
}

void RefreshFooter::describe(ViewDescription& d) const {
  auto sv = scrollView();
  // The frame lies in the scroll view's content coordinates, so it is compared with the scroll
  // view's bounds. Without a scroll view the footer is described in full.
  if (sv && !Rect{frame().origin, frame().size}.intersects(sv->bounds())) {
    d.transparent = true;  // below what shows
    return;
  }
  RefreshComponent::describe(d);
  d.kind = "RefreshFooter";
}

}  // namespace ui

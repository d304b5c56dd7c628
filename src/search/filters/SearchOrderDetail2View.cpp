/*
 * Wires the subviews once the nib has loaded, then sets every frame by hand. awakeFromNib fills
 * cateArr and connects the table, the jump field and the five tabs; from then on layoutSubviews
 * stacks the rows from top to bottom using cateLayoutH, searchBarLayoutH and
 * tableViewBottomLayout. A change to one of those heights, to a tab's title or to its visibility
 * therefore needs setNeedsLayout to show. The subviews are held weakly, so each use locks its
 * pointer and skips a view that is gone.
 */
#include "search/filters/SearchOrderDetail2View.h"

// The page itself: its looks, its views from the nib, its size and its small helpers. The
// levels, tabs, rows, jumping, index letter, table, fetching and the choice are in the
// SearchOrderDetail2View….cpp files of those names.

#include <algorithm>
#include <cmath>

#include "catalogue/requests/GameListVersionCheck.h"
#include "catalogue/records/DataGameListModel.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Bundle.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetrics.h"
#include "search/filters/SearchOrderDetail2ViewParts.h"
#include "search/filters/SearchOrderView.h"

namespace vorn {

namespace {

using platform::Value;

const ui::Color kOpenGrey = ui::Color::rgb255(154, 154, 154);

// A missing or unreadable list gives no kinds rather than an error. Rows that are not dictionaries
// are skipped, so an index into the result need not be the row's index in the plist.
DataGameAreaModel::List readKinds() {
  DataGameAreaModel::List kinds;
  auto path = platform::Bundle::main()->pathForResource("BasicTypeProfile", "plist");
  if (!path) return kinds;
  const Value profile = platform::PropertyList::read(*path);
  if (!profile.isArray()) return kinds;
  for (std::size_t i = 0; i < profile.count(); ++i) {
    const Value row = profile[i];
    if (!row.isObject()) continue;
    kinds.push_back(chooser_page::entryWith(row["Id"], row["Name"]));
  }
  return kinds;
}

}  // namespace

SearchOrderDetail2View::SearchOrderDetail2View(const ui::Rect& frame) : SearchOrderBaseDetailView(frame) {}

// Changes only colour and background; the title stays whatever the tab last carried.
void SearchOrderDetail2View::shownLook(const std::shared_ptr<ui::Button>& tab) {
  if (!tab) return;
  tab->setBackgroundImage(ui::Image::imageNamed("categoryBtnStatus_Normal"));
  tab->setTitleColor(chooser_page::kTextGrey);
}

// The title has to be set here and not later, because layoutSubviews measures currentTitle to size
// the tab. An empty name measures 0 and leaves the tab at its equal share.
void SearchOrderDetail2View::chosenLook(const std::shared_ptr<ui::Button>& tab, const std::string& name) {
  if (!tab) return;
  tab->setTitle(name);
  tab->setBackgroundImage(ui::Image::imageNamed("categoryBtnStatus_Seleted"));
  tab->setTitleColor(chooser_page::kChosenOrange);
  setNeedsLayout();  // a long name widens its tab
}

void SearchOrderDetail2View::openLook(const std::shared_ptr<ui::Button>& tab) {
  if (!tab) return;
  tab->setBackgroundImage(nullptr);
  tab->setTitleColor(kOpenGrey);
}

// The observer is removed only if it was registered, which observingKeyboard_ records. The timer's
// block holds the page weakly and would find it gone, so invalidating merely spares the wake-up.
SearchOrderDetail2View::~SearchOrderDetail2View() {
  if (observingKeyboard_) platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (indexHideTimer_) indexHideTimer_->invalidate();
}

// Needs a shared_ptr that already owns the page, so it cannot be used in the constructor or the
// destructor.
std::shared_ptr<SearchOrderDetail2View> SearchOrderDetail2View::self() {
  return std::static_pointer_cast<SearchOrderDetail2View>(shared_from_this());
}

// Null unless the page lies directly on a SearchOrderView. On the choose-goods screen, or before
// the page is added to the panel, callers must expect null.
std::shared_ptr<SearchOrderView> SearchOrderDetail2View::panel() const {
  return std::dynamic_pointer_cast<SearchOrderView>(superview());
}

void SearchOrderDetail2View::awakeFromNib() {
  SearchOrderBaseDetailView::awakeFromNib();
  auto me = self();
  if (auto table = tableView.lock()) {
    table->setDelegate(me);
    table->setDataSource(me);
    // A footer of almost no height stops the table from drawing separators for empty rows below
    // the last entry.
    table->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, bounds().width(), 0.001}));
    table->setSectionIndexColor(ui::Color::rgba(0.6, 0.6, 0.6));
    table->setSectionIndexBackgroundColor(ui::Color::whiteColor());
    table->setSectionIndexTrackingBackgroundColor(ui::Color::whiteColor());
    table->setSeparatorColor(ui::Color::rgb255(215, 217, 215));
    table->registerClass<ui::TableViewCell>(chooser_page::kCellIdentifier);
    // Taken before the first layoutSubviews replaces the nib's frame.
    tableViewHeight = table->frame().height();
  }
  if (auto letter = indexLabel.lock()) {
    // Half of 58: a label 58 points square becomes a circle.
    letter->setCornerRadius(29);
    letter->setClipsToBounds(true);
    letter->setHidden(true);
  }
  cateArr = readKinds();
  if (auto field = searchBar.lock()) {
    // The icon starts at 5 and is 15 wide, so it ends at the holder's right edge (5 + 15 = 20) and
    // keeps a gap of 5 on its left.
    auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 20, 15});
    holder->setBackgroundColor(ui::Color::clearColor());
    auto icon = std::make_shared<ui::ImageView>(ui::Rect{5, 0, 15, 15});
    icon->setImage(ui::Image::imageNamed("searchBar_icong"));
    holder->addSubview(icon);
    field->setLeftView(holder);
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setDelegate(me);
    field->addTarget(this, &SearchOrderDetail2View::textFieldEditingChanged, ui::ControlEvent::EditingChanged);
  }
  for (unsigned long level = kKindLevel; level <= kCampLevel; ++level) {
    if (auto tab = tabOfLevel(level)) tab->addTarget(this, &SearchOrderDetail2View::btnClick, ui::ControlEvent::TouchUpInside);
  }
}

// `top` is the running y position. On a page 320 by 500 with the kind row (40) and the jump field
// (50) shown, the tabs lie at 40, the field at 80 and the table at 130; a keyboard of 200 leaves
// the table 500 - 130 - 200 = 170.
void SearchOrderDetail2View::layoutSubviews() {
  SearchOrderBaseDetailView::layoutSubviews();
  const double width = bounds().width();
  double top = 0;
  if (auto kind = cateBtn.lock()) {
    kind->setFrame({0, 0, width, cateLayoutH});
    // A hidden kind tab keeps its frame but takes no room, so the tabs below move up to 0.
    if (cateLayoutH > 0 && !kind->isHidden()) top += cateLayoutH;
  }
  // Only visible tabs share the width; the camp tab joins once its list has arrived.
  std::vector<std::shared_ptr<ui::Button>> shown;
  for (unsigned long level = kGameLevel; level <= kCampLevel; ++level) {
    auto tab = tabOfLevel(level);
    if (tab && !tab->isHidden()) shown.push_back(tab);
  }
  // Each tab takes its share of the width, or as much as its title needs on one line: the row then
  // swipes sideways, so that a long chosen name shows whole.
  const double share = shown.empty() ? width : width / static_cast<double>(shown.size());
  double x = 0;
  for (const auto& tab : shown) {
    const std::string title = tab->currentTitle();
    const ui::Font font = tab->titleLabel()->font();
    // At a width of 320 four tabs have a share of 80. A title measuring 90.3 needs 91 + 24 = 115,
    // so with the other three at 80 the row becomes 355 wide and can be swiped.
    const double needed = title.empty() ? 0 : std::ceil(ui::TextMetrics::sizeWithFont(title, font).width) + 2 * kTabTitlePadding;
    const double tabWidth = std::max(share, needed);
    tab->setFrame({x, 0, tabWidth, kTabRowHeight});
    x += tabWidth;
  }
  if (auto row = tabScrollView.lock()) {
    row->setFrame({0, top, width, kTabRowHeight});
    // Never narrower than the page, so tabs that fit leave nothing to swipe.
    row->setContentSize({std::max(x, width), kTabRowHeight});
    // The tab of the level shown stays in sight as the names change.
    if (auto current = tabOfLevel(type); current && !current->isHidden()) row->scrollRectToVisible(current->frame(), false);
  }
  top += kTabRowHeight;
  if (auto field = searchBar.lock()) {
    field->setFrame({10, top, width - 20, searchBarLayoutH});
    top += searchBarLayoutH;
  }
  if (auto table = tableView.lock()) {
    // A keyboard taller than the space left would make the height negative, hence the floor of 0.
    table->setFrame({0, top, width, std::max(0.0, bounds().height() - top - tableViewBottomLayout)});
  }
  // Centred in the space below the field without subtracting the keyboard, so the letter stays put
  // when the keyboard appears.
  if (auto letter = indexLabel.lock()) letter->setCenter({width / 2, top + std::max(0.0, bounds().height() - top) / 2});
}

ui::Size SearchOrderDetail2View::getSize() {
  const auto screen = ui::Screen::mainScreen().bounds();
  return {screen.width(), screen.height() - 200};
}

// Any other level gives null, including 0, the value of `type` before the first level shows; the
// callers here test for it.
std::shared_ptr<ui::Button> SearchOrderDetail2View::tabOfLevel(unsigned long level) const {
  switch (level) {
    case kKindLevel: return cateBtn.lock();
    case kGameLevel: return gameBtn.lock();
    case kAreaLevel: return areaBtn.lock();
    case kServerLevel: return serverBtn.lock();
    case kCampLevel: return campBtn.lock();
    default: return nullptr;
  }
}

// 0 is also a real kind code, so the result alone does not tell whether a categoryModel is set.
long long SearchOrderDetail2View::currentKind() const {
  return categoryModel ? categoryModel->basictype.intValue() : 0;
}

void SearchOrderDetail2View::warn(const std::string& message) {
  UIKitHelper::showWarningTopAlertNavViewOfMessage(message, kWarningSeconds);
}

// The version check is not in the tracker and is added by hand. It counts while it is waiting too,
// not only while it runs.
int SearchOrderDetail2View::requestsUnderWay() const {
  int count = requests_.underWay();
  if (versionCheck_ && (versionCheck_->isRunning() || versionCheck_->isWaiting())) ++count;
  return count;
}

void SearchOrderDetail2View::cancelRequests() {
  requests_.cancelAll();
  stopVersionCheck(versionCheck_);
  if (indexHideTimer_) indexHideTimer_->invalidate();
  indexHideTimer_.reset();
}

void SearchOrderDetail2View::reloadTable() {
  if (auto table = tableView.lock()) table->reloadData();
}

void SearchOrderDetail2View::endEditingText() {
  if (auto field = searchBar.lock()) {
    field->setText("");
    field->resignFirstResponder();
  }
}

// Row 0 of section 0 must exist, so an empty first section ends the call before the reload as
// well. The reload comes before the scroll so that the table's row counts match dataArr when the
// path is looked up.
void SearchOrderDetail2View::scrollToFirstRow(bool animated) {
  auto table = tableView.lock();
  if (!table || dataArr.empty() || dataArr.front().empty()) return;
  table->reloadData();
  table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0), ui::TableViewScrollPosition::Top, animated);
}

}  // namespace vorn

/*
 * Builds two host screens that put a filter panel under a bar of buttons, and the helpers that
 * drive and read the sift page. A tap on a bar button settles which button is selected, then tells
 * the panel to open or close that page; the panel answers through the delegate methods, which log
 * the call in the host's calls. The selected button is the host's record of the open page, so both
 * click handlers drop taps while the panel animates.
 */
#include "FiltersTest.h"

#include "foundation/kit/UIKitRequestDisplay.h"
#include "platform/ui/Screen.h"

namespace vorn::test {

// ---- hosts

void SearchHost::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const double width = ui::Screen::mainScreen().bounds().width();
  const double height = ui::Screen::mainScreen().bounds().height();
  // The bar of three tabs under the navigation bar, then the panel below it.
  for (long i = 0; i < 3; ++i) {
    auto tab = std::make_shared<ui::Button>(ui::Rect{width / 3 * static_cast<double>(i), 64, width / 3, 40});
    // The click handler gets the page type back as tag - 200, so the third tab carries 202 and
    // opens type 2.
    tab->setTag(200 + i);
    tab->setName("orderBtn" + std::to_string(i));
    tab->setTitle(i == 0 ? "游戏" : i == 1 ? "排序" : "筛选");
    tab->addTarget(this, &SearchHost::orderBtnClick, ui::ControlEvent::TouchUpInside);
    view()->addSubview(tab);
    tabs.push_back(tab);
  }
  // Sits at the foot of the middle tab: 12 high from y 90, it ends at 102, just above the panel's
  // top at 104.
  sortLabel = std::make_shared<ui::Label>(ui::Rect{width / 3, 104 - 14, width / 3, 12});
  sortLabel->setTag(SearchOrderView::kSortLabelTag);
  sortLabel->setName("orderTitle1");
  view()->addSubview(sortLabel);

  panel = std::make_shared<SearchOrderView>(ui::Rect{0, 104, width, height - 104});
  panel->setName("searchOrderView");
  view()->addSubview(panel);
  panel->awakeFromNib();
  criteria->limit = 15;
  // The cast needs a host already owned by a shared_ptr, which show() sees to by using
  // make_shared. The criteria are shared with the panel, so a test may still change them after the
  // screen is up.
  panel->setDelegate(std::dynamic_pointer_cast<SearchHost>(shared_from_this()));
  panel->setSearchModel(criteria);
  panel->setGoodType(criteria->BasicType.intValue());
}

void SearchHost::orderBtnClick(ui::Button& button) {
  if (panel->isAnimating) return;
  // Read before the loop clears the tabs, this one included. Read afterwards it would be true on
  // each tap, and a second tap could not close the page.
  const bool open = !button.isSelected();
  for (const auto& tab : tabs) tab->setSelected(false);
  button.setSelected(open);
  panel->showOrHideSearchOrderViewWithOrderType(button.tag() - 200, open);
}

void SearchHost::closeCurrentSearchOrderView() {
  // Stores the price as it stands now, so a test can tell whether the criteria were written before
  // or after the close.
  calls.push_back({"close", criteria->lowPrice});
  for (const auto& tab : tabs) {
    if (!tab->isSelected()) continue;
    tab->setSelected(false);
    panel->showOrHideSearchOrderViewWithOrderType(tab->tag() - 200, false);
  }
}

void SearchHost::tableViewBeginRefreshing() {
  calls.push_back({"reload", criteria->lowPrice});
  ++reloads;
}

void GoodsHost::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const double width = ui::Screen::mainScreen().bounds().width();
  const double height = ui::Screen::mainScreen().bounds().height();
  // The order counts: it puts the sort button in buttons[0] and the sift button in buttons[1],
  // where the tests look for them.
  for (long tag : {CommoditySiftView::kSortTag, CommoditySiftView::kSiftTag}) {
    const double x = tag == CommoditySiftView::kSortTag ? 0 : width / 2;
    auto button = std::make_shared<ui::Button>(ui::Rect{x, 64, width / 2, 40});
    button->setTag(tag);
    button->setName(tag == CommoditySiftView::kSortTag ? "zoHeButton" : "siftButton");
    button->setTitle(tag == CommoditySiftView::kSortTag ? "综合" : "筛选");
    button->addTarget(this, &GoodsHost::siftButtonClick, ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
    buttons.push_back(button);
  }
  sortLabel = std::make_shared<ui::Label>(ui::Rect{0, 104 - 14, width / 2, 12});
  sortLabel->setTag(CommoditySiftView::kSortLabelTag);
  sortLabel->setName("sortTitle");
  view()->addSubview(sortLabel);

  // The panel gets neither record nor delegate here; a test fills the record first and hands both
  // over itself.
  panel = std::make_shared<CommoditySiftView>(ui::Rect{0, 104, width, height - 104});
  panel->setName("siftView");
  view()->addSubview(panel);
}

void GoodsHost::siftButtonClick(ui::Button& button) {
  if (panel->isAnimating) return;
  const bool open = !button.isSelected();
  for (const auto& other : buttons) other->setSelected(false);
  button.setSelected(open);
  panel->showOrHideSiftViewWithType(button.tag(), open);
}

void GoodsHost::closeCurrentSiftView() {
  calls.push_back("close");
  for (const auto& button : buttons) {
    if (!button->isSelected()) continue;
    button->setSelected(false);
    panel->showOrHideSiftViewWithType(button->tag(), false);
  }
}

void GoodsHost::refreshTableView() { calls.push_back("refresh"); }

// ---- fixture

void FiltersTest::SetUp() {
  MarketTest::SetUp();
  UIKitRequestDisplay::install();  // as the coordinator does at start-up
  registerSearchNibs();
  ui::Animations::clearLog();
}

std::shared_ptr<ui::Button> FiltersTest::chip(SearchOrderDetail3View& page, long row, long position) {
  auto table = page.tableView.lock();
  if (!table) return nullptr;
  const auto path = ui::IndexPath::indexPathForRow(row, 0);
  // Scrolled without animation so that the row's cell is on hand for the lookup on the next line.
  // The chip is then found by tag, position 2 being tag 102.
  table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
  auto cell = std::dynamic_pointer_cast<SearchOrderDetail3Cell>(table->cellForRowAtIndexPath(path));
  if (!cell) return nullptr;
  auto container = cell->containerView.lock();
  if (!container) return nullptr;
  return std::dynamic_pointer_cast<ui::Button>(container->viewWithTag(100 + position));
}

void FiltersTest::tapChip(SearchOrderDetail3View& page, long row, long position) {
  auto button = chip(page, row, position);
  ASSERT_NE(button, nullptr) << "no chip " << position << " in row " << row;
  std::string error;
  ASSERT_TRUE(button->tap(&error)) << error;
}

// Reads the model instead of the buttons, so the row need not be on screen. A row out of range
// also gives an empty list, so an empty result alone does not prove that the row exists.
std::vector<long> FiltersTest::chosen(const SearchOrderDetail3View& page, long row) {
  std::vector<long> tags;
  if (row < 0 || static_cast<std::size_t>(row) >= page.dataArr.size()) return tags;
  for (const auto& [key, tag] : page.dataArr[static_cast<std::size_t>(row)]->selectedItem.json().items())
    tags.push_back(static_cast<long>(platform::Value(tag).intValue()));
  return tags;
}

std::vector<std::string> FiltersTest::rowTitles(const SearchOrderDetail3View& page) {
  std::vector<std::string> titles;
  for (const auto& row : page.dataArr) titles.push_back(row->title.stringValue());
  return titles;
}

platform::Json FiltersTest::body(const SearchDataModel& criteria) {
  return RequestTemplate::requestWithSearchModel(criteria)->toDictionary().json();
}

namespace {
// Walks the tree depth first and adds a match before its children, which are searched as well. The
// contains checks come first because a const node cannot gain a missing key on lookup.
void collect(const platform::Json& node, const std::string& field, std::vector<platform::Json>& out) {
  if (!node.is_object()) return;
  if (node.contains("field") && node["field"] == field) out.push_back(node);
  if (node.contains("queryList") && node["queryList"].is_array())
    for (const auto& child : node["queryList"]) collect(child, field, out);
}
}  // namespace

std::vector<platform::Json> FiltersTest::leaves(const platform::Json& body, const std::string& field) {
  std::vector<platform::Json> out;
  if (body.is_object() && body.contains("lstQuery")) collect(body["lstQuery"], field, out);
  return out;
}

}  // namespace vorn::test

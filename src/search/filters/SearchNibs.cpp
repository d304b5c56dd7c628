/*
 * Builds the filter pages' views in code and registers each builder under the nib name that
 * loaders ask for. A builder creates a page, adds its subviews, points the page's outlets at them
 * and returns the top-level objects. Pages start with height 0, since the panels grow them when
 * they open. The order of the returned objects matters, because loaders pick a page by its
 * position, such as the last object for the sort page.
 */
#include "search/filters/SearchNibs.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "search/filters/CommoditySiftView.h"
#include "search/filters/SearchOrderDetail1View.h"
#include "search/filters/SearchOrderDetail2View.h"
#include "search/filters/SearchOrderDetail3Cell.h"
#include "search/filters/SearchOrderDetail3View.h"
#include "search/filters/SearchOrderDetailCategory.h"

namespace vorn {

namespace {


// The argument, unused by the builders here, is left unnamed; it is there to fit the signature the
// registry takes.
std::vector<std::shared_ptr<ui::View>> makeSortPage(const std::shared_ptr<void>&) {
  auto page = std::make_shared<SearchOrderDetail1View>(ui::Rect{0, 0, ui::screenWidth(), 0});
  page->setBackgroundColor(ui::Color::whiteColor());
  auto table = std::make_shared<ui::TableView>(page->bounds());
  table->setName("tableView");
  table->setBackgroundColor(ui::Color::whiteColor());
  // The page's tableView outlet is weak, so being a subview is what keeps the table alive after
  // this function returns.
  page->addSubview(table);
  page->tableView = table;
  return {page};
}

std::vector<std::shared_ptr<ui::View>> makeChooserPage(const std::shared_ptr<void>&) {
  const double width = ui::screenWidth();
  auto page = std::make_shared<SearchOrderDetail2View>(ui::Rect{0, 0, width, 0});
  page->setBackgroundColor(ui::Color::whiteColor());
  // Each entry pairs a button's name and title with a pointer to the page's outlet member, so one
  // loop can build the buttons and fill the outlets. The order of the entries also decides the
  // tags.
  const struct {
    const char* name;
    const char* title;
    std::weak_ptr<ui::Button> SearchOrderDetail2View::*outlet;
  } tabs[] = {{"cateBtn", "商品类型", &SearchOrderDetail2View::cateBtn},
              {"gameBtn", "游戏", &SearchOrderDetail2View::gameBtn},
              {"areaBtn", "游戏区", &SearchOrderDetail2View::areaBtn},
              {"serverBtn", "游戏服", &SearchOrderDetail2View::serverBtn},
              {"campBtn", "阵营", &SearchOrderDetail2View::campBtn}};
  // Tags count up from the base in table order: cateBtn gets base + 1, gameBtn base + 2, and so on
  // to campBtn with base + 5. Moving an entry changes its tag.
  long tag = SearchOrderDetail2View::kTabTagBase + 1;
  auto tabRow = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, width, SearchOrderDetail2View::kTabRowHeight});
  tabRow->setName("tabScrollView");
  tabRow->setShowsHorizontalScrollIndicator(false);
  page->tabScrollView = tabRow;
  for (const auto& tab : tabs) {
    // Four of the five buttons share the scrolling row, hence a quarter of the width each: 80
    // points on a screen 320 wide. They all start at x 0; only their size is settled here.
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, width / 4, SearchOrderDetail2View::kTabRowHeight});
    button->setName(tab.name);
    button->setTitle(tab.title);
    button->setTag(tag++);
    button->setTitleColor(ui::Color::rgb255(74, 74, 74));
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    // The kind tab has a row of its own above the others.
    ui::View& row = tab.outlet == &SearchOrderDetail2View::cateBtn ? static_cast<ui::View&>(*page) : *tabRow;
    // The button needs a parent that outlives this loop, because the outlet filled next is a weak
    // pointer and would otherwise expire.
    row.addSubview(button);
    (*page).*(tab.outlet) = button;
  }
  page->addSubview(tabRow);
  // Camps show only for games that have them.
  page->campBtn.lock()->setHidden(true);
  // The field leaves 10 points free on either side, so a screen 320 wide gives it 300.
  auto field = std::make_shared<ui::TextField>(ui::Rect{10, 0, width - 20, SearchOrderDetail2View::kSearchBarShown});
  field->setName("searchBar");
  field->setPlaceholder("输入游戏名称首字母");
  field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  field->setFont(ui::Font::systemFontOfSize(14));
  field->setReturnKeyType(ui::ReturnKeyType::Search);
  page->addSubview(field);
  page->searchBar = field;
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, width, 0});
  table->setName("tableView");
  table->setBackgroundColor(ui::Color::whiteColor());
  page->addSubview(table);
  page->tableView = table;
  auto letter = std::make_shared<ui::Label>(ui::Rect{0, 0, 58, 58});
  letter->setName("indexLabel");
  letter->setFont(ui::Font::boldSystemFontOfSize(30));
  letter->setTextAlignment(ui::TextAlignment::Center);
  letter->setTextColor(ui::Color::whiteColor());
  letter->setBackgroundColor(ui::Color::rgb255(255, 102, 0, 0.8));
  // Added after the table, so the letter lies over the list and not under it.
  page->addSubview(letter);
  page->indexLabel = letter;
  return {page};
}

// Returns two separate top-level objects: the page, and a sample row that is not a subview of the
// page.
std::vector<std::shared_ptr<ui::View>> makeSiftPage(const std::shared_ptr<void>&) {
  const double width = ui::screenWidth();
  auto page = std::make_shared<SearchOrderDetail3View>(ui::Rect{0, 0, width, 0});
  page->setBackgroundColor(ui::Color::whiteColor());
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, width, 0});
  table->setName("tableView");
  table->setBackgroundColor(ui::Color::whiteColor());
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  auto confirm = std::make_shared<ui::Button>(ui::Rect{0, 0, width, SearchOrderDetail3View::kConfirmHeight});
  confirm->setName("confirmBtn");
  confirm->setTitle("确定");
  confirm->setTitleColor(ui::Color::whiteColor());
  confirm->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
  page->addSubview(table);
  // The button is added after the table, so it stays on top wherever the two overlap. Both start
  // at y 0 here.
  page->addSubview(confirm);
  page->tableView = table;
  page->confirmBtn = confirm;

  // The row gets a size, but its title and container are made without frames, so their places have
  // to be set elsewhere.
  auto row = std::make_shared<SearchOrderDetail3Cell>();
  row->setFrame({0, 0, width, 60});
  auto title = std::make_shared<ui::Label>();
  title->setName("title");
  title->setFont(ui::Font::systemFontOfSize(14));
  title->setTextColor(ui::Color::rgb255(74, 74, 74));
  auto container = std::make_shared<ui::View>();
  container->setName("containerView");
  row->contentView()->addSubview(title);
  row->contentView()->addSubview(container);
  row->title = title;
  row->containerView = container;
  // Keep the page ahead of the row: CommoditySiftView fetches the page with loadFirst.
  return {page, row};
}

// Splits the page into two columns: headings take a fixed 100 points and entries the rest, which
// is 220 on a screen 320 wide. The 100 appears in three places that must change together.
std::vector<std::shared_ptr<ui::View>> makeOlderChooserPage(const std::shared_ptr<void>&) {
  const double width = ui::screenWidth();
  auto page = std::make_shared<SearchOrderDetailCategory>(ui::Rect{0, 0, width, 0});
  page->setBackgroundColor(ui::Color::whiteColor());
  auto headings = std::make_shared<ui::TableView>(ui::Rect{0, 0, 100, 0});
  headings->setName("BCTableView");
  headings->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  headings->setBackgroundColor(ui::Color::rgb255(246, 246, 246));
  auto entries = std::make_shared<ui::TableView>(ui::Rect{100, 0, width - 100, 0});
  entries->setName("SubTableView");
  entries->setBackgroundColor(ui::Color::whiteColor());
  page->addSubview(headings);
  page->addSubview(entries);
  page->BCTableView = headings;
  page->SubTableView = entries;
  return {page};
}

}  // namespace

// Passes the builders themselves, not finished views, so the screen width is read when a builder
// runs. The names must match the strings given to the loaders exactly, as in
// CommoditySiftView::addPages.
void registerSearchNibs() {
  ui::Nib::registerNib("SearchOrderDetail1View", makeSortPage);
  ui::Nib::registerNib("SearchOrderDetail2View", makeChooserPage);
  ui::Nib::registerNib("SearchOrderDetail3View", makeSiftPage);
  ui::Nib::registerNib("SearchOrderDetailCategory", makeOlderChooserPage);
  // The goods list's filter panel, which the goods list loads by name.
  ui::Nib::registerView<CommoditySiftView>("CommoditySiftView");
}

}  // namespace vorn

/*
 * Builds the views of the three filter pages in code and registers each builder under a nib name,
 * so that loading the name runs the builder and yields its objects. Each page starts as wide as
 * the screen and with no height. Subviews that other code needs are both added to their parent and
 * assigned to its outlets.
 */
#include "search/SearchNibs.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "search/SearchOrderDetail1View.h"
#include "search/SearchOrderDetail2View.h"
#include "search/SearchOrderDetail3Cell.h"
#include "search/SearchOrderDetail3View.h"

namespace vorn {

namespace {

double screenWidth() { return ui::Screen::mainScreen().bounds().width(); }

std::vector<std::shared_ptr<ui::View>> makeSortPage(const std::shared_ptr<void>&) {
  auto page = std::make_shared<SearchOrderDetail1View>(ui::Rect{0, 0, screenWidth(), 0});
  page->setBackgroundColor(ui::Color::whiteColor());
  auto table = std::make_shared<ui::TableView>(page->bounds());
  table->setName("tableView");
  table->setBackgroundColor(ui::Color::whiteColor());
  page->addSubview(table);
  page->tableView = table;
  return {page};
}

// The chooser page gets no subviews or outlets here, unlike the other two.
std::vector<std::shared_ptr<ui::View>> makeChooserPage(const std::shared_ptr<void>&) {
  auto page = std::make_shared<SearchOrderDetail2View>(ui::Rect{0, 0, screenWidth(), 0});
  page->setBackgroundColor(ui::Color::whiteColor());
  return {page};
}

std::vector<std::shared_ptr<ui::View>> makeSiftPage(const std::shared_ptr<void>&) {
  const double width = screenWidth();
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
  page->addSubview(confirm);
  page->tableView = table;
  page->confirmBtn = confirm;

  auto row = std::make_shared<SearchOrderDetail3Cell>();
  // Only the row gets a starting size; its title and container are left without a frame here.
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
  // This nib has two top-level objects, the page first and the row last. Code that takes the last
  // object, which works for the chooser page, would get the row here.
  return {page, row};
}

}  // namespace

// Must run before the first load by one of these names. ChooseGoodsViewController calls it when it
// finds the chooser's nib not yet registered.
void registerSearchNibs() {
  ui::Nib::registerNib("SearchOrderDetail1View", makeSortPage);
  ui::Nib::registerNib("SearchOrderDetail2View", makeChooserPage);
  ui::Nib::registerNib("SearchOrderDetail3View", makeSiftPage);
}

}  // namespace vorn

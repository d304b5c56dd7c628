/*
 * Shows a list of strings in a table and passes a tapped one to the delegate. initWithFrame
 * creates the shared owner first and then runs setUp, which needs it to register the view as the
 * table's delegate and data source; the constructor alone makes no table. reloadData swaps the
 * strings, and the table then asks back for the row count and the cells.
 */
#include "foundation/widgets/NotesView.h"

#include "platform/ui/Label.h"

namespace vorn {

namespace {
const ui::Color kHairline = ui::Color::rgb255(215, 217, 215);
}

std::shared_ptr<NotesView> NotesView::initWithFrame(const ui::Rect& frame) {
  auto view = std::make_shared<NotesView>(frame);
  view->setUp();
  return view;
}

NotesView::NotesView(const ui::Rect& frame) : ui::View(frame) {}

void NotesView::setUp() {
  setBackgroundColor(ui::Color::whiteColor());
  // One point shorter than the view, which leaves the strip at the bottom free for the hairline
  // from drawRect.
  table_ = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds().width(), bounds().height() - 1});
  table_->setName("notesTableView");
  table_->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, bounds().width(), 0.1}));
  table_->setSeparatorColor(kHairline);
  auto self = std::static_pointer_cast<NotesView>(shared_from_this());
  table_->setDelegate(self);
  table_->setDataSource(self);
  table_->registerClass<ui::TableViewCell>(kCellIdentifier);
  addSubview(table_);
  notesTableView = table_;
}

void NotesView::reloadData(const std::vector<std::string>& texts) {
  dataArr = texts;
  if (auto table = notesTableView.lock()) table->reloadData();
}

void NotesView::layoutSubviews() {
  ui::View::layoutSubviews();
  if (auto table = notesTableView.lock()) table->setFrame({0, 0, bounds().width(), bounds().height() - 1});
}

void NotesView::drawRect(const ui::Rect& rect, ui::GraphicsContext& context) {
  const double width = bounds().width();
  const double bottom = bounds().height() - 1;
  context.drawLine({0, 0}, {width, 0}, kHairline, 1);
  context.drawLine({0, bottom}, {width, bottom}, kHairline, 1);
}

long NotesView::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArr.size()); }

std::shared_ptr<ui::TableViewCell> NotesView::cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // The text is set in every case, as a reused cell still carries its former one; a row beyond the
  // list becomes blank.
  cell->textLabel()->setText(row < dataArr.size() ? dataArr[row] : std::string());
  return cell;
}

double NotesView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) { return kRowHeight; }

void NotesView::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // The delegate may release this view while handling the choice. Holding it also keeps the table
  // alive for the reload below.
  auto keep = shared_from_this();
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row < dataArr.size()) {
    // Copied, because the delegate may call reloadData, which replaces dataArr and would leave a
    // reference dangling.
    const std::string text = dataArr[row];
    if (auto owner = delegate.lock()) owner->chooseNum(text);
  }
  tableView.reloadData();
}

}  // namespace vorn

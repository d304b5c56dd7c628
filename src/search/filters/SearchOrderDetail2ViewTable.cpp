/*
 * Serves rows from dataArr, but the letter index and the headers from gameArr. On the game level
 * both must hold the same groups in the same order, or headers and letters would name the wrong
 * sections; setType and the game query's reply keep them in step by refilling dataArr. Indexes are
 * checked against the current lists, since the table may ask about a row that a reply has just
 * removed.
 */
#include "search/filters/SearchOrderDetail2View.h"

// The table's data source and delegate.

#include "foundation/kit/WrappedRowText.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableViewCell.h"
#include "search/filters/SearchOrderDetail2ViewParts.h"
#include "search/records/SearchResultTermModel.h"

namespace vorn {

// ---- table

long SearchOrderDetail2View::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataArr.size()); }

long SearchOrderDetail2View::numberOfRowsInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= dataArr.size()) return 0;
  return static_cast<long>(dataArr[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> SearchOrderDetail2View::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(chooser_page::kCellIdentifier, indexPath);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, chooser_page::kCellIdentifier);
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  std::string name;
  // An index past the current data leaves the name empty, so the cell comes out blank instead of
  // reading beyond the list.
  if (section < dataArr.size() && row < dataArr[section].size()) name = chooser_page::nameOf(dataArr[section][row]);
  auto label = cell->textLabel();
  // Text, font and colour are set each time because a reused cell still carries those of its
  // former row.
  label->setText(name);
  label->setFont(ui::Font::systemFontOfSize(kRowFontSize));
  label->setTextColor(chooser_page::kTextGrey);
  // A name longer than the row (an area's, a server's) shows whole on more lines.
  WrappedRowText::wrap(*cell);
  return cell;
}

// sectionsOfGames leaves no empty group, so titles and sections line up: groups 0, 2 and 26 give
// "A", "C" and "#", and title 1 is section 1. The first game is enough, as all games of a group
// carry the same section number.
std::vector<std::string> SearchOrderDetail2View::sectionIndexTitlesForTableView(ui::TableView&) {
  std::vector<std::string> titles;
  if (type != kGameLevel) return titles;
  for (const auto& group : gameArr) {
    if (!group.empty()) titles.push_back(titleForGroup(group.front()->section));
  }
  return titles;
}

// The title's position is used as the section number, which holds only while each section gives
// exactly one title.
long SearchOrderDetail2View::sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, long index) {
  table.scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, index), ui::TableViewScrollPosition::Top, true);
  if (auto letter = indexLabel.lock()) {
    // A label still showing from the last touch only changes its text, so sliding along the index
    // does not call hiddenIndexView for each letter.
    if (letter->isHidden()) {
      letter->setTransform(ui::AffineTransform::identity());
      letter->setHidden(false);
      isIndexShowAnimating = false;
      hiddenIndexView();
    }
    letter->setText(title);
  }
  return index;
}

double SearchOrderDetail2View::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (section >= dataArr.size() || row >= dataArr[section].size()) return kRowHeight;
  // Must measure with the font size that cellForRowAtIndexPath sets, or a wrapped name would not
  // fit its row.
  return WrappedRowText::rowHeight(chooser_page::nameOf(dataArr[section][row]), ui::Font::systemFontOfSize(kRowFontSize),
                                   table.bounds().width(), kRowHeight);
}

double SearchOrderDetail2View::heightForHeaderInSection(ui::TableView&, long) {
  return type == kGameLevel ? kGameHeaderHeight : 0;
}

std::shared_ptr<ui::View> SearchOrderDetail2View::viewForHeaderInSection(ui::TableView& table, long section) {
  if (type != kGameLevel || section < 0 || static_cast<std::size_t>(section) >= gameArr.size() ||
      gameArr[static_cast<std::size_t>(section)].empty())
    return nullptr;
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, table.bounds().width(), kGameHeaderHeight});
  header->setBackgroundColor(ui::Color::whiteColor());
  auto label = std::make_shared<ui::Label>(ui::Rect{15, 18, 46, 15});
  label->setTextColor(chooser_page::kTextGrey);
  label->setText(titleForGroup(gameArr[static_cast<std::size_t>(section)].front()->section));
  header->addSubview(label);
  return header;
}

}  // namespace vorn

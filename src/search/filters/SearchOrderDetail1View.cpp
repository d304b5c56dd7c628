/*
 * Loads the sort options of a goods kind, finds the one in force, marks its row and passes choices
 * on to the panel that holds the page. setGoodType refills dataArr and compares it with the host's
 * current sort; a tap goes through chooseOption, which marks the row and informs the host. Row
 * numbers are indexes into dataArr, and cells take their look from markedRow_, so the two must
 * stay in step. The host is found by casting the superview, so the page has to be inside its panel
 * before a kind is set.
 */
#include "search/filters/SearchOrderDetail1View.h"

#include <string>

#include "catalogue/records/DataGameListModel.h"
#include "platform/core/Bundle.h"
#include "platform/core/Json.h"
#include "platform/core/PropertyList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "search/filters/CommoditySiftView.h"
#include "search/filters/SearchOrderView.h"
#include "search/records/SearchDataModel.h"

namespace vorn {

namespace {

const ui::Color kGrey = ui::Color::rgb255(106, 106, 106);
const ui::Color kOrange = ui::Color::rgb255(255, 102, 0);

// Sets colour and accessory for both states, because a reused cell may still carry the look of
// another row.
void styleRow(ui::TableViewCell& cell, bool marked) {
  cell.textLabel()->setTextColor(marked ? kOrange : kGrey);
  cell.setAccessoryType(marked ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
}

}  // namespace

SearchOrderDetail1View::SearchOrderDetail1View(const ui::Rect& frame)
    : SearchOrderBaseDetailView(frame), dataArr(platform::Json::array()) {}

void SearchOrderDetail1View::awakeFromNib() {
  SearchOrderBaseDetailView::awakeFromNib();
  // The outlet has to be filled before this runs; without a table there is nothing to set up.
  auto table = tableView.lock();
  if (!table) return;
  // The table needs a shared pointer to the page, which exists only if the page is owned by one.
  if (auto self = std::dynamic_pointer_cast<SearchOrderDetail1View>(weak_from_this().lock())) {
    table->setDataSource(self);
    table->setDelegate(self);
  }
  // No scrolling is needed, since getSize makes room for every option.
  table->setScrollEnabled(false);
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  table->setSeparatorColor(ui::Color::rgb255(215, 217, 215));
  table->setSeparatorInset({});
  table->setTableHeaderView(std::make_shared<ui::View>());
  table->setTableFooterView(std::make_shared<ui::View>());
  table->setSectionHeaderHeight(0);
  table->setSectionFooterHeight(0);
}

void SearchOrderDetail1View::layoutSubviews() {
  // The table follows the page's height as the panel folds and grows it.
  if (auto table = tableView.lock()) table->setFrame(bounds());
}

void SearchOrderDetail1View::setDataArrWithBasicType(long long type) {
  // Starting from an empty list means that a missing file or an unlisted kind leaves no options,
  // not those of the previous kind.
  dataArr = platform::Json::array();
  platform::Value profile;
  if (auto path = platform::Bundle::main()->pathForResource("searchOrderProfile", "plist")) {
    profile = platform::PropertyList::read(*path);
  }
  const platform::Value options = profile[std::to_string(type)];
  if (options.isArray()) {
    for (std::size_t i = 0; i < options.count(); ++i) {
      // Entries that are not dictionaries are dropped, so a row number counts only the kept ones.
      if (options[i].isObject()) dataArr.mutableJson().push_back(options[i].json());
    }
  }
  if (auto table = tableView.lock()) table->reloadData();
}

platform::Value SearchOrderDetail1View::searchSeletedSortWithDict(const platform::Value& option) const {
  static const std::pair<const char*, int> kCodes[] = {{"UnitPrice_asc", 1},    {"UnitPrice_desc", 2},
                                                       {"SellerGrade_desc", 3}, {"oneunitprice_desc", 4},
                                                       {"oneunitprice_asc", 5}, {"IsQualified_desc", 6}};
  const auto sort = option["sort"].string();
  if (!sort) return {};
  // The match is exact, including case: "UnitPrice_desc" gives 2, while an unlisted text gives no
  // code.
  for (const auto& [text, code] : kCodes) {
    if (*sort == text) return code;
  }
  return {};
}

void SearchOrderDetail1View::setGoodType(long long type) {
  const std::string kind = std::to_string(type);
  // Any other kind falls back to 0, so kind 7 shows the options of kind 0.
  setDataArrWithBasicType(kind == "14" || kind == "0" || kind == "1" || kind == "2" ? type : 0);
  const std::size_t count = optionCount();
  // Without options there is no option in force, and nothing is written anywhere.
  if (count == 0) return;

  auto host = superview();
  auto goods = std::dynamic_pointer_cast<CommoditySiftView>(host);
  auto search = std::dynamic_pointer_cast<SearchOrderView>(host);
  // The first option is in force unless a match is found below.
  std::size_t inForce = 0;
  // The goods panel's record holds the sort as text, so texts are compared directly. The search
  // panel's criteria hold a code, so each option is translated first: code 4 finds the option
  // whose text is "oneunitprice_desc".
  if (goods && goods->model) {
    if (const auto sort = goods->model->sort.string()) {
      for (std::size_t i = 0; i < count; ++i) {
        if (dataArr[i]["sort"].string() == sort) {
          inForce = i;
          break;
        }
      }
    }
  } else if (search && search->searchModel && !search->searchModel->sort.isNilOrNull()) {
    const long long code = search->searchModel->sort.intValue();
    for (std::size_t i = 0; i < count; ++i) {
      const platform::Value optionCode = searchSeletedSortWithDict(dataArr[i]);
      // An option without a code is skipped, so it can't be taken for a match by its number.
      if (!optionCode.isNil() && optionCode.intValue() == code) {
        inForce = i;
        break;
      }
    }
  }

  const platform::Value option = dataArr[inForce];
  // The search panel's criteria and label are settled before the table is looked at, so they are
  // set even when no row can be marked. This also writes the first option when nothing matched.
  if (search) {
    if (search->searchModel) search->searchModel->sort = searchSeletedSortWithDict(option);
    search->seletedSortWithName(option["title"].stringValue());
  }

  auto table = tableView.lock();
  if (!table) return;
  // Layout runs first so that the table has its current frame when its visible rows are counted.
  // If that count differs from the number of options, the method ends and markedRow_ stays as it
  // is.
  layoutIfNeeded();
  if (table->indexPathsForVisibleRows().size() != count) return;
  // For the search panel only the mark is left to set. Otherwise chooseOption runs as it does for
  // a tap, so a goods panel is closed and its list reloaded.
  if (search) {
    setOtherCellsUnSelected();
    markRow(inForce);
    table->reloadData();
  } else {
    chooseOption(inForce);
  }
}

void SearchOrderDetail1View::setOtherCellsUnSelected() {
  // Cleared before the reload, so rows the table asks for again come back unmarked.
  markedRow_.reset();
  auto table = tableView.lock();
  if (!table) return;
  for (const auto& cell : table->visibleCells()) styleRow(*cell, false);
  table->reloadData();
}

void SearchOrderDetail1View::markRow(std::size_t row) {
  // Stored before the cell is looked up: a row with no cell yet gets its mark later, in
  // cellForRowAtIndexPath.
  markedRow_ = row;
  auto table = tableView.lock();
  if (!table) return;
  if (auto cell = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(static_cast<long>(row), 0))) {
    styleRow(*cell, true);
  }
}

ui::Size SearchOrderDetail1View::getSize() {
  // Five options give a height of 240; none gives 0.
  return {ui::screenWidth(), kRowHeight * static_cast<double>(optionCount())};
}

long SearchOrderDetail1View::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(optionCount()); }

std::shared_ptr<ui::TableViewCell> SearchOrderDetail1View::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(kReuseIdentifier);
  // Only the fixed look is set on creation. Text and mark are set on every pass, because a reused
  // cell still shows its former row.
  if (!cell) {
    cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kReuseIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setSeparatorInset({});
    cell->setTintColor(kOrange);
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(15));
  }
  const auto row = static_cast<std::size_t>(indexPath.row);
  cell->textLabel()->setText(dataArr[row]["title"].stringValue());
  // An empty markedRow_ equals no row number, so nothing is marked then.
  styleRow(*cell, markedRow_ == row);
  return cell;
}

void SearchOrderDetail1View::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= optionCount()) return;
  chooseOption(static_cast<std::size_t>(indexPath.row));
}

// The row must be below optionCount(), which both callers make sure of. The page holds itself
// alive, because the host calls below may release it.
void SearchOrderDetail1View::chooseOption(std::size_t row) {
  auto keep = weak_from_this().lock();
  setOtherCellsUnSelected();
  markRow(row);
  if (auto table = tableView.lock()) table->reloadData();
  const platform::Value option = dataArr[row];
  auto host = superview();
  // In both branches the sort is written before the list reloads. The goods panel closes first,
  // and zoHeSelectedItem then does the writing and the reload; for the search panel the steps are
  // spelled out here.
  if (auto goods = std::dynamic_pointer_cast<CommoditySiftView>(host)) {
    goods->closeCurrentSiftView();
    goods->zoHeSelectedItem(option);
  } else if (auto search = std::dynamic_pointer_cast<SearchOrderView>(host)) {
    if (search->searchModel) search->searchModel->sort = searchSeletedSortWithDict(option);
    search->seletedSortWithName(option["title"].stringValue());
    search->closeCurrentSearchView();
    search->reloadTableView();
  }
}

}  // namespace vorn

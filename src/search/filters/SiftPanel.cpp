/*
 * Holds the untemplated part of the sift panels: translating request values into chip selections,
 * building the sub-category row, and folding pages. A selection is a JSON object of chip tags;
 * chipsChosen builds those of the first two rows, and showSelections hands one to each row by
 * position. Tags count up from kFirstChip.
 */
#include "search/filters/SiftPanel.h"

#include <string>

#include "catalogue/records/DataCategorySubCateModel.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "search/filters/SearchOrderDetail3View.h"

namespace vorn::sift {

using platform::Json;
using platform::Value;

// The tag is both key and value, so tag 5 gives {"5": 5} and choosing a chip twice leaves one
// entry.
void choose(Json& selection, long long tag) { selection[std::to_string(tag)] = tag; }

std::optional<long> priceChip(long long lowPrice) {
  // Only exact bounds match: 50 gives the second chip, 75 gives none.
  switch (lowPrice) {
    case 1: return kFirstChip;
    case 50: return kFirstChip + 1;
    case 100: return kFirstChip + 2;
    case 200: return kFirstChip + 3;
    case 500: return kFirstChip + 4;
    default: return std::nullopt;
  }
}

void choosePrice(Json& selection, const Value& lowPrice) {
  if (!isSet(lowPrice)) return;
  if (auto chip = priceChip(lowPrice.intValue())) choose(selection, *chip);
}

void chooseFlagLetters(Json& selection, const Value& flag, std::u16string_view letters) {
  if (!isSet(flag)) return;
  for (char16_t letter : platform::text::toUtf16(flag.stringValue())) {
    // For letters "!v~" a flag "v" matches at i = 1 and chooses kFirstChip + 3. Letters outside
    // the list are ignored.
    for (std::size_t i = 0; i < letters.size(); ++i) {
      if (letter == letters[i]) choose(selection, kFirstChip + 2 + static_cast<long>(i));
    }
  }
}

void appendFlag(Value& flag, const Value& chip) {
  // Letters join in the order of the chips: "!" and then "~" give "!~". A chip without a Flag
  // changes nothing.
  if (isSet(chip["Flag"])) flag = isSet(flag) ? Value(flag.stringValue() + chip["Flag"].stringValue()) : chip["Flag"];
}

void showSelections(SearchOrderDetail3View& page, std::initializer_list<Json> selections) {
  std::size_t row = 0;
  for (const Json& selection : selections) {
    // The server rows may be absent, so surplus selections are dropped.
    if (row >= page.dataArr.size()) break;
    page.dataArr[row++]->selectedItem = selection;
  }
  if (auto table = page.tableView.lock()) table->reloadData();
}

std::array<Json, 2> chipsChosen(const Value& lowPrice, std::array<bool, 2> signsSet, const Value& flag,
                                std::u16string_view flagLetters) {
  std::array<Json, 2> chosen{Json::object(), Json::object()};
  choosePrice(chosen[0], lowPrice);
  for (std::size_t i = 0; i < signsSet.size(); ++i) {
    // Sign i maps to chip kFirstChip + i, which leaves the tags from kFirstChip + 2 to the flag
    // letters.
    if (signsSet[i]) choose(chosen[1], kFirstChip + static_cast<long long>(i));
  }
  chooseFlagLetters(chosen[1], flag, flagLetters);
  return chosen;
}

Value subCategoryRow(const std::vector<std::shared_ptr<DataCategorySubCateModel>>& subCateArr, const Value& title) {
  Json chips = Json::array();
  long position = 0;
  for (const auto& subCategory : subCateArr) {
    // Null entries take no number, so the tags stay consecutive and itemCount equals the number of
    // chips.
    if (!subCategory) continue;
    chips.push_back({{"title", subCategory->Name.json()}, {"subCateId", subCategory->Id.json()}, {"index", kFirstChip + position}});
    ++position;
  }
  return Json{{"isMultipleSelected", false}, {"itemCount", position}, {"title", title.json()}, {"itemArr", chips}};
}

ui::Rect collapsedFrame() { return {0, 0, ui::screenWidth(), 0}; }

void foldOpenPages(std::initializer_list<std::shared_ptr<SearchOrderBaseDetailView>> pages) {
  for (const auto& page : pages) {
    // Zero height marks a page as already folded.
    if (!page || page->frame().height() == 0) continue;
    page->setFrame(collapsedFrame());
    page->setAlpha(0);
  }
}

void addFolded(ui::View& panel, const std::shared_ptr<SearchOrderBaseDetailView>& page) {
  if (!page) return;
  page->setFrame(collapsedFrame());
  page->setAlpha(0);
  panel.addSubview(page);
}

std::shared_ptr<ui::View> makeCover(double alpha, const ui::Rect& panelBounds) {
  // Over the panel and no further: a tab bar below the list's view lies outside it.
  auto cover = std::make_shared<ui::View>(panelBounds);
  // Lets the cover grow and shrink with the panel after it has been laid in.
  cover->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  cover->setName("coverView");
  cover->setBackgroundColor(ui::Color::blackColor());
  cover->setAlpha(alpha);
  cover->setUserInteractionEnabled(true);
  return cover;
}

}  // namespace vorn::sift

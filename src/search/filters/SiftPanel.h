#pragma once

// What the two drop-down filter panels (the goods list's CommoditySiftView and the search
// result list's SearchOrderView) do alike: their dimmed cover, the drop-down of a page, and the
// sift page's rows of price, signs and sub-categories over a table of keys that each panel gives
// (which working value a chip fills, which field of its request that value goes to). Internal
// to this library. Main run loop only.

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/JsonFwd.h"
#include "platform/core/Value.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"
#include "search/filters/SearchOrderBaseDetailView.h"
#include "search/filters/SearchOrderDetail3CellModel.h"

namespace vorn {

class DataCategorySubCateModel;
class SearchOrderDetail3View;

namespace sift {

constexpr long kFirstChip = SearchOrderDetail3CellModel::kFirstChipTag;

inline bool isSet(const platform::Value& value) { return !value.isNilOrNull(); }

// Marks the chip of that tag chosen in a row's selection.
void choose(platform::Json& selection, long long tag);
// The price chip of a lower bound (1, 50, 100, 200 or 500 yuan), or none.
std::optional<long> priceChip(long long lowPrice);
// Chooses the price chip of a lower bound, when it has one.
void choosePrice(platform::Json& selection, const platform::Value& lowPrice);
// Chooses the sign chips after the first two for the letters of a flag: the letters stand, in
// order, for the third, fourth and fifth chip.
void chooseFlagLetters(platform::Json& selection, const platform::Value& flag, std::u16string_view letters);
// Adds a tapped chip's flag letters to the flags chosen so far.
void appendFlag(platform::Value& flag, const platform::Value& chip);
// Shows the chosen chips of each row, the first row first, and reloads the page.
void showSelections(SearchOrderDetail3View& page, std::initializer_list<platform::Json> selections);

// The chips a request chooses in the price row (by its lower bound) and in the sign row (the first
// two signs set, and the letters of its flag). Built here, where the JSON library is whole.
std::array<platform::Json, 2> chipsChosen(const platform::Value& lowPrice, std::array<bool, 2> signsSet,
                                          const platform::Value& flag, std::u16string_view flagLetters);

// The sub-category row of the sift page under that title, its chips numbered from the first.
platform::Value subCategoryRow(const std::vector<std::shared_ptr<DataCategorySubCateModel>>& subCateArr,
                               const platform::Value& title);

// One key of the sift page: its name in the page's chips, the panel's working value that a
// chosen chip fills, and the field of the panel's request that the working value goes to.
template <class Panel, class Record>
struct Key {
  const char* name;
  platform::Value Panel::*working;
  platform::Value Record::*field;
};

// A panel's table of the sift page. Its rows are the price row, the sign row and the panel's own
// rows; `rows` names the panel's handler of the chips chosen in each, in order.
template <class Panel, class Record>
struct Keys {
  using Row = void (Panel::*)(const platform::Value& items);
  // The lower and the upper bound of the price chip.
  std::array<Key<Panel, Record>, 2> price;
  // The first two sign chips carry a key each; the later ones add their letters to the flag,
  // `flagLetters` standing for the third, fourth and fifth chip.
  std::array<Key<Panel, Record>, 2> signs;
  Key<Panel, Record> flag;
  std::u16string_view flagLetters;
  // The sub-category chip's id (kept as text) and its chip number.
  std::array<Key<Panel, Record>, 2> subCategory;
  // Keys the panel's own rows fill, carried to the request like the others.
  std::vector<Key<Panel, Record>> more;
  std::vector<Row> rows;

  template <class Visit>
  void forEach(Visit visit) const {
    for (const auto* group : {&price, &signs, &subCategory}) {
      for (const auto& key : *group) visit(key);
    }
    visit(flag);
    for (const auto& key : more) visit(key);
  }
};

// The working values follow the request, held or not, so that a confirm applies only what the
// page shows as chosen. Returns the chips the request chooses in the price and the sign row.
// (Its type, std::array<platform::Json, 2>, is deduced where the panel uses it, with the JSON
// library whole.)
template <class Panel, class Record>
auto follow(Panel& panel, const Record& record, const Keys<Panel, Record>& keys) {
  keys.forEach([&](const Key<Panel, Record>& key) { panel.*key.working = record.*key.field; });
  return chipsChosen(record.*keys.price[0].field,
                     {isSet(record.*keys.signs[0].field), isSet(record.*keys.signs[1].field)},
                     record.*keys.flag.field, keys.flagLetters);
}

// Reset: every working value goes; the request is not touched.
template <class Panel, class Record>
void clear(Panel& panel, const Keys<Panel, Record>& keys) {
  keys.forEach([&](const Key<Panel, Record>& key) { panel.*key.working = platform::Value(); });
}

// Confirm: every working value goes into the request.
template <class Panel, class Record>
void confirm(const Panel& panel, Record& record, const Keys<Panel, Record>& keys) {
  keys.forEach([&](const Key<Panel, Record>& key) { record.*key.field = panel.*key.working; });
}

// The chips now chosen in a row go to the row's handler.
template <class Panel, class Record>
void take(Panel& panel, const platform::Value& items, std::optional<ui::IndexPath> indexPath,
          const Keys<Panel, Record>& keys) {
  if (!indexPath || indexPath->row < 0) return;
  const auto row = static_cast<std::size_t>(indexPath->row);
  if (row < keys.rows.size()) (panel.*keys.rows[row])(items);
}

// The chip chosen in a row of one choice (or none): the values of its keys, the first kept as
// text when `firstAsText`.
template <class Panel, class Record>
void takeChip(Panel& panel, const platform::Value& items, const std::array<Key<Panel, Record>, 2>& keys,
              bool firstAsText) {
  for (const auto& key : keys) panel.*key.working = platform::Value();
  if (items.count() == 0) return;
  const platform::Value chip = items[0];
  for (const auto& key : keys) panel.*key.working = chip[key.name];
  if (firstAsText) panel.*keys[0].working = chip[keys[0].name].stringValue();
}

template <class Panel, class Record>
void takePrice(Panel& panel, const platform::Value& items, const Keys<Panel, Record>& keys) {
  takeChip(panel, items, keys.price, false);
}

template <class Panel, class Record>
void takeSubCategory(Panel& panel, const platform::Value& items, const Keys<Panel, Record>& keys) {
  takeChip(panel, items, keys.subCategory, true);
}

// The sign chips chosen in the row: the first two by their keys, the others by their letters.
template <class Panel, class Record>
void takeSigns(Panel& panel, const platform::Value& items, const Keys<Panel, Record>& keys) {
  platform::Value& flag = panel.*keys.flag.working;
  flag = platform::Value();
  for (const auto& sign : keys.signs) panel.*sign.working = platform::Value();
  for (std::size_t i = 0; i < items.count(); ++i) {
    const platform::Value chip = items[i];
    appendFlag(flag, chip);
    for (const auto& sign : keys.signs) {
      if (isSet(chip[sign.name])) panel.*sign.working = chip[sign.name];
    }
  }
}

// A page folded away: the width of the screen, no height, transparent.
ui::Rect collapsedFrame();
// Folds each page that is open.
void foldOpenPages(std::initializer_list<std::shared_ptr<SearchOrderBaseDetailView>> pages);
// The dimmed cover under the pages, as opaque as `alpha`, taking touches (its tap is the panel's):
// it fills the panel and follows its size.
std::shared_ptr<ui::View> makeCover(double alpha, const ui::Rect& panelBounds);
// The cover whose tap runs the panel's `tapped` (the panel held weakly).
template <class Panel, class Method>
std::shared_ptr<ui::View> makeCover(double alpha, Panel* panel, Method tapped) {
  auto cover = makeCover(alpha, panel->bounds());
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(panel, tapped);
  cover->addGestureRecognizer(tap);
  return cover;
}
// Lays the page into the panel, folded away.
void addFolded(ui::View& panel, const std::shared_ptr<SearchOrderBaseDetailView>& page);

// Opens a page: the panel shows, the open pages fold and the page drops down to its height.
// While it animates the panel's isAnimating holds; `opened` runs after, if the panel still lives.
template <class Panel, class Opened>
void dropDownPage(Panel& panel, const std::shared_ptr<SearchOrderBaseDetailView>& page, ui::AnimationOptions options,
                  Opened opened) {
  std::weak_ptr<ui::View> weak = panel.weak_from_this();
  panel.isAnimating = true;
  panel.setHidden(false);
  panel.getCurrentShowDetailView();
  ui::Rect frame = page->frame();
  frame.size.height += page->getSize().height;
  ui::View::animateWithDuration(
      Panel::kAnimationDuration, 0, options,
      [&panel, page, frame] {
        page->setFrame(frame);
        page->setAlpha(1);
        panel.setAlpha(1);
      },
      [weak, opened](bool) {
        auto self = std::static_pointer_cast<Panel>(weak.lock());
        if (!self) return;
        self->isAnimating = false;
        opened(*self);
      });
}

// Closes the panel: the open pages fold and the panel fades out.
template <class Panel>
void fadeOut(Panel& panel, ui::AnimationOptions options) {
  std::weak_ptr<ui::View> weak = panel.weak_from_this();
  panel.isAnimating = true;
  panel.getCurrentShowDetailView();
  ui::View::animateWithDuration(
      Panel::kAnimationDuration, 0, options, [&panel] { panel.setAlpha(0); },
      [weak](bool) {
        if (auto self = std::static_pointer_cast<Panel>(weak.lock())) self->isAnimating = false;
      });
}

}  // namespace sift

}  // namespace vorn

#pragma once

// What the two drop-down filter panels (the goods list's CommoditySiftView and the search
// result list's SearchOrderView) do alike: their dimmed cover, the drop-down of a page, the
// pre-selection of the sift page's chips and the sub-category row. Internal to this library.
// Main run loop only.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/JsonFwd.h"
#include "platform/core/Value.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "search/SearchOrderBaseDetailView.h"
#include "search/SearchOrderDetail3CellModel.h"

namespace vorn {

class DataCategorySubCateModel;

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
// The price chip chosen in the row (or none): its bounds, under the keys of the panel's record.
void takePrice(const platform::Value& items, const char* lowKey, const char* highKey, platform::Value& low,
               platform::Value& high);
// The sub-category chip chosen in the row (or none): its id as text and its chip number.
void takeSubCategory(const platform::Value& items, platform::Value& subCate, platform::Value& subCateIndex);

// The sub-category row of the sift page under that title, its chips numbered from the first.
platform::Value subCategoryRow(const std::vector<std::shared_ptr<DataCategorySubCateModel>>& subCateArr,
                               const platform::Json& title);

// A page folded away: the width of the screen, no height, transparent.
ui::Rect collapsedFrame();
// Folds each page that is open.
void foldOpenPages(std::initializer_list<std::shared_ptr<SearchOrderBaseDetailView>> pages);
// The dimmed cover under the pages, as opaque as `alpha`, taking touches (its tap is the panel's).
std::shared_ptr<ui::View> makeCover(double alpha);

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

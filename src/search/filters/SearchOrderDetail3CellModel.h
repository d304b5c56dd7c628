#pragma once

#include <cstddef>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One row of the sift page: a title and chips, single or multiple choice, filled by key from a
// row dictionary ("title", "isMultipleSelected", "itemCount", "itemArr"; other keys ignored).
// `selectedItem` maps the tag of each chosen chip, in decimal ("100", "101", ...), to that tag
// (as text or as a number). A chip's tag is 100 + its position in `itemArr`.
// Main run loop only.
class SearchOrderDetail3CellModel : public BaseDataModel {
 public:
  static constexpr long kFirstChipTag = 100;

  platform::Value title;
  platform::Value itemCount;
  platform::Value itemArr;
  bool isMultipleSelected = false;
  // 60 + 33 for each line of four chips; set by computeCellHeight().
  double CellHeight = 0;
  platform::Value selectedItem;

  // The chips the row shows: `itemCount`, but never more than `itemArr` holds (a row whose
  // count runs past its list shows the chips it has).
  std::size_t chipCount() const;
  // The chip dictionary at a position; nil past the end.
  platform::Value chipAt(std::size_t position) const;
  void computeCellHeight();

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

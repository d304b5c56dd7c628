/*
 * Tells a row how many chips it has and what each holds, works out the row's height from that
 * count, and lists its fields by name on top of those of BaseDataModel. CellHeight is stored, so
 * computeCellHeight has to run again after itemCount or itemArr changes.
 */
#include "search/filters/SearchOrderDetail3CellModel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace vorn {

std::size_t SearchOrderDetail3CellModel::chipCount() const {
  const long long declared = itemCount.intValue();
  if (declared <= 0 || !itemArr.isArray()) return 0;
  // The smaller count wins: 6 declared with 4 held gives 4, and 2 declared with 4 held gives 2.
  return std::min(static_cast<std::size_t>(declared), itemArr.count());
}

platform::Value SearchOrderDetail3CellModel::chipAt(std::size_t position) const {
  if (!itemArr.isArray() || position >= itemArr.count()) return {};
  return itemArr[position];
}

void SearchOrderDetail3CellModel::computeCellHeight() {
  // Rounds up to lines of four: 5 chips make 2 lines and a height of 126, no chips leave 60. The 4
  // and the 33 must match chipFrame and kLineHeight in the cell.
  const std::size_t lines = (chipCount() + 3) / 4;
  CellHeight = 60 + 33 * static_cast<double>(lines);
}

const platform::PropertyTable& SearchOrderDetail3CellModel::staticPropertyTable() {
  static const platform::PropertyTable table = platform::PropertyTable::of<SearchOrderDetail3CellModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("title", &SearchOrderDetail3CellModel::title)
                                                   .add("itemCount", &SearchOrderDetail3CellModel::itemCount)
                                                   .add("itemArr", &SearchOrderDetail3CellModel::itemArr)
                                                   .add("isMultipleSelected", &SearchOrderDetail3CellModel::isMultipleSelected)
                                                   .add("CellHeight", &SearchOrderDetail3CellModel::CellHeight)
                                                   .add("selectedItem", &SearchOrderDetail3CellModel::selectedItem);
  return table;
}

}  // namespace vorn

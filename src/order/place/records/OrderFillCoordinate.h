#pragma once

#include <memory>
#include <vector>

#include "order/place/records/OrderConfigModel.h"
#include "order/place/records/OrderFillCellConfig.h"
#include "platform/core/Value.h"

namespace vorn {

// Builds the order form's sections from an order record. Class methods only; main thread only.
// The receiving-role builders live here without screens so that the local role store can use
// them; the form's other sections and header views join them with the order form.
class OrderFillCoordinate {
 public:
  // The role fields of the record that hold non-empty text, under their own names.
  static platform::Value returnDictWithConfigModel(const std::shared_ptr<OrderConfigModel>& model);
  // The receiving-information section: one "OrderFillCustomCell" row carrying the record, header
  // height 32; 48 points high, or 25 points per entry of `inputDict` less 7 when the record has a
  // phone and its `inputDict` has other than 2 entries (and at least one).
  static std::vector<std::shared_ptr<OrderFillCellConfig>> addressCellConfigWithModel(
      const std::shared_ptr<OrderConfigModel>& model);
};

}  // namespace vorn

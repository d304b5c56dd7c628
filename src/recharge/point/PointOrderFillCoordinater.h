#pragma once

#include <memory>

#include "recharge/point/PointOrderFillCellConfig.h"

namespace vorn {

// Turns the point-card order record into the form's three row lists. Class methods only.
class PointOrderFillCoordinater {
 public:
  // The goods: the offer's name (101, its own height, header 0), unit price (102), quantity (103).
  static PointOrderFillCellConfig::Section cellConfigOfPointCommodityInfoWithModel(
      const std::shared_ptr<PointOrderFillModel>& model);
  // The choices, under "收货信息" (header 30 on whichever row comes first): area (104) and server
  // (105) when the offer asks them, charge type (106) and user type (107) when it offers some.
  // May be empty.
  static PointOrderFillCellConfig::Section cellConfigOfPointFillChooseWithModel(
      const std::shared_ptr<PointOrderFillModel>& model);
  // The inputs (header 10): account (108), game user name (109), temporary password (110) when
  // their titles are set, and the phone number (111) always.
  static PointOrderFillCellConfig::Section cellConfigOfPointFillInWithModel(
      const std::shared_ptr<PointOrderFillModel>& model);
};

}  // namespace vorn

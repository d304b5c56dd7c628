#pragma once

#include <memory>

#include "search/records/SearchDataModel.h"

namespace vorn::test {

// The search criteria of a server the marketplace seeds with offers of every kind: 九霄云梦录,
// 电信一区, 紫霄宫, as the keyword screen hands them to its results once all three are chosen.
inline std::shared_ptr<SearchDataModel> seededServerCriteria() {
  auto criteria = std::make_shared<SearchDataModel>();
  criteria->GameId = "106";
  criteria->GameName = "九霄云梦录";
  criteria->GameAreaId = "10601";
  criteria->GameAreaName = "电信一区";
  criteria->GameServerId = "1060101";
  criteria->GameServerName = "紫霄宫";
  return criteria;
}

}  // namespace vorn::test

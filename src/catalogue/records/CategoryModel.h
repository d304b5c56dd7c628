#pragma once

#include <memory>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One heading row of the older category chooser: a level of the catalogue (game, area, server,
// camp or kind of goods), its state and the entries to choose from at that level. Main thread
// only.
class CategoryModel : public BaseDataModel {
 public:
  // Levels (`type`).
  static constexpr long long kTypeGame = 101;
  static constexpr long long kTypeArea = 102;
  static constexpr long long kTypeServer = 103;
  static constexpr long long kTypeCamp = 104;
  static constexpr long long kTypeKind = 105;
  // States (`setype`): no value yet, being shown, chosen.
  static constexpr long long kStateWaiting = 201;
  static constexpr long long kStateCurrent = 202;
  static constexpr long long kStateChosen = 203;

  platform::Value title;
  // The chosen entry's id.
  platform::Value Id;
  platform::Value setype;
  platform::Value type;
  // The level's entries (games, areas, servers, camps or kinds).
  std::vector<std::shared_ptr<BaseDataModel>> dataSource;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

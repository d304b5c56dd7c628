#pragma once

#include <memory>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One change of the user's score, as one element of the score-detail list gives it. The values
// keep the JSON types they arrive with. Main thread only.
class ScoreDetailModel : public BaseDataModel {
 public:
  using List = std::vector<std::shared_ptr<ScoreDetailModel>>;

  platform::Value Score;                // signed amount
  platform::Value ScoreDetailNo;        // the record's number at the server
  platform::Value ScoreType;            // the reason, 1 to 7
  platform::Value ScoreChangeDateTime;  // "yyyy-MM-dd'T'HH:mm:ssZZZ"

  // One record per dictionary of the list, in order; other elements are skipped.
  static List modelsWithArray(const platform::Value& list);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

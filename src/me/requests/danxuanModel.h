#pragma once

#include <memory>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One single-choice question of the questionnaire, as one element of the question list gives
// it. Values keep the JSON types they arrive with. Main run loop only.
class danxuanModel : public BaseDataModel {
 public:
  using List = std::vector<std::shared_ptr<danxuanModel>>;

  platform::Value Id;           // the question id, sent with the answer
  platform::Value Name;         // the question text shown
  platform::Value Instruction;  // the question's note; not shown
  platform::Value Categoryid;   // the questionnaire category; not shown
  platform::Value Createtime;   // not shown
  // The answer options in order, each {"Instruction": text, "Id": option id}.
  platform::Value InvestigationItemInfos;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

// The shape of the new-question count reply ({"maxid", "count"}); nothing makes one.
class QuestionCountModel : public BaseDataModel {
 public:
  platform::Value maxid;
  platform::Value count;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/records/DataGameAreaModel.h"
#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The areas of a game (zamet.lm.game.Area.get). An empty list still ends in the success
// callback, with isExistArea NO and "区列表获取失败" in FeedBackResult for the caller to show.
// Main run loop only.
class NetChooseGameAreaModel : public NetRestDoBaseModel {
 public:
  DataGameAreaModel::List dataModel;
  platform::Value FeedBackResult;
  bool isExistArea = false;
  // Set before starting: the list gets a leading "全区" entry without an id.
  bool isExistAllArea = false;

  void configMutablePamas() override;
  // {"gm": game id}
  platform::Value getGameAreaParaInfo(const platform::Value& gameId) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

// The reading the area, server and camp requests share: the reply's entries in order, the text
// to show and whether a list came. Not for other callers.
namespace catalogue_detail {
struct AreaListReading {
  DataGameAreaModel::List entries;
  platform::Value feedBack;
  bool exists = false;
};
// `emptyText` is what an empty list reports; `allName` names the leading entry that stands for
// all when `withAll` is set.
AreaListReading readAreaList(const platform::Value& reply, const std::string& emptyText, bool withAll,
                             const std::string& allName);
}  // namespace catalogue_detail

}  // namespace vorn

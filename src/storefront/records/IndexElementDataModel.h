#pragma once

#include <string>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One element of a home-page module, or the action an app link names. Filled by key from the
// server's element dictionaries (other keys ignored), or from a link by
// configModelWithReceiveUrl(), which stores its values as texts. A new element has no action and
// no values. Main run loop only.
class IndexElementDataModel : public BaseDataModel {
 public:
  platform::Value jumpType;         // 1 push, 2 present in a navigation container (the routing sets it)
  platform::Value transitionModel;  // class name of a custom presentation animation
  platform::Value GameName;
  platform::Value GameId;
  platform::Value AreaId;
  platform::Value ServerId;
  platform::Value CampId;
  platform::Value CateId;
  platform::Value CommodityId;
  platform::Value ServiceType;
  platform::Value LinkUrl;
  platform::Value PicUrl;
  platform::Value Action;  // home action code 131-151; nil: no action
  platform::Value PicH;
  platform::Value PicW;
  platform::Value BasicType;
  platform::Value OrderId;
  platform::Value Code;
  platform::Value CardType;
  bool isNewQuestion = false;

  // Fills the element from an app link: the query's "id", "Type", "GameId", "OrderId" and
  // "ServiceType" (texts, still percent-encoded) into CommodityId, CardType, GameId, OrderId and
  // ServiceType; then the host (exact case) sets Action: "GoodDetail" 134, "CardOrder" 148 for
  // Type 2 and 147 for Type 3, "LoKitQR" 143 when it names an order and its trading mode
  // ("OrderId" and "ServiceType" both given, not empty); any other host, or a text
  // that is no URL, none.
  // The scheme is the caller's business.
  void configModelWithReceiveUrl(const std::string& url);
  // The query's pairs as {key: value} texts: the key before the first "=", the value after the
  // last one (a pair without "=" is its own key and value); a later pair wins.
  static platform::Value getParameterInfoWithQueryArray(const std::vector<std::string>& queryArray);
  // Copies the five link keys into their fields; an absent key clears its field.
  void setValuesForKeysWithDict(const platform::Value& dict);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The flat record that several recharge and order-form replies are read into, item by item: a
// point-card face value, a QQ service type or face, an order-form description item, the reply
// of a card-order post. It holds the union of those replies' keys, each kept with the JSON type
// it arrived with (the server sends numbers and texts for the same key), so that a reply is
// applied whole; each reader takes the few fields it needs. The shared choice panel titles its
// rows with GameName, Name or CateName. Main thread only.
class DataGameCategoryModel : public BaseDataModel {
 public:
  // Catalogue keys of a list entry.
  platform::Value CacheKeyId, HasPasspod, Id, IsCannotTrade, IsDeleted, IsRestore, IsSuspent, SerialNumber;
  platform::Value TableNumber, Spell, SpellInitials, AreaId, FeeType, GameId, Type, Sort, Recommend, CateId;
  platform::Value BizCategoryId, IsShowList;
  // An order-form description item: which setting it carries, its value and the label the buyer sees.
  platform::Value ItemName, ItemType, ItemValue, AdditionalInfo;
  // A card-order post: the new order's id (Key) and trading mode; the payment-information keys.
  platform::Value Key, ServiceType, AvailMny, CardType, FeedBackResult, IsEnableCoupon, OrderId, Qty, RoleName;
  platform::Value ValidateType, ServerId, ServerName, BasicType, BizOfferTypeId, IsBuyMail, IsDiffGameArea;
  platform::Value IsDiffGameRace, IsDiffGameServer, Status, Channels, CouponList, Question;
  // Names, titles and other texts of the same replies.
  platform::Value ItemCheckedValue, ItemTitle, ItemUnit, price, bizofferId, LastModified, Name, OpCompany;
  platform::Value SeoTitle, CreatedDate, CreatedTime, Introduction, ModifiedTime, SmallPic, State, GameName;
  platform::Value CateName, AreaName, Mobile, MobileCity, MobileProvince, TotalPrice, BasicTypeSum;
  // The letter group of a row in lists grouped by initial (0-25 A-Z, 26 "#"); set by a chooser.
  long long section = 0;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

/*
 * Lets a record in the shape of the search reply be filled by key, by binding each reply key to
 * the member of the same name. Nothing is converted or derived on the way: prices stay in the
 * 1/10000 yuan units that DataSearchModel divides out for display. The table is the whole
 * mechanism, and the virtual propertyTable() returns it for an instance.
 */
#include "search/records/SearchResultListModel.h"

namespace vorn {

// Being static, the table can be had without a record, which is how a derived record would pass it
// to inherit(), as this one does with the table of BaseDataModel.
const platform::PropertyTable& SearchResultListModel::staticPropertyTable() {
  // The strings must match the reply's keys letter for letter, "UnitOrginalPrice" included,
  // because DataSearchModel reads the offer under that same spelling. The compiler checks the
  // member pointers but not the strings, so a mistyped key would build and leave its member
  // unfilled. A new member needs its own entry here as well as its declaration. GameMoneyAmount
  // has no entry, so the "1元=" line of DataSearchModel cannot be worked out from this record
  // alone.
  static const platform::PropertyTable table = RecordProperties<SearchResultListModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("GameName", &SearchResultListModel::GameName)
                                                   .add("GameAreaName", &SearchResultListModel::GameAreaName)
                                                   .add("GameServerName", &SearchResultListModel::GameServerName)
                                                   .add("GameRaceName", &SearchResultListModel::GameRaceName)
                                                   .add("GameAreaRealId", &SearchResultListModel::GameAreaRealId)
                                                   .add("GameServerRealId", &SearchResultListModel::GameServerRealId)
                                                   .add("GameRaceRealId", &SearchResultListModel::GameRaceRealId)
                                                   .add("GameTypeRealId", &SearchResultListModel::GameTypeRealId)
                                                   .add("GameSubTypeRealId", &SearchResultListModel::GameSubTypeRealId)
                                                   .add("OfferNo", &SearchResultListModel::OfferNo)
                                                   .add("SellerId", &SearchResultListModel::SellerId)
                                                   .add("Title", &SearchResultListModel::Title)
                                                   .add("UnitName", &SearchResultListModel::UnitName)
                                                   .add("DelayTime", &SearchResultListModel::DelayTime)
                                                   .add("GameRealId", &SearchResultListModel::GameRealId)
                                                   .add("Quantity", &SearchResultListModel::Quantity)
                                                   .add("SellerGrade", &SearchResultListModel::SellerGrade)
                                                   .add("ItemPrice", &SearchResultListModel::ItemPrice)
                                                   .add("UnitOrginalPrice", &SearchResultListModel::UnitOrginalPrice)
                                                   .add("UnitPrice", &SearchResultListModel::UnitPrice)
                                                   .add("TradingType", &SearchResultListModel::TradingType)
                                                   .add("TradingMethod", &SearchResultListModel::TradingMethod)
                                                   .add("ReceiveTime", &SearchResultListModel::ReceiveTime)
                                                   .add("NoStockAssurFee", &SearchResultListModel::NoStockAssurFee)
                                                   .add("IsLightningSendGoods", &SearchResultListModel::IsLightningSendGoods)
                                                   .add("HasSaleIcon", &SearchResultListModel::HasSaleIcon)
                                                   .add("HasLoveIcon", &SearchResultListModel::HasLoveIcon)
                                                   .add("HasImageIcon", &SearchResultListModel::HasImageIcon)
                                                   .add("HasIdCardCheckIcon", &SearchResultListModel::HasIdCardCheckIcon)
                                                   .add("HasHotIcon", &SearchResultListModel::HasHotIcon)
                                                   .add("HasDelayTimeAssurIcon", &SearchResultListModel::HasDelayTimeAssurIcon)
                                                   .add("HasAccountCheckedIcon", &SearchResultListModel::HasAccountCheckedIcon)
                                                   .add("CardType", &SearchResultListModel::CardType)
                                                   .add("CardExpressType", &SearchResultListModel::CardExpressType)
                                                   .add("AccountIsSafe", &SearchResultListModel::AccountIsSafe)
                                                   .add("AccountComplete", &SearchResultListModel::AccountComplete);
  // The reference stays valid after the call because the table is a function-local static, built
  // once when first asked for.
  return table;
}

}  // namespace vorn

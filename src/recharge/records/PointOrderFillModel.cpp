/*
 * Turns the order-form description into the state of one order and keeps the lists its choosers
 * show. The description items are matched by ItemName, each filling its own fields; the
 * ";"-separated texts become list entries marked with a row code, and the fetched areas and
 * servers get their codes when they are stored. That code is what tells later which row an entry
 * belongs to, so a list set without it could not be told apart.
 */
#include "recharge/records/PointOrderFillModel.h"

#include <cmath>

#include "foundation/HandleHelp.h"
#include "platform/core/Text.h"
#include "platform/ui/Screen.h"
#include "recharge/records/DataGameCategoryModel.h"

namespace vorn {

namespace {

// One entry per ";"-separated piece, empty pieces included, each marked with the row code.
DataGameAreaModel::List entriesOf(const std::string& value, long long cellType) {
  // "A;;B" gives three entries, the middle one with an empty Name.
  DataGameAreaModel::List list;
  for (const auto& piece : platform::text::components(value, ";")) {
    auto entry = std::make_shared<DataGameAreaModel>();
    entry->Name = piece;
    entry->pointFillOrderCellType = cellType;
    list.push_back(std::move(entry));
  }
  return list;
}

// Writes through the shared pointers, so the caller's own copies of the list see the code too.
// Null entries stay in the list, unmarked.
void mark(DataGameAreaModel::List& list, long long cellType) {
  for (const auto& entry : list)
    if (entry) entry->pointFillOrderCellType = cellType;
}

}  // namespace

double PointOrderFillModel::heightOfTitle(const std::string& name) {
  const double width = ui::screenWidth() - 100;
  const double height = HandleHelp::textHeightFromString(name, width, 15);
  // A measured 35.8 gives 35 + 31 = 66, while exactly 20 still gives 48.
  return height > 20 ? std::floor(height) + 31 : 48;
}

// Nothing is reset first: a field whose item is not in `items` keeps what it held, and of two
// items with the same name the later one wins. The order of the items does not matter otherwise.
void PointOrderFillModel::codeDataWithDetailArray(const std::vector<std::shared_ptr<DataGameCategoryModel>>& items) {
  for (const auto& item : items) {
    if (!item) continue;
    const std::string name = item->ItemName.stringValue();
    const std::string value = item->ItemValue.stringValue();
    if (name == "BizOfferName") {
      titleDescription = value;
      title = "商品名称";
      // Measured here, together with the text, so that the row height always follows the name last
      // read.
      cellHeightOfTitle = heightOfTitle(value);
    } else if (name == "Price") {
      // The value itself is kept, not the text made above, so a number stays a number.
      singlePrice = item->ItemValue;
      singlePriceTitle = "单价";
    } else if (name == "BuyNum") {
      pointQty = item->ItemValue;
      // Reading a BuyNum item again puts the quantity back to 1; without such an item it stays as
      // it was.
      Quantity = 1;
    } else if (name == "ChargeType") {
      chargeTypeArray = entriesOf(value, kChargeType);
    } else if (name == "UserType") {
      userTypeArray = entriesOf(value, kUserType);
    } else if (name == "GameAreaServer") {
      // The item's presence alone is the answer; its value is not looked at.
      isGameAreaServer = true;
    } else if (name == "AccountCard") {
      // The three account fields take their label from ItemTitle, not ItemValue. The optional
      // stays unset when the item did not come, which tells a field not asked for from one with an
      // empty label.
      accountTitle = item->ItemTitle.stringValue();
    } else if (name == "GameUserName") {
      gameUserNameTitle = item->ItemTitle.stringValue();
    } else if (name == "GameTempPwd") {
      gameTempPwdTitle = item->ItemTitle.stringValue();
    }
  }
}

// Replaces the whole list; the chosen areaId and areaName and the stored servers are left alone.
void PointOrderFillModel::setAreaIdArray(DataGameAreaModel::List list) {
  mark(list, kArea);
  areaIdArray = std::move(list);
}

void PointOrderFillModel::setServerIdArray(DataGameAreaModel::List list) {
  mark(list, kServer);
  serverIdArray = std::move(list);
}

const platform::PropertyTable& PointOrderFillModel::staticPropertyTable() {
  using M = PointOrderFillModel;
  // The four lists (charge types, user types, areas, servers) are not in the table, so they are
  // reached only through the members.
  static const platform::PropertyTable table = RecordProperties<M>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("BizOfferId", &M::BizOfferId)
                                                   .add("title", &M::title)
                                                   .add("titleDescription", &M::titleDescription)
                                                   .add("cellHeightOfTitle", &M::cellHeightOfTitle)
                                                   .add("singlePriceTitle", &M::singlePriceTitle)
                                                   .add("singlePrice", &M::singlePrice)
                                                   .add("pointQty", &M::pointQty)
                                                   .add("Quantity", &M::Quantity)
                                                   .add("chargeType", &M::chargeType)
                                                   .add("userType", &M::userType)
                                                   .add("isGameAreaServer", &M::isGameAreaServer)
                                                   .add("gameId", &M::gameId)
                                                   .add("areaId", &M::areaId)
                                                   .add("serverId", &M::serverId)
                                                   .add("areaName", &M::areaName)
                                                   .add("serverName", &M::serverName)
                                                   .add("accountTitle", &M::accountTitle)
                                                   .add("accountValue", &M::accountValue)
                                                   .add("gameUserNameTitle", &M::gameUserNameTitle)
                                                   .add("gameUserNameValue", &M::gameUserNameValue)
                                                   .add("gameTempPwdTitle", &M::gameTempPwdTitle)
                                                   .add("gameTempPwdValue", &M::gameTempPwdValue)
                                                   .add("userPhoneNumberValue", &M::userPhoneNumberValue)
                                                   .add("rechargeTypeName", &M::rechargeTypeName);
  return table;
}

}  // namespace vorn

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/records/DataGameAreaModel.h"
#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

class DataGameCategoryModel;

// One point-card quick-charge order while its form is open: the offer and game the opener names,
// what the offer's description says (name, unit price, the most units an order may buy, charge
// and user types, whether an area and server are asked, which account fields are asked with
// their labels) and what the buyer chooses and types. Row codes 101-111 name the form's rows;
// list entries carry theirs in `pointFillOrderCellType`. Main thread only.
class PointOrderFillModel : public BaseDataModel {
 public:
  enum CellType : long long {
    kTitle = 101, kSinglePrice = 102, kQuantity = 103, kArea = 104, kServer = 105, kChargeType = 106,
    kUserType = 107, kAccount = 108, kGameUserName = 109, kGameTempPwd = 110, kPhoneNumber = 111
  };

  // Set by the opener.
  platform::Value BizOfferId;
  platform::Value gameId;

  // From the description.
  std::optional<std::string> title;
  std::optional<std::string> titleDescription;
  double cellHeightOfTitle = 0;
  std::optional<std::string> singlePriceTitle;
  platform::Value singlePrice;  // yuan, as sent (a number or a numeric text)
  platform::Value pointQty;     // the most units an order may buy, as sent; 0 sets no limit
  platform::Value Quantity;     // the units ordered; 1 after the description
  DataGameAreaModel::List chargeTypeArray;
  DataGameAreaModel::List userTypeArray;
  bool isGameAreaServer = false;
  std::optional<std::string> accountTitle;
  std::optional<std::string> gameUserNameTitle;
  std::optional<std::string> gameTempPwdTitle;

  // Fetched lists, kept so that a chooser opens again without a request.
  DataGameAreaModel::List areaIdArray;
  DataGameAreaModel::List serverIdArray;

  // The buyer's choices and entries.
  std::optional<std::string> chargeType;
  std::optional<std::string> userType;
  platform::Value areaId;
  platform::Value serverId;
  std::optional<std::string> areaName;
  std::optional<std::string> serverName;
  std::optional<std::string> accountValue;
  std::optional<std::string> gameUserNameValue;
  std::optional<std::string> gameTempPwdValue;  // sent as typed
  std::optional<std::string> userPhoneNumberValue;  // the display form, "138 0013 8000"
  std::optional<std::string> rechargeTypeName;

  // Reads the description's items by ItemName (BizOfferName, Price, BuyNum, ChargeType,
  // UserType, GameAreaServer, AccountCard, GameUserName, GameTempPwd); other items change
  // nothing, and the buyer's entries are never touched.
  void codeDataWithDetailArray(const std::vector<std::shared_ptr<DataGameCategoryModel>>& items);
  // The lists are kept with their entries marked 104 (areas) and 105 (servers).
  void setAreaIdArray(DataGameAreaModel::List list);
  void setServerIdArray(DataGameAreaModel::List list);

  // The row height of an offer name: its height in the 15-point system font within the screen
  // width less 100, as a whole number plus 31 when above 20 points, else 48.
  static double heightOfTitle(const std::string& name);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

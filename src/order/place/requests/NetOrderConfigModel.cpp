/*
 * Asks for the configuration of a guarantee-trade offer and turns the reply into the order
 * record's title, game line, quantity, insurance terms and the set of fields to ask the buyer for.
 * The parameters are built by a static method that the account-trade requests call as well.
 * setOrderConfigModel reads the reply's fields without looking at IsSucceed, so it must run only
 * after a reply that the caller has accepted.
 */
#include "order/place/requests/NetOrderConfigModel.h"

#include <nlohmann/json.hpp>

#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/requests/OrderConfigMapping.h"

namespace vorn {

using namespace order_config_detail;

void NetOrderConfigModel::configMutablePamas() {
  method = "zamet.trade.orderconfig.get";
  vers = "1.0";
  feild = "";
}

// NetAccountBizDetailModel and NetIDOrderConfigModel forward to this method, so a renamed key
// changes their requests too. The user is looked up at the moment of the call: parameters built
// before a login carry no UserId, even if they are sent after it.
platform::Value NetOrderConfigModel::getParaInfoOfBizofferId(const platform::Value& bizOfferId) {
  nlohmann::json params = nlohmann::json::object();
  if (!bizOfferId.isNil()) params["BizOfferId"] = bizOfferId.json();
  if (auto user = NetCenter::defaultCenter()->loginUser()) params["UserId"] = user->UserID;
  return params;
}

// Sets no singlePrice, unlike the account-trade and consignment versions; the record keeps the
// price it already has.
void NetOrderConfigModel::setOrderConfigModel(const std::shared_ptr<OrderConfigModel>& model) const {
  if (!model) return;
  applyInsurance(*model, BaoXianRate, BaoXianMinMoney, BaoXianMaxMoney);
  model->commodityTitle = BizOfferName;
  model->cellHeightOfTitle = rowHeightOfText(BizOfferName, textWidth(kGoodsInfoInset));
  model->gameInfo = gameLine(GameName, GameAreaName, GameServerName, GameRaceName);
  // Measured from the joined line just stored, not from its parts, so the height fits the text
  // that the record holds.
  model->cellHeightOfGameInfo = rowHeightOfText(model->gameInfo, textWidth(kGoodsInfoInset));
  // Taken as it comes: a stock of 0 stays 0 here, whereas NetGoldBizDetailModel turns it into 1.
  model->commodityQty = Quantity.intValue();
  nlohmann::json asked = nlohmann::json::object();
  // Each row holds a reply flag, the key for inputDict and the label for the buyer. The rows point
  // at this object's own fields, so the table must not become static: it would keep reading the
  // first instance. To ask for another field, add a row here, and list its flag in propertyTable()
  // like the others.
  const std::tuple<const platform::Value*, const char*, const char*> flags[] = {
      {&IsSupportRole, "ReceivingRole", "收货角色名"},  {&IsShowPassport, "BattleNetId", "战网通行证"},
      {&IsShowNickname, "BattleNickName", "战网昵称"},  {&IsRoleReputation, "RoleReputation", "角色声望值"},
      {&IsSupportRoleGrade, "RoleGrade", "角色等级"},   {&IsSupportRoleId, "RoleId", "角色数字ID"},
      {&IsSupportGameAccount, "GameAccount", "游戏帐号"}};
  for (const auto& [flag, key, label] : flags) {
    // Only 1 switches a field on; 0 or 2 does not. With IsSupportRole at 1 and the other flags at
    // 0, the result has three entries: ReceivingRole, BuyerQQ and BuyerTel.
    if (flag->intValue() == 1) asked[key] = label;
  }
  // The contact fields are asked for whatever the flags say, so inputDict is never empty after
  // this method. This key is separate from the reply's own BuyerQQ field, which is not read here.
  asked["BuyerQQ"] = "QQ";
  asked["BuyerTel"] = "您的电话";
  // Replaces the whole dictionary, so nothing asked for by an earlier offer remains.
  model->inputDict = platform::Value(std::move(asked));
}

// This table can be static, unlike the flags above, because it holds pointers to members and not
// addresses inside one object.
const platform::PropertyTable& NetOrderConfigModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetOrderConfigModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("IsSucceed", &NetOrderConfigModel::IsSucceed)
                                                   .add("ErrorMessage", &NetOrderConfigModel::ErrorMessage)
                                                   .add("BizOfferName", &NetOrderConfigModel::BizOfferName)
                                                   .add("GameName", &NetOrderConfigModel::GameName)
                                                   .add("GameAreaName", &NetOrderConfigModel::GameAreaName)
                                                   .add("GameServerName", &NetOrderConfigModel::GameServerName)
                                                   .add("GameRaceName", &NetOrderConfigModel::GameRaceName)
                                                   .add("Quantity", &NetOrderConfigModel::Quantity)
                                                   .add("BaoXianRate", &NetOrderConfigModel::BaoXianRate)
                                                   .add("BaoXianMinMoney", &NetOrderConfigModel::BaoXianMinMoney)
                                                   .add("BaoXianMaxMoney", &NetOrderConfigModel::BaoXianMaxMoney)
                                                   .add("IsSupportRole", &NetOrderConfigModel::IsSupportRole)
                                                   .add("IsShowPassport", &NetOrderConfigModel::IsShowPassport)
                                                   .add("IsShowNickname", &NetOrderConfigModel::IsShowNickname)
                                                   .add("IsRoleReputation", &NetOrderConfigModel::IsRoleReputation)
                                                   .add("IsSupportRoleGrade", &NetOrderConfigModel::IsSupportRoleGrade)
                                                   .add("IsSupportRoleId", &NetOrderConfigModel::IsSupportRoleId)
                                                   .add("IsSupportGameAccount", &NetOrderConfigModel::IsSupportGameAccount)
                                                   .add("BaoXianLimit", &NetOrderConfigModel::BaoXianLimit)
                                                   .add("BaoXianType", &NetOrderConfigModel::BaoXianType)
                                                   .add("BuyMode", &NetOrderConfigModel::BuyMode)
                                                   .add("BuyModeExplains", &NetOrderConfigModel::BuyModeExplains)
                                                   .add("BuyerBindTel", &NetOrderConfigModel::BuyerBindTel)
                                                   .add("BuyerGameRoles", &NetOrderConfigModel::BuyerGameRoles)
                                                   .add("BuyerQQ", &NetOrderConfigModel::BuyerQQ)
                                                   .add("PromotionType", &NetOrderConfigModel::PromotionType);
  return table;
}

}  // namespace vorn

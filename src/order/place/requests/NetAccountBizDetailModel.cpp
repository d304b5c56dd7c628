/*
 * Asks for the configuration of an account-trade offer and writes the reply's fields into the
 * shared order record. setOrderConfigModel works on the fields as they stand and does not look at
 * IsSucceed, so the caller must have judged the reply first. Both request classes name the same
 * server method and differ in its version; both leave their parameters to NetOrderConfigModel, so
 * the key names and the login lookup live in one place.
 */
#include "order/place/requests/NetAccountBizDetailModel.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "order/place/records/OrderConfigModel.h"
#include "order/place/requests/NetOrderConfigModel.h"
#include "order/place/requests/OrderConfigMapping.h"

namespace vorn {

using namespace order_config_detail;

void NetAccountBizDetailModel::configMutablePamas() {
  method = "zamet.trade.id.orderconfig.get";
  vers = "2.0";
  feild = "";
}

platform::Value NetAccountBizDetailModel::getParaInfoOfBizofferId(const platform::Value& bizOfferId) {
  return NetOrderConfigModel::getParaInfoOfBizofferId(bizOfferId);
}

// Removes everything from a "<" to the next ">": "<b>Fast</b> service" becomes "Fast service". A
// "<" with no ">" after it stays, and so do entities such as "&nbsp;". The callback runs before
// this returns, so it may capture the caller's locals by reference. For an empty text it is not
// called, and the caller's field keeps its value.
void NetAccountBizDetailModel::regexFilterString(const platform::Value& text,
                                                 const std::function<void(const std::string&)>& callback) {
  // A separate string, so the callback may overwrite the very value that was passed as text.
  const std::string plain = text.stringValue();
  if (plain.empty() || !callback) return;
  // Static because compiling a regex is costly; it is built once, by the first call that gets this
  // far.
  static const std::regex tag("<[^>]*>");
  callback(std::regex_replace(plain, tag, ""));
}

void NetAccountBizDetailModel::setOrderConfigModel(const std::shared_ptr<OrderConfigModel>& model) const {
  if (!model) return;
  applyInsurance(*model, BaoXianRate, BaoXianMinMoney, BaoXianMaxMoney);
  model->commodityTitle = BizOferName;
  // The height belongs to exactly this text and width; whoever changes the title must compute it
  // again. The same goes for the game line below.
  model->cellHeightOfTitle = rowHeightOfText(BizOferName, textWidth(kGoodsInfoInset));
  model->gameInfo = gameLine(GameName, GameAreaName, GameServerName, GameRaceName);
  model->cellHeightOfGameInfo = rowHeightOfText(model->gameInfo, textWidth(kGoodsInfoInset));
  // A missing or empty list leaves the services already in the record; a list with entries
  // replaces them.
  if (IncrementConfigs.isArray() && IncrementConfigs.count() > 0) {
    model->IncrementConfigArray.clear();
    for (std::size_t i = 0; i < IncrementConfigs.count(); ++i) {
      const platform::Value element = IncrementConfigs[i];
      // Entries that are no objects are skipped, so the array can be shorter than the reply's
      // list.
      if (!element.isObject()) continue;
      auto service = OrderIdIncrementModel::initWithDict(element);
      model->IncrementConfigArray.push_back(service);
      // The record is already in the array, but both pointers share it, so the cleaned text shows
      // there too. A text made only of tags becomes an empty string.
      regexFilterString(service->BuyerExplain, [&](const std::string& plain) { service->BuyerExplain = plain; });
      regexFilterString(service->PageHint, [&](const std::string& plain) { service->PageHint = plain; });
    }
  }
  // A price that is no number becomes zero here, not an error.
  model->singlePrice = Money::fromValue(Price).value_or(Money());
  // Newly built services start unselected, so their added price starts at zero.
  model->IncrementPrice = Money();
}

// The title's key is "BizOferName", whereas NetOrderConfigModel's table says "BizOfferName"; the
// two spellings are not interchangeable.
const platform::PropertyTable& NetAccountBizDetailModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetAccountBizDetailModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("IsSucceed", &NetAccountBizDetailModel::IsSucceed)
                                                   .add("ErrorMessage", &NetAccountBizDetailModel::ErrorMessage)
                                                   .add("BizOferName", &NetAccountBizDetailModel::BizOferName)
                                                   .add("GameName", &NetAccountBizDetailModel::GameName)
                                                   .add("GameAreaName", &NetAccountBizDetailModel::GameAreaName)
                                                   .add("GameServerName", &NetAccountBizDetailModel::GameServerName)
                                                   .add("GameRaceName", &NetAccountBizDetailModel::GameRaceName)
                                                   .add("Price", &NetAccountBizDetailModel::Price)
                                                   .add("BaoXianRate", &NetAccountBizDetailModel::BaoXianRate)
                                                   .add("BaoXianMinMoney", &NetAccountBizDetailModel::BaoXianMinMoney)
                                                   .add("BaoXianMaxMoney", &NetAccountBizDetailModel::BaoXianMaxMoney)
                                                   .add("IncrementConfigs", &NetAccountBizDetailModel::IncrementConfigs)
                                                   .add("BizOfferId", &NetAccountBizDetailModel::BizOfferId)
                                                   .add("IsNeedKefu", &NetAccountBizDetailModel::IsNeedKefu)
                                                   .add("DoubleScoreRate", &NetAccountBizDetailModel::DoubleScoreRate)
                                                   .add("BaoXianLimit", &NetAccountBizDetailModel::BaoXianLimit)
                                                   .add("IsSupportTel", &NetAccountBizDetailModel::IsSupportTel)
                                                   .add("IsSupportQQ", &NetAccountBizDetailModel::IsSupportQQ)
                                                   .add("KefuJsonDatas", &NetAccountBizDetailModel::KefuJsonDatas)
                                                   .add("KefuFeeByStar", &NetAccountBizDetailModel::KefuFeeByStar)
                                                   .add("PromotionType", &NetAccountBizDetailModel::PromotionType)
                                                   .add("BaoXianType", &NetAccountBizDetailModel::BaoXianType);
  return table;
}

// The version is what sets this request apart from NetAccountBizDetailModel, which asks for "2.0".
void NetIDOrderConfigModel::configMutablePamas() {
  method = "zamet.trade.id.orderconfig.get";
  vers = "1.0";
  feild = "";
}

platform::Value NetIDOrderConfigModel::getParaInfoOfBizofferId(const platform::Value& bizOfferId) {
  return NetOrderConfigModel::getParaInfoOfBizofferId(bizOfferId);
}

}  // namespace vorn

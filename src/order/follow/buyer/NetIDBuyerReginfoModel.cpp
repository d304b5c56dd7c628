/*
 * Names the request for a bought account's registration data, builds its parameters and turns the
 * reply into rows. The base class handles the reply first; the members, tied to their reply names
 * by the property table, are then read to fill EncRegInfoArray. Deciphered rows come first, then
 * the seller's contacts and pictures in a fixed order. A failed reply leaves the list empty.
 */
#include "order/follow/buyer/NetIDBuyerReginfoModel.h"

#include <nlohmann/json.hpp>

#include "foundation/HandleHelp.h"
#include "foundation/records/RecordLists.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/requests/OrderSession.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Json.h"

namespace vorn {

// With no user id in the session, UserId is sent as an empty string, so the key is present either
// way.
platform::Value NetIDBuyerReginfoModel::getIDReginfoParaInfoWithOrderId(const std::string& orderId) {
  return platform::Json{{"OrderId", orderId}, {"UserId", OrderSession::userId().value_or("")}};
}

std::shared_ptr<OrderExtractModel> NetIDBuyerReginfoModel::extractModelWithName(const std::string& name,
                                                                                const std::string& content,
                                                                                const std::string& imageUrl) {
  auto row = std::make_shared<OrderExtractModel>();
  row->Key = name;
  row->Value = content;
  row->imageUrl = imageUrl;
  return row;
}

void NetIDBuyerReginfoModel::configMutablePamas() {
  method = "zamet.trade.id.buyerviewreginfo.get";
  vers = "1.0";
}

// The base call comes first because the steps below read the reply's members. Clearing the list
// before the success check lets a second reply replace the old rows and a failed one leave none
// behind. The server's own message is kept; the fixed text stands in only when it is empty.
void NetIDBuyerReginfoModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  EncRegInfoArray.clear();
  if (!succeeded()) {
    if (ErrorMessage.stringValue().empty()) ErrorMessage = "帐号资料获取失败";
    return;
  }
  std::vector<std::string> pictures;
  // The rows the server enciphers; a text that does not decipher or read as a list adds none.
  const auto plain = HandleHelp::decryptionStr(EncRegInfo.stringValue(),
                                               platform::DeploySettings::shared()->string("accountDataKey"));
  const platform::Value rows =
      plain ? platform::Value(platform::parseJson(*plain).value_or(nlohmann::json())) : platform::Value();
  for (auto& row : recordsFromArray<OrderExtractModel>(rows))
    if (!row->Value.empty()) EncRegInfoArray.push_back(std::move(row));
  // A text goes into Value, a picture into imageUrl, never both: a SellerQQ of "12345" gives a row
  // with that Value and no image. An empty field adds no row.
  const auto add = [&](const char* title, const platform::Value& field, bool picture) {
    const std::string text = field.stringValue();
    if (text.empty()) return;
    EncRegInfoArray.push_back(extractModelWithName(title, picture ? "" : text, picture ? text : ""));
    if (picture) pictures.push_back(text);
  };
  add("密保卡", GamePasspodImageUrl, true);
  add("卖家QQ号", SellerQQ, false);
  add("卖家手机号", SellerMobile, false);
  add("卖家住宅电话", SellerTel, false);
  add("卖家身份证", SellerIdCardImageUrl, true);
  // Runs after the last add, when the list is complete: with both pictures present, the card's row
  // and the ID card's row each carry both, card first.
  for (const auto& row : EncRegInfoArray)
    if (!row->imageUrl.empty()) row->imageUrlList = pictures;
}

// Built once, on the first call, then shared by all instances.
const platform::PropertyTable& NetIDBuyerReginfoModel::propertyTable() const {
  using M = NetIDBuyerReginfoModel;
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("IsSucceed", &M::IsSucceed)
                                                   .add("ErrorMessage", &M::ErrorMessage)
                                                   .add("EncRegInfo", &M::EncRegInfo)
                                                   .add("GamePasspodImageUrl", &M::GamePasspodImageUrl)
                                                   .add("SellerQQ", &M::SellerQQ)
                                                   .add("SellerMobile", &M::SellerMobile)
                                                   .add("SellerTel", &M::SellerTel)
                                                   .add("SellerIdCardImageUrl", &M::SellerIdCardImageUrl)
                                                   .add("RegInfo", &M::RegInfo)
                                                   .add("SellerIdCardNo", &M::SellerIdCardNo)
                                                   .add("SellerName", &M::SellerName);
  return table;
}

}  // namespace vorn

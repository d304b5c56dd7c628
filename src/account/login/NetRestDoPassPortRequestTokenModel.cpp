/*
 * Fetches the token and password key that a sign-in needs beforehand, and makes sure a failed
 * fetch leaves a text to show. The reply passes through the base class, then a status check, and
 * only a good status lets the "Validation" object fill the fields by key.
 */
#include "account/login/NetRestDoPassPortRequestTokenModel.h"

namespace vorn {

void NetRestDoPassPortRequestTokenModel::configMutablePamas() {
  feild = "";
  method = "zamet.passport.request";
  vers = "1.0";
}

void NetRestDoPassPortRequestTokenModel::downFinishConfigDataWith(const platform::Value& reply) {
  // Cleared before the reply is read, so that a key from an earlier fetch cannot survive a failed
  // one.
  PasswordKey = "";
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value status = reply["Status"];
  // A Status that is missing or not a number counts as a failure: the string "0" ends up here just
  // as the number 5 does. The server's text is kept if there is one.
  if (!status.isNumber() || status.intValue() != 0) {
    const platform::Value text = reply["FeedBackResult"];
    FeedBackResult = text.isNilOrNull() ? platform::Value("登录令牌获取失败") : text;
    return;
  }
  const platform::Value validation = reply["BizResult"]["Validation"];
  if (validation.isObject()) setValuesForKeysWithDictionary(validation);
  // The status can be good while the result is not; a refusal without a text gets the fallback
  // here.
  if (ResultNo.intValue() != 0 && ResultDescription.isNilOrNull()) ResultDescription = "登录令牌获取失败";
}

const platform::PropertyTable& NetRestDoPassPortRequestTokenModel::propertyTable() const {
  using M = NetRestDoPassPortRequestTokenModel;
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription)
                                                   .add("Token", &M::Token)
                                                   .add("PasswordKey", &M::PasswordKey)
                                                   .add("Captcha", &M::Captcha)
                                                   .add("SignNo", &M::SignNo)
                                                   .add("Ticket", &M::Ticket)
                                                   .add("Validation", &M::Validation)
                                                   .add("FeedBackResult", &M::FeedBackResult);
  return table;
}

}  // namespace vorn

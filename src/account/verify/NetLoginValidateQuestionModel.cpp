/*
 * Describes the second-check request and maps its result by key. One model serves both kinds of
 * proof: the arguments given to getPamaInfoWithToken decide whether the pay password or the
 * question and answer are sent.
 */
#include "account/verify/NetLoginValidateQuestionModel.h"

#include "platform/core/Json.h"

namespace vorn {

// Leaves pamaToken alone, so this method does not disturb a ticket the caller has put there.
void NetLoginValidateQuestionModel::configMutablePamas() {
  method = "zamet.passport.facility.securityvalidate";
  changesState = true;
  vers = "1.0";
  feild = "";
}

platform::Value NetLoginValidateQuestionModel::getPamaInfoWithToken(const std::optional<std::string>& Token,
                                                                    const std::optional<std::string>& PayPassWord,
                                                                    const std::optional<std::string>& orSecurityQuestion,
                                                                    const std::optional<std::string>& andSecurityAnswer) {
  platform::Json params = platform::Json::object();
  // Only a missing optional drops its key; an empty string is still sent. A ticket and a pay
  // password alone give {"Token", "PayPassword"}.
  if (Token) params["Token"] = *Token;
  if (PayPassWord) params["PayPassword"] = *PayPassWord;
  if (orSecurityQuestion) params["SecurityQuestion"] = *orSecurityQuestion;
  if (andSecurityAnswer) params["SecurityAnswer"] = *andSecurityAnswer;
  return params;
}

const platform::PropertyTable& NetLoginValidateQuestionModel::propertyTable() const {
  using M = NetLoginValidateQuestionModel;
  // Built on the first call and shared by all instances, with the base model's entries taken in
  // first.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ResultNo", &M::ResultNo)
                                                   .add("ResultDescription", &M::ResultDescription);
  return table;
}

}  // namespace vorn

/*
 * Asks for a count of questionnaires and takes count and maxid from the reply. It also supplies
 * the time text that QAViewController sends with its own fetch.
 */
#include "me/requests/NetInverstigationCountModel.h"

#include <nlohmann/json.hpp>

#include "foundation/DateFormatterHelper.h"
#include "platform/core/Date.h"

namespace vorn {

void NetInverstigationCountModel::configMutablePamas() {
  method = "zamet.mobileservice.investigation.count";
  vers = "1.0";
  feild = "";
}

const platform::PropertyTable& NetInverstigationCountModel::propertyTable() const {
  // Nothing is added to the base table, so count and maxid are filled by hand in
  // downFinishConfigDataWith.
  return NetRestDoBaseModel::staticPropertyTable();
}

std::string NetInverstigationCountModel::configSignTime() {
  return DateFormatterHelper::defaultDateFormatter().stringFromDate(platform::Date::now());
}

platform::Value NetInverstigationCountModel::getPamaInfoWithCategoryId(const platform::Value& categoryId,
                                                                       const std::string& signTime,
                                                                       const platform::Value& inverstigationId,
                                                                       const std::string& uid) {
  return nlohmann::json{{"CategoryId", categoryId.json()},
                        {"SignTime", signTime},
                        {"investigationId", inverstigationId.json()},
                        {"UId", uid}};
}

void NetInverstigationCountModel::downFinishConfigDataWith(const platform::Value& reply) {
  // Cleared first, so that a model used again does not show an earlier count after a failed reply.
  count = platform::Value();
  maxid = platform::Value();
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // The number test is needed because a missing status also reads as 0 through intValue and would
  // pass for success.
  if (OpenAPIStatus.intValue() != 0 || !OpenAPIStatus.isNumber()) return;
  const platform::Value response = reply["BizResult"].isObject() ? reply["BizResult"]["Response"] : platform::Value();
  if (!response.isObject()) return;
  count = response["count"];
  maxid = response["maxid"];
}

}  // namespace vorn

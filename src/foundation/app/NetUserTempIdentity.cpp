/*
 * Describes the request for a temporary identity and reads its reply. The property table maps
 * reply fields to members; once the base has read the reply, a refusal without a text is given a
 * stock one.
 */
#include "foundation/app/NetUserTempIdentity.h"

#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"

namespace vorn {

namespace {

constexpr const char* kTicketFailed = "临时票据请求失败";

}  // namespace

void NetUserTempIdentity::configMutablePamas() {
  method = "zamet.passport.facility.createusertempidentity";
  vers = "1.0";
}

const platform::PropertyTable& NetUserTempIdentity::staticPropertyTable() {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetUserTempIdentity>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("Identity", &NetUserTempIdentity::Identity)
                                                   .add("ResultNo", &NetUserTempIdentity::ResultNo)
                                                   .add("ResultDescription", &NetUserTempIdentity::ResultDescription)
                                                   .add("FeedBackResult", &NetUserTempIdentity::FeedBackResult);
  return table;
}

void NetUserTempIdentity::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // Set after the base's reading, so the top-level value is the one that stays.
  Status = reply["Status"];
  if (!ResultNo.isNilOrNull()) {
    // A ResultNo of 5 with an empty description gets the stock text, while 0 leaves the
    // description as it came.
    if (ResultNo.intValue() != 0 && ResultDescription.stringValue().empty()) ResultDescription = kTicketFailed;
    return;
  }
  // Reached only without a ResultNo. The top level's text is used, or the stock one if it is
  // empty, so FeedBackResult is never blank here.
  const std::string feedBack = reply["FeedBackResult"].stringValue();
  FeedBackResult = feedBack.empty() ? platform::Value(kTicketFailed) : platform::Value(feedBack);
}

platform::Value NetUserTempIdentity::getParamentInfoWithCode(const std::string& code) {
  // With no user record, UserId is sent as an empty text rather than left out.
  auto user = NetCenter::defaultCenter()->loginUser();
  return platform::Json{{"Code", code}, {"UserId", user ? user->UserID : std::string()}};
}

}  // namespace vorn

/*
 * Builds the parameters for fetching a questionnaire's questions and for sending an answer, and
 * turns the fetched questions into records. The static builders drop absent values through
 * putGiven, so a key is either present with a value or missing. After downFinishConfigDataWith has
 * taken in a reply, loadDataWithDataArr converts the raw Response into danxuanModel objects, so it
 * is of use only after that.
 */
#include "me/requests/NetRestDoInverstigationInfoGetModel.h"

#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

namespace {

// Sets key to the value unless it is absent (nil or null).
void putGiven(platform::Json& params, const char* key, const platform::Value& value) {
  // A 0 or an empty text held in a Value still counts as given; just nil and null drop the key.
  if (!value.isNilOrNull()) params[key] = value.json();
}

void putGiven(platform::Json& params, const char* key, const std::string& text) {
  // Here the empty string itself stands for absent, unlike an empty text inside a Value above.
  if (!text.empty()) params[key] = text;
}

}  // namespace

void NetRestDoInverstigationInfoGetModel::configMutablePamas() {
  method = "zamet.mobileservice.investigation.infolist.get";
  vers = "1.0";
}

platform::Value NetRestDoInverstigationInfoGetModel::getInverstigationModelPamaInfoWithUid(
    const std::string& uid, const platform::Value& categoryId, const platform::Value& investigationId,
    const std::string& signTime) {
  platform::Json params = platform::Json::object();
  putGiven(params, "UId", uid);
  putGiven(params, "CategoryId", categoryId);
  putGiven(params, "investigationId", investigationId);
  putGiven(params, "SignTime", signTime);
  return params;
}

void NetRestDoInverstigationInfoGetModel::loadDataWithDataArr(danxuanModel::List& dataArr) const {
  // Goes through a separate list so that the caller's questions stay in front: 3 held and 2 read
  // give 5. A second call on the same reply appends its questions again.
  auto questions = recordsFromArray<danxuanModel>(Response, NonDictionary::Skip);
  dataArr.insert(dataArr.end(), questions.begin(), questions.end());
}

void NetRestDoInverstigationInfoGetModel::downFinishConfigDataWith(const platform::Value& reply) {
  // A reply read earlier by this object leaves nothing behind.
  Response = platform::Value();
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
}

const platform::PropertyTable& NetRestDoInverstigationInfoGetModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetRestDoInverstigationInfoGetModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("code", &NetRestDoInverstigationInfoGetModel::code)
                                                   .add("message", &NetRestDoInverstigationInfoGetModel::message)
                                                   .add("Response", &NetRestDoInverstigationInfoGetModel::Response);
  return table;
}

void NetRestDoInvestigationModel::configMutablePamas() {
  method = "zamet.mobileservice.investigation.create";
  vers = "1.0";
}

platform::Value NetRestDoInvestigationModel::getInverstigationModelPamaInfoWithInvestigationId(
    const platform::Value& investigationId, const platform::Value& investigationItemId, const std::string& uid,
    const platform::Value& opinions) {
  platform::Json params = platform::Json::object();
  // The key spelling differs from the question request, which has "investigationId" and "UId"
  // where this one has "InvestigationId" and "uId", so the keys can't be shared.
  putGiven(params, "InvestigationId", investigationId);
  putGiven(params, "InvestigationItemId", investigationItemId);
  putGiven(params, "uId", uid);
  putGiven(params, "options", opinions);
  return params;
}

}  // namespace vorn

#pragma once

#include <string>

#include "me/requests/danxuanModel.h"
#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The open questions of the questionnaire ("zamet.mobileservice.investigation.infolist.get"):
// the reply's BizResult holds the list of question dictionaries under "Response". Main run loop
// only.
class NetRestDoInverstigationInfoGetModel : public NetRestDoBaseModel {
 public:
  platform::Value code;
  platform::Value message;
  platform::Value Response;  // the question dictionaries

  void configMutablePamas() override;
  // {"UId", "CategoryId", "investigationId", "SignTime"}; a value that is absent is left out.
  static platform::Value getInverstigationModelPamaInfoWithUid(const std::string& uid, const platform::Value& categoryId,
                                                               const platform::Value& investigationId,
                                                               const std::string& signTime);
  // Appends one question per element of Response, in order (an element that is no dictionary
  // is skipped).
  void loadDataWithDataArr(danxuanModel::List& dataArr) const;
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

// One answer to a question ("zamet.mobileservice.investigation.create"); a reply of Status 0
// counts as accepted, whatever it carries. Main run loop only.
class NetRestDoInvestigationModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;
  // {"InvestigationId", "InvestigationItemId", "uId", "options"}; a value that is absent is
  // left out (the screen sends no opinion).
  static platform::Value getInverstigationModelPamaInfoWithInvestigationId(const platform::Value& investigationId,
                                                                          const platform::Value& investigationItemId,
                                                                          const std::string& uid,
                                                                          const platform::Value& opinions);
};

}  // namespace vorn

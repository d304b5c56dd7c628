#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// How many questionnaires are new for the user ("zamet.mobileservice.investigation.count"):
// the client names the category, the time of asking, the last questionnaire it knows and the
// user; the reply's "Response" gives the count of newer ones and the newest id. Main run loop
// only.
class NetInverstigationCountModel : public NetRestDoBaseModel {
 public:
  platform::Value count;  // of new questionnaires; nil until a reply says
  platform::Value maxid;  // the newest questionnaire's id

  void configMutablePamas() override;
  // Now as "yyyy-MM-dd HH:mm:ss" (the device's time zone).
  static std::string configSignTime();
  // {"CategoryId", "SignTime", "investigationId", "UId"}.
  static platform::Value getPamaInfoWithCategoryId(const platform::Value& categoryId, const std::string& signTime,
                                                   const platform::Value& inverstigationId, const std::string& uid);
  void downFinishConfigDataWith(const platform::Value& reply) override;

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

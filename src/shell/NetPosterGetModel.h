#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// The start-up advertisement of the next launch ("zamet.mobileservice.ad.getstartupadlist"):
// no parameters; the reply's code is 0 with the picture and the advertised page in Response,
// or -14 when there is no advertisement. Needs no login. Main run loop only.
class NetPosterGetModel : public NetRestDoBaseModel {
 public:
  static constexpr long long kNoPoster = -14;

  platform::Value code;      // 0: an advertisement exists; -14: none
  platform::Value Response;  // {"PicUrl", "LinkUrl"}
  platform::Value message;
  std::string imageUrl;   // Response's "PicUrl" when code is 0
  std::string adWebLink;  // Response's "LinkUrl" when code is 0

  void configMutablePamas() override;
  // After the base: the picture and the page out of Response, when the code is 0 (texts only;
  // anything else leaves them empty).
  void downFinishConfigDataWith(const platform::Value& reply) override;
  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

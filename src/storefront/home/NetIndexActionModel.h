#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

class IndexCellConfig;

// The home page's layout request ("zamet.mobileservice.funcversion.get") and the layout read
// last. The client sends the stamp of the layout it holds; only a reply whose layout says
// "Refresh" 1 is new: it is stored in the user defaults ("Lastupdatatimes" the stamp,
// "GameActionIndexCache" the whole layout as JSON text) and turned into sections of rows. One
// object serves every load of the screen. Needs no login. Main run loop only.
class NetIndexActionModel : public NetRestDoBaseModel {
 public:
  using Section = std::vector<std::shared_ptr<IndexCellConfig>>;

  static constexpr const char* kLastUpdateTimesKey = "Lastupdatatimes";
  static constexpr const char* kLayoutCacheKey = "GameActionIndexCache";

  platform::Value message;
  platform::Value Response;  // the layout envelope
  platform::Value code;
  bool isRefresh = false;     // a reply carried a new layout; never cleared
  platform::Value BackColour;  // the page colour of the layout read last
  std::vector<Section> cellArr;

  void configMutablePamas() override;
  // {"FuncVersion": the app's short version, "DeviceType": "IPhone", "ModifiedTime": the stamp},
  // without "ModifiedTime" when there is no stamp.
  static platform::Value getParaInfoWithModifiedTime(const platform::Value& modifiedTime);
  void downFinishConfigDataWith(const platform::Value& reply) override;
  // Replaces BackColour and the sections from a layout envelope; anything but a dictionary
  // leaves no sections.
  void codeDataWithResult(const platform::Value& result);
  // Fetches a picture into the remote-image cache unless the disk cache has it already.
  static void cachedImageWithUrl(const std::string& url);

  // The sections of the layout the app holds: the stored copy when there is one, else the
  // default layout of the resources ("ActionIndexProfile.plist").
  void loadStoredLayout();

  const platform::PropertyTable& propertyTable() const override;
};

}  // namespace vorn

#pragma once

#include <string>

#include "net/NetRestDoBaseModel.h"
#include "platform/core/Value.h"

namespace vorn {

// Asks the server whether a newer version of the app exists ("zamet.cbo.mobileVersion.get").
// The client sends its device kind and its version with the dots removed; the reply names the
// latest version in the same dot-less form, its store page, whether the update is compulsory
// and its release notes. The screens that ask decide what to show. Needs no login. Main run
// loop only.
class NetVersionUpdateModel : public NetRestDoBaseModel {
 public:
  platform::Value UpdateUrl;      // the new version's store page
  platform::Value IsForce;        // whether the update is compulsory
  platform::Value LatestVersion;  // the latest version, dot-less ("320" for 3.2.0)
  platform::Value Info;           // release notes

  void configMutablePamas() override;
  const platform::PropertyTable& propertyTable() const override;

  // The bundle's short version with every "." removed (2.3.1 gives "231").
  static std::string getNowVer();
  // {"Device": "2", "CurrentVersion": getNowVer()}.
  static platform::Value getParaInfo();
  // Starts the request with getParaInfo(); the callbacks run as for every request.
  void getVerssionInfoSuccess(CallBack success, CallBack fairlure);

  // Whether the reply's LatestVersion is newer than the app's own version.
  bool hasNewVersion() const;
  // Whether `latest` names a newer version than `current` (the dotted short version), part by
  // part. The server's dot-less number is read as the update alert shows it: major, minor and
  // patch from its hundreds, tens and units (124 is 1.2.4); a dotted text by its parts. A
  // missing part counts as 0, so the app's 3.0 is 3.0.0, newer than 2.9.9 (299), which the
  // numbers with the dots removed (30 and 299) would get wrong. Anything that is no version is
  // never newer.
  static bool isNewerVersion(const platform::Value& latest, const std::string& current);

  // What the update alert shows and opens. The version as its title names it: a dotted text as
  // it is, a dot-less number as hundreds, tens and units ("%d.%d.%d" of 124 gives "1.2.4").
  static std::string versionTitle(const platform::Value& latestVersion);
  // The release notes with each two-character "\n" made a line break ("" when there are none).
  std::string releaseNotes() const;
  // The store's address of an update page: the part after its last "//" in "itms-apps://%@".
  static std::string storeAddress(const std::string& updateUrl);
};

}  // namespace vorn

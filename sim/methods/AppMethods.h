#pragma once

#include <string>
#include <vector>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// What the app asks at start-up beside the session: the start-up advertisement
// (zamet.mobileservice.ad.getstartupadlist) and the latest app version
// (zamet.cbo.mobileVersion.get). Neither needs a login. Seeded records:
//   startupads: [{"PicUrl", "LinkUrl"}]; the first is the advertisement shown. A PicUrl without
//               "://" names a picture the marketplace serves itself (GET /images/NAME, from
//               the data folder's images/) and is sent as an address on the marketplace.
//   appversion: {"LatestVersion" (dot-less, as the app's "CurrentVersion"), "UpdateUrl",
//               "IsForce", "Info" (left out of the reply when the record has none)}
void registerAppMethods(Marketplace& marketplace);

namespace app {

// Test hooks, for use inside Marketplace::withState.
// The advertisement shown from now on (a picture address as in the seed, and the page it opens).
void setStartupAd(MarketplaceState& state, const std::string& picUrl, const std::string& linkUrl);
// No advertisement from now on (code -14).
void clearStartupAds(MarketplaceState& state);
void setLatestVersion(MarketplaceState& state, long long latestVersion);
// The release notes sent from now on (`Info`): the lines joined by the two characters "\n", as
// the server writes a line break there, however many and long.
void setReleaseNotes(MarketplaceState& state, const std::vector<std::string>& lines);
// No release notes from now on: the reply leaves `Info` out.
void clearReleaseNotes(MarketplaceState& state);

}  // namespace app
}  // namespace vorn::sim

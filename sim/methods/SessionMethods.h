#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;
struct Call;
struct Reply;

// The session: whether a login token still holds (zamet.passport.validate) and the binding of a
// device's push token to a user (zamet.passport.bind.post, zamet.passport.unbind.app.post),
// kept in the collection "devicebindings": {"DeviceToken", "UserID", "DeviceType", "AppName",
// "AppVersion", "BoundAt"}, one per device token.
void registerSessionMethods(Marketplace& marketplace);

namespace session {

// Ends a login as the server does when it throws a user out: the token stops working, and the
// methods that need a login answer Status 50 with this FeedBackResult (-1 to -3: log in again
// for the account's safety; -4: the phone was unbound).
void revokeLogin(MarketplaceState& state, const std::string& token, int feedBackResult);
// The binding of a device token, or nullptr.
nlohmann::json* bindingOf(MarketplaceState& state, const std::string& deviceToken);

// The answer to a call whose token is no (longer a) login: Status 50, with the FeedBackResult
// of its revocation (-1 for a token the marketplace never handed out).
Reply loginRefused(Call& call);

}  // namespace session
}  // namespace vorn::sim

/*
 * Answers whether a login still holds and keeps the list of devices that receive a user's pushes.
 * Bindings are keyed by device token, and binding again replaces the old entry, so a device
 * belongs to one user at a time. Ended logins are remembered by token with a reason, which a later
 * refused call with that token reports back.
 */
#include "sim/methods/SessionMethods.h"

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Common.h"
#include "sim/methods/Params.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

constexpr const char* kBindings = "devicebindings";
constexpr const char* kRevoked = "revokedlogins";
// The reason reported when the token is empty or was not ended through revokeLogin.
constexpr int kUnknownLogin = -1;

json& bindings(MarketplaceState& state) {
  auto& list = state.collection(kBindings);
  if (!list.is_array()) list = json::array();
  return list;
}

void removeBinding(MarketplaceState& state, const std::string& deviceToken) {
  auto& list = bindings(state);
  for (auto it = list.begin(); it != list.end();) {
    if (params::text(*it, "DeviceToken") == deviceToken) {
      // Erasing from the array invalidates the iterator, so the loop goes on from the one erase
      // returns and steps forward only when nothing was removed.
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

Reply validate(Call& call) {
  if (!call.user()) return session::loginRefused(call);
  return Reply::ok(nullptr);
}

// Binding needs the login of the user the pushes are for; unbinding needs only the device token
// (the device proves it holds it), so that a device whose login has already ended can still stop
// the pushes of its last user.
Reply bind(Call& call) {
  const json& para = call.paraInfo;
  const std::string deviceToken = params::text(para, "DeviceToken");
  if (deviceToken.empty()) return Reply::ok(common::codeAnswer(1, "设备号为空"));
  if (!params::isTrue(para, "IsBind")) {
    removeBinding(call.state, deviceToken);
    return Reply::ok(common::codeAnswer(0, ""));
  }
  json* user = call.user();
  if (!user) return session::loginRefused(call);
  // Drops the entry of whoever used the device before. It comes after the login check, so a
  // refused bind leaves the existing binding alone.
  removeBinding(call.state, deviceToken);
  bindings(call.state)
      .push_back({{"DeviceToken", deviceToken},
                  {"UserID", params::text(*user, "UserID")},
                  {"DeviceType", params::integer(para, "DeviceType").value_or(0)},
                  {"AppName", params::text(para, "AppName")},
                  {"AppVersion", params::text(para, "AppVersion")},
                  {"BoundAt", static_cast<long long>(call.now)}});
  return Reply::ok(common::codeAnswer(0, ""));
}

Reply unbind(Call& call) {
  const std::string deviceToken = params::text(call.paraInfo, "DeviceToken");
  if (deviceToken.empty()) return Reply::ok(common::codeAnswer(1, "设备号为空"));
  removeBinding(call.state, deviceToken);
  return Reply::ok(common::codeAnswer(0, ""));
}

}  // namespace

void registerSessionMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.passport.validate", "1.0", validate);
  marketplace.registerMethod("zamet.passport.bind.post", "1.0", bind);
  marketplace.registerMethod("zamet.passport.unbind.app.post", "1.0", unbind);
}

namespace session {

// Ends the login and files the reason under its token, where loginRefused finds it. Revoking the
// same token again overwrites the reason.
void revokeLogin(MarketplaceState& state, const std::string& token, int feedBackResult) {
  state.logOut(token);
  auto& revoked = state.collection(kRevoked);
  if (!revoked.is_object()) revoked = json::object();
  revoked[token] = feedBackResult;
}

// Returns null when the device is not bound. The pointer leads into the stored array, so use it
// before bindings are added or removed.
json* bindingOf(MarketplaceState& state, const std::string& deviceToken) {
  for (auto& binding : bindings(state))
    if (params::text(binding, "DeviceToken") == deviceToken) return &binding;
  return nullptr;
}

// For calls whose user() gave null. A token revoked with reason 3 is answered with
// "FeedBackResult" 3, an unknown one with -1.
Reply loginRefused(Call& call) {
  int reason = kUnknownLogin;
  const auto& revoked = call.state.collection(kRevoked);
  if (revoked.is_object() && !call.token.empty()) {
    auto it = revoked.find(call.token);
    if (it != revoked.end() && it->is_number_integer()) reason = it->get<int>();
  }
  return Reply::failure(status::kLoginInvalid).with("FeedBackResult", reason);
}

}  // namespace session
}  // namespace vorn::sim

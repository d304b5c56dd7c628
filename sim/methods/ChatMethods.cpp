/*
 * Hands the token's user the account, password and agent that the chat service in ChatService.cpp
 * works with: both handlers refuse a call without a user, then answer from chat::credentialFor or
 * chat::defaultAgent.
 */
#include "sim/methods/ChatMethods.h"

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/ChatService.h"
#include "sim/methods/Params.h"
#include "sim/methods/SessionMethods.h"

namespace vorn::sim {
namespace {

Reply userAccount(Call& call) {
  nlohmann::json* user = call.user();
  if (!user) return session::loginRefused(call);
  const std::string userId = params::text(*user, "UserID");
  // Id and name must both match. A mismatch is still an ok answer, but it returns before
  // credentialFor, so no password is made for it.
  if (params::text(call.paraInfo, "UId") != userId ||
      params::text(call.paraInfo, "UserName") != params::text(*user, "UserName"))
    return Reply::ok("");
  const std::string account = "vornim" + userId;
  // The account's own password on the messaging service, beside the name.
  return Reply::ok(account).with("ChatPassword", chat::credentialFor(call.state, account));
}

Reply customerServiceAccount(Call& call) {
  if (!call.user()) return session::loginRefused(call);
  return Reply::ok(chat::defaultAgent(call.state));
}

}  // namespace

void registerChatMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.mobile.internalclient.useraccount.get", "2.0", userAccount);
  marketplace.registerMethod("zamet.mobile.internalclient.csaccount.get", "1.0", customerServiceAccount);
}

}  // namespace vorn::sim

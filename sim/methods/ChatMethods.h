#pragma once

namespace vorn::sim {

class Marketplace;

// The customer-service chat's accounts: the instant-messaging account of the token's user
// (zamet.mobile.internalclient.useraccount.get, version "2.0"), "vornim" followed by the user
// id. The user named in the request must be the token's; otherwise the account is "".
void registerChatMethods(Marketplace& marketplace);

}  // namespace vorn::sim

#pragma once

namespace vorn::sim {

class Marketplace;

// The customer-service chat's accounts: the instant-messaging account of the token's user
// (zamet.mobile.internalclient.useraccount.get, version "2.0"), "vornim" followed by the user
// id, with the account's password on the messaging service beside it ("ChatPassword"); the user
// named in the request must be the token's, otherwise the account is "" (and no password). The
// agent a user chats with (zamet.mobile.internalclient.csaccount.get, version "1.0"): the desk's
// default agent of chat.json. Both need a login.
void registerChatMethods(Marketplace& marketplace);

}  // namespace vorn::sim

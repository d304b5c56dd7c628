#pragma once

#include <string>

namespace vorn::sim {

class Marketplace;

// The account-security methods: the trade password (is it set, the SMS code to the bound phone,
// checking a code or the password, setting a new one, the lock time after too many misses) and
// the seller's answer that releases a sold game account from safe mode.
void registerSecurityMethods(Marketplace& marketplace);

// The last trade-password SMS code sent to the user ("" when none): what the user would read
// on the phone.
std::string lastTradePasswordSmsCode(Marketplace& marketplace, const std::string& userId);

// The trade password the marketplace keeps for the user ("" when none is set).
std::string tradePassword(Marketplace& marketplace, const std::string& userId);

// The seconds of the trade-password lock that five wrong passwords in a row start.
inline constexpr long long kTradePasswordLockSeconds = 180;

}  // namespace vorn::sim

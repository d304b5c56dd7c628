#pragma once

#include <optional>

namespace vorn::sim {

class Marketplace;
struct Call;
struct Reply;

// The mobile recharge methods: the province and operator of a mobile number, the phone-credit
// offer of a number and face value, the mobile-data sizes and ranges of a number and the offer
// of a size, the QQ service types and faces and the offer of a face, the numbers a user has
// recharged before, and the card orders of these offers. Seed data: sim/data/mobilerecharge.json.
void registerMobileRechargeMethods(Marketplace& marketplace);

namespace mobile {
// The card-order post of a phone-credit, mobile-data or QQ offer; none when the call names none
// of them (the point-card methods answer the rest).
std::optional<Reply> cardOrder(Call& call);
}  // namespace mobile

}  // namespace vorn::sim

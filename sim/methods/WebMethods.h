#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The marketplace's web pages and their login tickets. A page that must know the user has a code;
// the app asks for a short-lived ticket for that code and user
// (zamet.passport.facility.createusertempidentity, the user's token) and appends it to the page's
// address as "?token=". Seeded records:
//   webpages: {"Address", "Title", "Code"?, "Redirect"?}: the pages of the marketplace's site as
//             the app's web view shows them (an address that redirects has no title).
// Issued tickets are kept in "usertempidentities": {"Identity", "UserID", "Code", "IssuedAt"}.
void registerWebMethods(Marketplace& marketplace);

namespace web {

// A ticket holds for this many seconds of the marketplace's clock.
constexpr double kTicketLifetime = 600;

// The pages as seeded in sim/data (for a client whose marketplace is not in-process).
nlohmann::json seededPages();

// What the marketplace's site answers a GET with: a page (200, its HTML with the seeded title),
// a redirect (302 to `location`, which may be an app link "bVorn://…") or nothing (404).
struct PageAnswer {
  int status = 404;
  std::string location;
  std::string html;
};
// The page at `target` (path and query as requested, "/h5/sign"): a seeded page whose address
// has that path and query, or that path when the seed has no query, on whichever host and port
// the marketplace runs. "/h5/pay/qr?OrderId=…&ServiceType=…", the page of an order's printed
// payment code, redirects to the order's payment link (404 for an unknown order).
PageAnswer pageAt(MarketplaceState& state, const std::string& target);

// Test hooks, for use inside Marketplace::withState.
// How many tickets were issued so far.
std::size_t ticketCount(MarketplaceState& state);
// Whether the ticket was issued for that page code and user and still holds at `now`.
bool ticketHolds(MarketplaceState& state, const std::string& identity, const std::string& code,
                 const std::string& userId, double now);

}  // namespace web
}  // namespace vorn::sim

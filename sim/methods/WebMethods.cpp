/*
 * Answers for the marketplace's web pages and issues the tickets that identify a user to them.
 * createTicket checks the login, the user and the page code, then appends a record to the ticket
 * collection; ticketHolds later searches the same collection and applies the lifetime. pageAt
 * works from the seeded pages alone, apart from the payment code page, which it derives from an
 * order. It does not look at tickets.
 */
#include "sim/methods/WebMethods.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Common.h"
#include "sim/methods/OrderFollowMethods.h"
#include "sim/methods/Params.h"
#include "sim/methods/PayCodes.h"
#include "sim/methods/SessionMethods.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

constexpr const char* kPages = "webpages";
constexpr const char* kTempIdentities = "usertempidentities";
constexpr long long kFirstIdentity = 880001;

json& tickets(MarketplaceState& state) {
  auto& list = state.collection(kTempIdentities);
  if (!list.is_array()) list = json::array();
  return list;
}

// Callers must rule out an empty code first, as createTicket does, since a page's "Code" is
// optional.
bool knownCode(MarketplaceState& state, const std::string& code) {
  for (const auto& page : state.collection(kPages)) {
    if (page.is_object() && params::text(page, "Code") == code) return true;
  }
  return false;
}

// The three checks run in order: a call without a user gets the session's refusal, while a wrong
// user (1) or an unknown page (2) is an ok reply with a nonzero result number.
Reply createTicket(Call& call) {
  json* user = call.user();
  if (!user) return session::loginRefused(call);
  const std::string code = params::text(call.paraInfo, "Code");
  const std::string userId = params::text(call.paraInfo, "UserId");
  if (userId != params::text(*user, "UserID")) return Reply::ok(common::resultAnswer(1, "用户信息不符"));
  if (code.empty() || !knownCode(call.state, code)) return Reply::ok(common::resultAnswer(2, "页面不存在"));
  auto& issued = tickets(call.state);
  // Numbered by the count so far: the first ticket is 880001, the third 880003. This stays unique
  // only while tickets are never removed from the list.
  const long long identity = kFirstIdentity + static_cast<long long>(issued.size());
  issued.push_back({{"Identity", identity},
                    {"UserID", userId},
                    {"Code", code},
                    {"IssuedAt", static_cast<long long>(call.now)}});
  return Reply::ok({{"Identity", identity}, {"ResultNo", 0}, {"ResultDescription", ""}});
}

// An address without its scheme and host: "/path?query".
std::string targetOf(const std::string& address) {
  const auto scheme = address.find("://");
  if (scheme == std::string::npos) return address;
  const auto path = address.find('/', scheme + 3);
  return path == std::string::npos ? "/" : address.substr(path);
}

// The value of a query's key ("" when absent); the values of the pages' queries need no decoding.
std::string queryValue(const std::string& query, const std::string& key) {
  std::size_t at = 0;
  while (at <= query.size()) {
    // Without another '&' find returns npos, which min turns into the end of the text. The last
    // pair then sets `at` past the size and ends the loop.
    const auto end = std::min(query.find('&', at), query.size());
    const std::string pair = query.substr(at, end - at);
    const auto equals = pair.find('=');
    if (equals != std::string::npos && pair.substr(0, equals) == key) return pair.substr(equals + 1);
    at = end + 1;
  }
  return {};
}

// Meant for text between tags, where pageAt puts the title. Quotes pass through, so the result
// does not suit an attribute value.
std::string escapedHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

void registerWebMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.passport.facility.createusertempidentity", "1.0", createTicket);
}

namespace web {

json seededPages() {
  std::ifstream file(std::string(VORN_SIM_DATA_DIR) + "/webpages.json");
  if (!file) return json::array();
  // With exceptions off, malformed JSON gives a discarded value, which is not an array and so ends
  // as the empty list.
  json pages = json::parse(file, nullptr, false);
  return pages.is_array() ? pages : json::array();
}

PageAnswer pageAt(MarketplaceState& state, const std::string& target) {
  // A fragment is cut off first; without a '#' find gives npos and substr keeps the whole target.
  const std::string wanted = target.substr(0, target.find('#'));
  const auto mark = wanted.find('?');
  const std::string path = wanted.substr(0, mark);
  const std::string query = mark == std::string::npos ? "" : wanted.substr(mark + 1);
  PageAnswer answer;
  // Comes before the seeded pages, so a seed with this path is reached only when the request has
  // no OrderId.
  if (path == "/h5/pay/qr" && !queryValue(query, "OrderId").empty()) {
    const std::string orderId = queryValue(query, "OrderId");
    const json* order = orders::find(state, orderId);
    if (!order) return answer;
    // The query's text is wrapped in an object so that params::integer can read it. The query's
    // type goes first, then the order's own, then 1.
    const auto serviceType = params::integer(json{{"ServiceType", queryValue(query, "ServiceType")}}, "ServiceType");
    answer.status = 302;
    answer.location = paycodes::linkOf(orderId, serviceType.value_or(params::integer(*order, "ServiceType").value_or(1)));
    return answer;
  }
  const json* found = nullptr;
  for (const auto& page : state.collection(kPages)) {
    if (!page.is_object()) continue;
    const std::string seeded = targetOf(params::text(page, "Address"));
    if (seeded == wanted) {
      found = &page;
      break;
    }
    // The first seed that equals the bare path is only remembered, and the search goes on for an
    // exact match. For "/h5/sign?x=1" a seed "/h5/sign" serves unless another seed has that very
    // query.
    if (!found && seeded == path) found = &page;
  }
  if (!found) return answer;
  if (const std::string next = params::text(*found, "Redirect"); !next.empty()) {
    answer.status = 302;
    answer.location = next;
    return answer;
  }
  answer.status = 200;
  answer.html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                escapedHtml(params::text(*found, "Title")) + "</title></head><body></body></html>";
  return answer;
}

std::size_t ticketCount(MarketplaceState& state) { return tickets(state).size(); }

bool ticketHolds(MarketplaceState& state, const std::string& identity, const std::string& code,
                 const std::string& userId, double now) {
  for (const auto& ticket : tickets(state)) {
    if (params::text(ticket, "Identity") != identity) continue;
    // IssuedAt holds whole seconds and the limit itself still counts: a ticket issued at 1000.9 is
    // stored as 1000 and holds up to 1600. A record without a time counts as issued at 0.
    const auto issuedAt = params::integer(ticket, "IssuedAt").value_or(0);
    return params::text(ticket, "Code") == code && params::text(ticket, "UserID") == userId &&
           now - static_cast<double>(issuedAt) <= kTicketLifetime;
  }
  return false;
}

}  // namespace web
}  // namespace vorn::sim

#include "sim/methods/WebMethods.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/Params.h"
#include "sim/methods/SessionMethods.h"

namespace vorn::sim {
namespace {

using nlohmann::json;

constexpr const char* kPages = "webpages";
constexpr const char* kTickets = "usertempidentities";
constexpr long long kFirstIdentity = 880001;

json& tickets(MarketplaceState& state) {
  auto& list = state.collection(kTickets);
  if (!list.is_array()) list = json::array();
  return list;
}

bool knownCode(MarketplaceState& state, const std::string& code) {
  for (const auto& page : state.collection(kPages)) {
    if (page.is_object() && params::text(page, "Code") == code) return true;
  }
  return false;
}

json refusal(int resultNo, const char* description) {
  return {{"ResultNo", resultNo}, {"ResultDescription", description}};
}

Reply createTicket(Call& call) {
  json* user = call.user();
  if (!user) return session::loginRefused(call);
  const std::string code = params::text(call.paraInfo, "Code");
  const std::string userId = params::text(call.paraInfo, "UserId");
  if (userId != params::text(*user, "UserID")) return Reply::ok(refusal(1, "用户信息不符"));
  if (code.empty() || !knownCode(call.state, code)) return Reply::ok(refusal(2, "页面不存在"));
  auto& issued = tickets(call.state);
  const long long identity = kFirstIdentity + static_cast<long long>(issued.size());
  issued.push_back({{"Identity", identity},
                    {"UserID", userId},
                    {"Code", code},
                    {"IssuedAt", static_cast<long long>(call.now)}});
  return Reply::ok({{"Identity", identity}, {"ResultNo", 0}, {"ResultDescription", ""}});
}

}  // namespace

void registerWebMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.passport.facility.createusertempidentity", "1.0", createTicket);
}

namespace web {

json seededPages() {
  std::ifstream file(std::string(VORN_SIM_DATA_DIR) + "/webpages.json");
  if (!file) return json::array();
  json pages = json::parse(file, nullptr, false);
  return pages.is_array() ? pages : json::array();
}

std::size_t ticketCount(MarketplaceState& state) { return tickets(state).size(); }

bool ticketHolds(MarketplaceState& state, const std::string& identity, const std::string& code,
                 const std::string& userId, double now) {
  for (const auto& ticket : tickets(state)) {
    if (params::text(ticket, "Identity") != identity) continue;
    const auto issuedAt = params::integer(ticket, "IssuedAt").value_or(0);
    return params::text(ticket, "Code") == code && params::text(ticket, "UserID") == userId &&
           now - static_cast<double>(issuedAt) <= kTicketLifetime;
  }
  return false;
}

}  // namespace web
}  // namespace vorn::sim

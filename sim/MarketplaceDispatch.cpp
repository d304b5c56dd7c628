// The endpoints' checks (fields, signature, tokens), the access-token exchange and the dispatch
// of rest.do to the registered handlers.
#include "sim/Marketplace.h"

#include <initializer_list>
#include <optional>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "sim/MarketplaceImpl.h"
#include "sim/Signature.h"
#include "sim/methods/OrderFollowMethods.h"
#include "sim/methods/Params.h"

namespace vorn::sim {

namespace {

// The fixed values every signed request carries.
constexpr const char* kAppId = "mVorn";
constexpr const char* kFormat = "json";
constexpr const char* kAuthVers = "1.0";
constexpr const char* kSignMethod = "md5";

using marketplace_detail::Fields;
using marketplace_detail::hostOf;
using marketplace_detail::Outcome;
using TokenKind = MarketplaceState::TokenKind;

// Checks presence only, so an empty value passes. The verify methods call it first because
// fields.at() throws on a missing key.
bool hasAll(const Fields& fields, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (!fields.count(name)) return false;
  return true;
}

// Needs the four fields to be present. The comparison is exact, case included.
bool fixedValuesHold(const Fields& fields) {
  return fields.at("appid") == kAppId && fields.at("format") == kFormat && fields.at("authVers") == kAuthVers &&
         fields.at("signMethod") == kSignMethod;
}

// signatureOk is true when the refusal comes after the signature has held, so that the outcome
// tells a wrong field from a wrong signature.
Outcome refused(int status, bool signatureOk = false) {
  Outcome outcome;
  outcome.status = status;
  outcome.signatureOk = signatureOk;
  return outcome;
}

Outcome accepted() {
  Outcome outcome;
  outcome.signatureOk = true;
  outcome.verified = true;
  return outcome;
}

}  // namespace

void Marketplace::registerMethod(const std::string& name, const std::string& version, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handlers[{name, version}] = std::move(handler);
}

bool Marketplace::hasMethod(const std::string& name, const std::string& version) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->handlers.count({name, version}) > 0;
}

bool Marketplace::knowsMethod(const std::string& name) const {
  std::lock_guard lock(impl_->mutex);
  // Keys sort by name, then version, and the empty version sorts first, so this lands on the
  // name's first version if it has one. Otherwise it lands on a later name: with "a.b" and "a.c"
  // registered, "a.bb" finds "a.c" and the comparison says no.
  auto it = impl_->handlers.lower_bound({name, ""});
  return it != impl_->handlers.end() && it->first.first == name;
}

// A rest.do request that has already passed verifyRestDo() can still reach its handler, because
// dispatch() does not look at the access token's grant again.
void Marketplace::expireAccessTokens() {
  Impl::StateHold hold(*impl_);
  impl_->state.takeBackAll();
}

// No token exists yet, so the signing key alone makes the signature. The fixed values are compared
// after it, so a wrong one is refused with signatureOk set.
Outcome Marketplace::Impl::verifyRequestDo(const Fields& fields) {
  if (!hasAll(fields, {"sign", "appid", "format", "authVers", "signMethod", "timestamp"})) return refused(status::kBadField);
  if (!signature::matches(fields.at("sign"), signature::requestDo(fields, settings.signingKey)))
    return refused(status::kBadSignature);
  if (!fixedValuesHold(fields)) return refused(status::kBadField, true);
  return accepted();
}

// The request token's secret is part of the signature, so the token is looked up first: an unknown
// token gets its own status even if the signature is wrong too.
Outcome Marketplace::Impl::verifyAccessDo(const Fields& fields) {
  if (!hasAll(fields, {"sign", "appid", "format", "authVers", "signMethod", "timestamp", "requesttoken"}))
    return refused(status::kBadField);
  // Copied out so that the hold on the state ends with the block, before the signature is
  // computed.
  std::string secret;
  {
    StateHold hold(*this);
    auto grant = state.granted(TokenKind::Request, fields.at("requesttoken"), now());
    if (!grant) return refused(status::kRequestTokenInvalid);
    secret = grant->secret;
  }
  if (!signature::matches(fields.at("sign"), signature::accessDo(fields, secret, settings.signingKey)))
    return refused(status::kBadSignature);
  if (!fixedValuesHold(fields)) return refused(status::kBadField, true);
  return accepted();
}

Outcome Marketplace::Impl::verifyRestDo(const Fields& fields, const httplib::Request& req) {
  if (!hasAll(fields, {"sign", "appid", "format", "authVers", "signMethod", "timestamp", "clientip", "token", "method",
                       "fields", "paraInfo", "vers"}))
    return refused(status::kBadField);
  std::string secret;
  {
    // accessToken is not among the required fields above, so leaving it out gets the same status
    // as an unknown token, not kBadField.
    auto token = fields.find("accessToken");
    StateHold hold(*this);
    auto grant = token == fields.end() ? std::nullopt : state.granted(TokenKind::Access, token->second, now());
    if (!grant) return refused(status::kAccessTokenInvalid);
    secret = grant->secret;
  }
  // The client signs the address it posted to.
  std::string requestLine = "POST:" + settings.scheme + "://" + hostOf(req, port) + req.target;
  if (!signature::matches(fields.at("sign"), signature::restDo(fields, requestLine, secret, settings.signingKey)))
    return refused(status::kBadSignature);
  if (!fixedValuesHold(fields)) return refused(status::kBadField, true);
  // Parsed here only to refuse malformed JSON; dispatch() parses the text again for the handler.
  if (!params::readJson(fields.at("paraInfo"))) return refused(status::kBadField, true);
  return accepted();
}

// Expects fields that the endpoint's verify method has accepted: it reads them with at() and
// checks no signature itself. Any endpoint other than the two token ones is treated as rest.do.
Outcome Marketplace::Impl::dispatch(const std::string& endpoint, const Fields& fields, const std::string& origin) {
  Outcome outcome;
  outcome.signatureOk = true;
  if (endpoint == "request.do") {
    std::string token = MarketplaceState::newToken(), secret = MarketplaceState::newToken();
    {
      StateHold hold(*this);
      const double at = now();
      // Granted at 1,000, a request token carries the expiry 1,300; an access token granted then
      // carries 1,600.
      state.grant(TokenKind::Request, token, {secret, at + kRequestTokenLifetime}, at);
    }
    outcome.bizResult = {{"RequestToken", token}, {"RequestSecret", secret}};
    return outcome;
  }
  if (endpoint == "access.do") {
    std::string token = MarketplaceState::newToken(), secret = MarketplaceState::newToken();
    {
      // Taking back and granting share one hold. If two requests with the same token both passed
      // verifyAccessDo(), the first to get here is served and the other is refused.
      StateHold hold(*this);
      // A request token buys one access token.
      if (!state.takeBack(TokenKind::Request, fields.at("requesttoken")))
        return refused(status::kRequestTokenInvalid, true);
      const double at = now();
      state.grant(TokenKind::Access, token, {secret, at + kAccessTokenLifetime}, at);
    }
    outcome.bizResult = {{"AccessToken", token}, {"AccessSecret", secret}};
    return outcome;
  }

  // Copied under the mutex and called after its release, so a handler may use calls that lock the
  // mutex themselves, and replacing it meanwhile does not destroy the one running.
  Handler handler;
  {
    std::lock_guard lock(mutex);
    auto it = handlers.find({fields.at("method"), fields.at("vers")});
    if (it == handlers.end()) return refused(status::kUnknownMethod, true);
    handler = it->second;
  }
  // Held to the end of the function, so handlers run one after another. now() is read under it,
  // which makes call.now the time when the handler's turn came, not when the request arrived.
  StateHold hold(*this);
  const auto access = fields.find("accessToken");
  Call call{fields.at("method"), fields.at("vers"), params::readJson(fields.at("paraInfo")).value_or(nullptr),
            fields.at("token"), fields.at("fields"), state, now(), origin, pictureOrigin(origin),
            options.longTexts, access == fields.end() ? "" : access->second};
  try {
    // A deadline that passed while nobody asked has passed all the same: no method sees an unpaid
    // order whose time is up (nor the stock it held).
    orders::expireUnpaid(state, call.now);
    Reply reply = handler(call);
    outcome.status = reply.status;
    outcome.bizResult = std::move(reply.bizResult);
    outcome.topLevel = std::move(reply.topLevel);
  } catch (...) {
    // Whatever the handler or the expiry of unpaid orders throws becomes an ordinary reply with
    // this status instead of leaving dispatch().
    outcome.status = status::kServerError;
    outcome.bizResult = nullptr;
  }
  return outcome;
}

}  // namespace vorn::sim

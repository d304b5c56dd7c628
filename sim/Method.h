#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sim/LongTexts.h"

namespace vorn::sim {

class MarketplaceState;

// Envelope Status values the marketplace itself answers with. Handlers answer with these or
// with the Status their method defines.
namespace status {
constexpr int kOk = 0;
constexpr int kServerError = 3;           // a handler failed
constexpr int kLoginInvalid = 50;         // the user token is unknown or logged out
constexpr int kBadField = 60;             // a field missing, repeated or malformed
constexpr int kBadSignature = 61;         // the signature does not hold
constexpr int kUnknownMethod = 62;        // no handler for this method name and version
constexpr int kAccessTokenInvalid = 63;   // access token unknown or expired: fetch a new pair
constexpr int kRequestTokenInvalid = 64;  // request token unknown, used or expired
}  // namespace status

// One rest.do call whose signature held, handed to the method's handler. Handlers run one
// at a time, so they may read and change the state freely.
struct Call {
  std::string method;
  std::string version;
  nlohmann::json paraInfo;  // the parsed "paraInfo" field (an object for every app request)
  std::string token;        // the user's login token ("" when nobody is logged in)
  std::string fields;
  MarketplaceState& state;
  double now = 0;           // the marketplace's clock, seconds since 1970
  std::string origin;       // "https://HOST:PORT" as the client addressed the marketplace
  // Where its pictures are served over plain http ("http://127.0.0.1:PORT"), for the home
  // layout, whose pictures the app fetches only from http addresses; `origin` for a plain
  // marketplace.
  std::string pictureOrigin;
  // How much longer the marketplace serves its free texts (--long-texts).
  LongTexts longTexts = LongTexts::None;
  // The access token the call came with: the one client (an app on one phone) that asked, for
  // what the service keeps per client before anyone logs in (the login's captcha).
  std::string client = {};

  // The user the token belongs to, or nullptr.
  nlohmann::json* user() const;
  // Words of the marketplace's own that a handler keeps in the state for the app to show (an
  // order's name), lengthened as the seed's free texts are; words it only replies with are
  // lengthened as the reply is written (longtexts::replyWords()).
  std::string ownWords(std::string_view words) const;
};

// What a handler answers: the envelope's Status and BizResult, and any keys some methods send
// beside them (such as "FeedBackResult", the text or code of a refusal).
struct Reply {
  int status = status::kOk;
  nlohmann::json bizResult;  // null unless set
  nlohmann::json topLevel = nlohmann::json::object();  // extra envelope keys; Status and BizResult are never replaced

  static Reply ok(nlohmann::json bizResult) { return Reply{status::kOk, std::move(bizResult)}; }
  static Reply failure(int status, nlohmann::json bizResult = nullptr) { return Reply{status, std::move(bizResult)}; }
  Reply&& with(const std::string& key, nlohmann::json value) && {
    topLevel[key] = std::move(value);
    return std::move(*this);
  }
};

// A handler may throw (a json lookup on a missing key, say): the caller then gets
// Status kServerError and the marketplace keeps running.
using Handler = std::function<Reply(Call&)>;

}  // namespace vorn::sim

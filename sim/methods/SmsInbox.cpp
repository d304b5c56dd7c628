/*
 * Keeps a list of sent codes for each phone in the marketplace's state and reads back the latest.
 * sendCode puts a message at the front and trims the tail, so newestMessage needs only the front
 * element.
 */
#include "sim/methods/SmsInbox.h"

#include <cstddef>

#include <nlohmann/json.hpp>

#include "sim/MarketplaceState.h"
#include "sim/methods/Common.h"

namespace vorn::sim::sms {

using nlohmann::json;

namespace {

constexpr const char* kInbox = "smsinbox";

json& inboxes(MarketplaceState& state) { return common::objectCollection(state, kInbox); }

}  // namespace

std::string sendCode(MarketplaceState& state, const std::string& phone, int digits, double now) {
  std::string code = common::randomDigits(digits);
  if (phone.empty()) return code;
  json& messages = inboxes(state)[phone];
  // A phone's first message finds null here, and insert throws on anything but an array.
  if (!messages.is_array()) messages = json::array();
  messages.insert(messages.begin(), json{{"Code", code}, {"SentAt", static_cast<long long>(now)}});
  // A phone keeps its newest messages; the services keep their own records of what they sent.
  if (messages.size() > kInboxKept) messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(kInboxKept), messages.end());
  return code;
}

std::optional<json> newestMessage(MarketplaceState& state, const std::string& phone) {
  const json& all = inboxes(state);
  auto it = all.find(phone);
  if (it == all.end() || !it->is_array() || it->empty() || !it->front().is_object()) return std::nullopt;
  // A copy, so that adding "Phone" leaves the stored record as it was.
  json message = it->front();
  message["Phone"] = phone;
  return message;
}

}  // namespace vorn::sim::sms

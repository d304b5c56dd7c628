#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vorn::sim {

class MarketplaceState;

// The feedback service beside the marketplace: the conversation threads between the app's users
// and the marketplace's service desk, as the analytics vendor's feedback service keeps them. The
// app's feedback client speaks JSON POSTs to it under "outside.feedbackServicePath" of
// resources/deploy.json ("/feedback/"); the desk answers a thread through `reply`.
//
// A thread belongs to one installation of the app: the client's app key and device id. Its
// entries are {"reply_id", "type" ("user_reply" or "dev_reply"), "created_at" (milliseconds),
// "is_failed" (0), "content"}, in the order they came, kept in the collection
// "feedbackthreads" ({"AppKey", "Device", "Entries"}).
namespace feedback {

// What the service answers: an HTTP status and a JSON body (an error as {"error"}).
struct Answer {
  int httpStatus = 200;
  nlohmann::json body = nlohmann::json::object();
};

// Longest entry the service takes, in bytes.
constexpr std::size_t kMaxContent = 4000;

// One POST to the service: `path` is what follows the service's path ("thread", "post",
// "reply"), `body` the request's text, `now` the marketplace's clock in seconds.
//   thread {"appkey", "device"}: {"thread": [entry]}, empty for a new installation
//   post   {"appkey", "device", "entry": {"content", "type": "user_reply", "created_at"?}}:
//          {"thread": [entry]} with the new entry last; created_at defaults to now
//   reply  {"device"?, "content", "time"? (ms)}: the desk's answer, to that installation's thread
//          or, without a device, to the thread last written by a user: {"reply_id"}
Answer serve(MarketplaceState& state, const std::string& path, const std::string& body, double now);

// Test hooks, inside Marketplace::withState. The thread of a device (an empty list when none).
nlohmann::json threadOf(MarketplaceState& state, const std::string& device);
// The desk answers that device's thread; the new entry's reply_id, "" when there is no thread.
std::string reply(MarketplaceState& state, const std::string& device, const std::string& content, double timeMs);

}  // namespace feedback
}  // namespace vorn::sim

/*
 * Keeps feedback conversations in the marketplace state and answers the JSON requests that read
 * and extend them. A request is parsed and checked in full before anything is written; then a
 * thread is found or opened, the entry is appended with a number counted over all threads, and the
 * reply is built from copies without that number. threadOf and reply reach the same helpers
 * directly, without the request checks.
 */
#include "sim/methods/FeedbackService.h"

#include <cmath>
#include <optional>

#include "sim/MarketplaceState.h"
#include "sim/methods/Params.h"

namespace vorn::sim::feedback {

using nlohmann::json;

namespace {

constexpr const char* kThreads = "feedbackthreads";

json& threads(MarketplaceState& state) {
  auto& list = state.collection(kThreads);
  if (!list.is_array()) list = json::array();
  return list;
}

// Only the device tells threads apart; the app key is stored but not compared. The pointer leads
// into the thread array, so it must not be kept across the opening of another thread, which can
// move the elements.
json* threadFor(MarketplaceState& state, const std::string& device) {
  for (auto& thread : threads(state))
    if (params::text(thread, "Device") == device) return &thread;
  return nullptr;
}

json& openThread(MarketplaceState& state, const std::string& appKey, const std::string& device) {
  if (json* thread = threadFor(state, device)) return *thread;
  threads(state).push_back({{"AppKey", appKey}, {"Device", device}, {"Entries", json::array()}});
  return threads(state).back();
}

// The thread whose newest user entry is the newest of all.
json* lastWrittenThread(MarketplaceState& state) {
  json* found = nullptr;
  // Starts below 0 so that an entry without an order, read as 0, can still be chosen.
  long long newest = -1;
  for (auto& thread : threads(state)) {
    for (const auto& entry : thread["Entries"]) {
      if (params::text(entry, "type") != "user_reply") continue;
      // Entries count in the order they came, whatever their stamps say.
      const long long order = params::integer(entry, "order").value_or(0);
      if (order > newest) {
        newest = order;
        found = &thread;
      }
    }
  }
  return found;
}

// Counts the entries of all threads, so numbers are unique across them: with threads of 2 and 1
// entries the next is 4. This holds only as long as entries are never removed.
long long nextNumber(MarketplaceState& state) {
  long long count = 0;
  for (const auto& thread : threads(state)) count += static_cast<long long>(thread["Entries"].size());
  return count + 1;
}

json& append(MarketplaceState& state, json& thread, const std::string& type, const std::string& content, double timeMs) {
  // Taken before the push, because the count would otherwise include the new entry. The same
  // number makes reply_id ("fb4") and the order lastWrittenThread compares.
  const long long number = nextNumber(state);
  thread["Entries"].push_back({{"reply_id", "fb" + std::to_string(number)},
                               {"type", type},
                               {"created_at", static_cast<long long>(std::floor(timeMs))},
                               {"is_failed", 0},
                               {"content", content},
                               {"order", number}});
  return thread["Entries"].back();
}

// The entries as the client reads them (without the service's own bookkeeping).
json asSent(const json& thread) {
  json list = json::array();
  for (const auto& entry : thread.value("Entries", json::array())) {
    json copy = entry;
    copy.erase("order");
    list.push_back(std::move(copy));
  }
  return list;
}

Answer error(int status, const char* text) { return {status, {{"error", text}}}; }

// A time in milliseconds a request gives under `key` (text or number), `otherwise` when it gives
// none; none when it gives one no entry can hold.
std::optional<double> timeAt(const json& object, const char* key, double otherwise) {
  // No readable number means the default, which is returned unchecked; an unusable number means
  // none, which the caller turns into a 400.
  const auto time = params::numberOf(object.value(key, json()));
  if (!time) return otherwise;
  // append casts the time to long long, whose largest value is about 9.22e18; casting NaN,
  // infinity or anything beyond the range is undefined.
  if (!std::isfinite(*time) || std::fabs(*time) >= 9e18) return std::nullopt;
  return *time;
}

// Must pass before a field is read with [] on a const object or converted to a string: the first
// needs the key to exist, the second throws on other types.
bool hasText(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() && !it->get<std::string>().empty();
}

}  // namespace

Answer serve(MarketplaceState& state, const std::string& path, const std::string& body, double now) {
  // With exceptions off, broken JSON gives a discarded value, which is no object either, so the
  // next check catches both cases.
  const json request = json::parse(body, nullptr, false);
  if (!request.is_object()) return error(400, "the body is no JSON object");
  if (path == "reply") {
    if (!hasText(request, "content")) return error(400, "no content");
    // A device that is empty or no text counts as not given and also leads to the thread last
    // written by a user.
    json* thread = hasText(request, "device") ? threadFor(state, request["device"]) : lastWrittenThread(state);
    if (!thread) return error(404, "no such thread");
    // The clock runs in seconds and entries in milliseconds: 12.5 becomes 12500.
    const auto time = timeAt(request, "time", now * 1000);
    if (!time) return error(400, "the time is no time");
    return {200, {{"reply_id", append(state, *thread, "dev_reply", request["content"], *time)["reply_id"]}}};
  }
  if (path != "thread" && path != "post") return error(404, "no such operation");
  if (!hasText(request, "appkey") || !hasText(request, "device")) return error(401, "no app key or device");
  const std::string appKey = request["appkey"];
  const std::string device = request["device"];
  if (path == "thread") {
    // Reading opens no thread; an unknown device just gets an empty list.
    json* thread = threadFor(state, device);
    return {200, {{"thread", thread ? asSent(*thread) : json::array()}}};
  }
  const json entry = request.value("entry", json());
  if (!entry.is_object() || !hasText(entry, "content")) return error(400, "an entry needs a content");
  // Measured in bytes, so Chinese text reaches the limit with far fewer characters; exactly
  // kMaxContent bytes still pass.
  if (entry["content"].get<std::string>().size() > kMaxContent) return error(413, "the content is too long");
  if (entry.value("type", json("user_reply")) != "user_reply") return error(400, "a user posts user_reply entries only");
  const auto time = timeAt(entry, "created_at", now * 1000);
  if (!time) return error(400, "created_at is no time");
  // Opened only after every check, so a refused post leaves no empty thread behind.
  json& thread = openThread(state, appKey, device);
  append(state, thread, "user_reply", entry["content"], *time);
  return {200, {{"thread", asSent(thread)}}};
}

json threadOf(MarketplaceState& state, const std::string& device) {
  json* thread = threadFor(state, device);
  return thread ? asSent(*thread) : json::array();
}

// The time goes to append as it is, so it must be finite and fit a long long.
std::string reply(MarketplaceState& state, const std::string& device, const std::string& content, double timeMs) {
  json* thread = threadFor(state, device);
  if (!thread) return "";
  return append(state, *thread, "dev_reply", content, timeMs)["reply_id"];
}

}  // namespace vorn::sim::feedback

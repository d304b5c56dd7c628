/*
 * Answers one-line text questions that control the marketplace's holds: hold, let-go, stop and
 * held. The method answer splits the line into words and picks the handler by the first word and
 * the number of words; replies begin with "ok", "error" or "ports". Open holds live in a map by
 * key, guarded by a mutex, at most one to a key. An entry leaves the map when it is let go whole,
 * or once it holds nothing and takes no more, after which the key can be held again.
 */
#include "sim/HoldControl.h"

#include <charconv>
#include <optional>
#include <sstream>
#include <vector>

#include "sim/Marketplace.h"

namespace vorn::sim {

namespace {

// Real seconds a request let go may take to be answered: its handler's work, never a client's.
constexpr double kAnswerBound = 10;

// The whole text must be the number: "12x" stops early and is refused, as are an empty text, a
// plus sign and a value too large for int.
std::optional<int> number(const std::string& text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) return std::nullopt;
  return value;
}

bool isServicePath(const std::string& key) { return !key.empty() && key.front() == '/'; }

}  // namespace

std::string HoldControl::answer(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  if (words.size() == 3 && words[0] == "hold") return hold(words[1], words[2]);
  if (words.size() >= 3 && words.size() <= 5 && words[0] == "let-go") {
    // The optional place shifts the words after it by one. "let-go K #2 status 5" has way "status"
    // and code "5"; "let-go K #2" lacks a way and falls through to the error.
    const std::size_t one = words[2].rfind('#', 0) == 0 ? 1 : 0;
    if (words.size() >= 3u + one && words.size() - one <= 4)
      return letGo(words[1], one ? words[2] : "", words[2 + one], words.size() == 4 + one ? words[3 + one] : "");
  }
  if (words.size() == 2 && words[0] == "stop") return stop(words[1]);
  if (words.size() == 1 && words[0] == "held") {
    std::string ports = "ports";
    for (int port : marketplace_.heldConnections()) ports += " " + std::to_string(port);
    return ports;
  }
  return "error not a question of holds: " + line;
}

std::string HoldControl::hold(const std::string& key, const std::string& count) {
  const bool known = key == "request.do" || key == "access.do" || isServicePath(key) || marketplace_.knowsMethod(key);
  if (!known) return "error the marketplace has no method " + key;
  const auto requests = count == "every" ? std::optional<int>(Marketplace::kEveryRequest) : number(count, 1, 1000000);
  if (!requests) return "error a count of requests is a whole number from 1, or every, not " + count;
  // Held across both the lookup and holdNext, so that two questions for one key cannot both start
  // a hold.
  std::lock_guard lock(mutex_);
  if (holds_.count(key)) return "error " + key + " is held already";
  holds_.emplace(key, marketplace_.holdNext(key, *requests));
  return "ok";
}

std::string HoldControl::letGo(const std::string& key, const std::string& place, const std::string& way,
                               const std::string& code) {
  LetGo how;
  if (way == "reply" && code.empty()) {
    how.way = LetGo::Way::Reply;
  } else if (way == "drop" && code.empty()) {
    how.way = LetGo::Way::Drop;
  } else if (way == "status" && number(code, 0, 1000000)) {
    if (isServicePath(key)) return "error " + key + " answers without an envelope: refuse it with an HTTP code";
    how = {LetGo::Way::Status, *number(code, 0, 1000000)};
  } else if (way == "http" && number(code, 100, 599)) {
    how = {LetGo::Way::HttpStatus, *number(code, 100, 599)};
  } else {
    return "error let go as reply, drop, status N or http N (100 to 599), not " + way + (code.empty() ? "" : " " + code);
  }
  if (!place.empty()) {
    const auto at = number(place.substr(1), 1, 1000000);
    if (!at) return "error a place among the requests held is # and a whole number from 1, not " + place;
    // Kept through the wait below, so that no other question can erase the entry `it` points to;
    // those that need the map wait meanwhile.
    std::lock_guard lock(mutex_);
    auto it = holds_.find(key);
    if (it == holds_.end()) return "error " + key + " is not held";
    std::string why;
    // Places are written from 1 and counted from 0 in the gate: "#1" is index 0.
    const std::size_t index = static_cast<std::size_t>(*at) - 1;
    if (!it->second.letGoOne(index, how, why)) return "error " + key + " " + place + ": " + why;
    if (!it->second.awaitAnswer(index, kAnswerBound)) return "error the request " + place + " of " + key + " was not answered";
    if (!it->second.over()) return "ok";
    holds_.erase(it);
    return "ok over";
  }
  // Taken out of the map under the lock but let go and awaited outside it, so other keys can be
  // handled during the wait. Leaving by the error below still releases it, through its destructor.
  Hold hold;
  {
    std::lock_guard lock(mutex_);
    auto it = holds_.find(key);
    if (it == holds_.end()) return "error " + key + " is not held";
    hold = std::move(it->second);
    holds_.erase(it);
  }
  hold.letGo(how);
  // What the requests asked is done (or refused) before the next question: a client that looks
  // at the marketplace next sees it, whether or not it still waits for the replies.
  if (!hold.awaitAnswers(kAnswerBound)) return "error the requests held for " + key + " were not answered";
  // Counts all requests the hold took, including those let go alone before.
  return "ok " + std::to_string(hold.arrived());
}

std::string HoldControl::stop(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = holds_.find(key);
  if (it == holds_.end()) return "error " + key + " is not held";
  it->second.stop();
  // The count that came, then the places still held: "ok 3 2 3" means three came and the second
  // and third still wait.
  std::string answer = "ok " + std::to_string(it->second.arrived());
  for (std::size_t place : it->second.heldPlaces()) answer += " " + std::to_string(place + 1);
  // With requests still held the entry stays, so that a later let-go can find them.
  if (it->second.over()) holds_.erase(it);
  return answer;
}

}  // namespace vorn::sim

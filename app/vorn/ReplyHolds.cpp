/*
 * Lets a run keep back the marketplace's replies and choose how and when each one goes. A command
 * passes whereOffered and its word check, gets the ReplyHolds object through holdsOf, and that
 * object sends a one-line question whose answer answeredOk splits into success or reason. release,
 * drop and refuse share letGo and differ only in the text that says which way a request goes. The
 * set held_ follows the answers: a key enters when a hold is accepted and leaves when its hold is
 * over. heldPorts depends on it, since an empty set means the marketplace is not asked.
 */
#include "vorn/ReplyHolds.h"

#include <charconv>
#include <sstream>

#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

// The marketplace's answer: "ok …" is taken, "error TEXT" gives TEXT; anything else (a
// marketplace that did not answer) is said as it came.
bool answeredOk(const std::string& answer, std::string& rest, std::string& error) {
  // The blank is part of the second test, so a word that merely starts with "ok" is not taken as
  // success.
  if (answer == "ok" || answer.rfind("ok ", 0) == 0) {
    // "ok 3 1 3" leaves "3 1 3"; a bare "ok" leaves an empty rest.
    rest = answer.size() > 3 ? answer.substr(3) : "";
    return true;
  }
  error = answer.rfind("error ", 0) == 0 ? answer.substr(6)
                                         : "the marketplace did not answer the question of its holds" +
                                               (answer.empty() ? std::string() : ": " + answer);
  return false;
}

// The whole text must be the number: "3x" stops short of the end, an empty text or a leading blank
// or plus sign fails to parse, and a value too large for int comes back as an error, not wrapped.
bool wholeNumber(const std::string& text, int least, int most) {
  int value = 0;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failed == std::errc() && end == text.data() + text.size() && value >= least && value <= most;
}

constexpr const char* kNotOffered = "replies are held on vorn's own marketplace only, and this run is against --server";

// Kept per process and not per interpreter, because a check is handed only the call and the error
// text.
bool& holdsOffered() {
  static bool offered = true;
  return offered;
}

// The marketplace's holds of this run; a command of holds fails without them.
ReplyHolds* holdsOf(Interpreter& interpreter, std::string& error) {
  if (auto* holds = interpreter.replyHolds()) return holds;
  error = kNotOffered;
  return nullptr;
}

// A command of holds checks that the run holds replies, then its words.
Interpreter::Check whereOffered(Interpreter::Check words) {
  // The flag is read each time a check runs, not when the command is registered, so setOffered may
  // come after registration.
  return [words = std::move(words)](const Interpreter::Call& call, std::string& error) {
    if (holdsOffered()) return words(call, error);
    error = kNotOffered;
    return false;
  };
}

// A request's place among those held: "#N", N from 1.
std::optional<int> placeOf(const std::string& word) {
  // "#2" gives 2, while "2", "#" and "#0" give nothing. The upper limit keeps the number within
  // what stoi can return.
  if (word.size() < 2 || word[0] != '#' || !wholeNumber(word.substr(1), 1, 1000000)) return std::nullopt;
  return std::stoi(word.substr(1));
}

// `release`, `drop` and `refuse`: lets the held requests go that way (every one, or the one in
// its place), then the app settles as after any command (the replies that still reach it
// included).
bool letGo(Interpreter& interpreter, const Interpreter::Call& call, const std::string& way, std::string& error) {
  auto* holds = holdsOf(interpreter, error);
  if (!holds) return false;
  const std::string& key = call.words[0];
  // A status after METHOD, as in "refuse METHOD 50", has no "#", so it is not taken for a place
  // and all held requests go.
  if (const auto place = call.words.size() > 1 ? placeOf(call.words[1]) : std::nullopt)
    return holds->letGoOne(key, *place, way, error);
  // The app settles after each reply before the next one leaves; a failure to settle stops the
  // rest.
  const auto count = holds->letGo(key, way, [&interpreter] { return interpreter.awaitIdle(); }, error);
  if (!count) return false;
  // The count is of requests the hold took, not of those let go just now: 0 means that none ever
  // came. The hold has ended all the same, so this is a note and the command succeeds.
  if (*count == 0) interpreter.note("no request of " + key + " came while it was held; it is held no more");
  return true;
}

// The words after METHOD (and its place) of `refuse`: a Status, or "http" and a code.
bool refusalWords(const std::vector<std::string>& words, std::size_t from) {
  // `from` is the index of the first refusal word. "METHOD 50" has from 1 and size 2, so the
  // number is checked; "METHOD #2 http 500" has from 2 and size 4, so "http" and the code are.
  // "METHOD http" fails, as "http" is no number.
  if (words.size() == from + 1) return wholeNumber(words[from], 0, 1000000);
  return words.size() == from + 2 && words[from] == "http" && wholeNumber(words[from + 1], 100, 599);
}

const char* const kHoldForm = "hold METHOD [COUNT|every]";
const char* const kRefuseForm = "refuse METHOD [#N] STATUS or refuse METHOD [#N] http CODE";

// `release METHOD [#N]` and `drop METHOD [#N]`.
Interpreter::Check oneOrPlace(const std::string& form) {
  // The form is copied into the check, which outlives this call.
  return [form](const Interpreter::Call& call, std::string& error) {
    // At least one word is required, and letGo counts on it when it reads the key from words[0].
    if (call.words.size() == 1 || (call.words.size() == 2 && placeOf(call.words[1]))) return true;
    error = "usage: " + form + " (#N: the request that came N-th, from #1)";
    return false;
  };
}

}  // namespace

bool ReplyHolds::hold(const std::string& key, const std::string& count, std::string& error) {
  std::string rest;
  if (!answeredOk(ask_("hold " + key + " " + count), rest, error)) return false;
  // Only after the marketplace agreed, so a refused hold leaves no key behind. Holding a key again
  // keeps a single entry.
  held_.insert(key);
  return true;
}

std::optional<int> ReplyHolds::letGo(const std::string& key, const std::string& way, const std::function<bool()>& taken,
                                     std::string& error) {
  std::string rest;
  // Stopping comes first, so that later requests pass and the list of places is final before the
  // first one is let go.
  if (!answeredOk(ask_("stop " + key), rest, error)) return std::nullopt;
  std::istringstream words(rest);
  int count = 0;
  // The answer is the number of requests taken, then the places still held: "3 1 3" means that
  // three came and the first and third still wait.
  words >> count;
  std::vector<int> places;
  for (int place; words >> place;) places.push_back(place);
  // With nothing left to let go, no answer of "over" will follow to remove the key, so it is
  // removed here.
  if (places.empty()) held_.erase(key);
  for (int place : places) {
    // A failure halfway leaves the earlier requests gone and the others held, and the key stays in
    // the set for them.
    if (!letGoOne(key, place, way, error)) return std::nullopt;
    if (!taken()) return std::nullopt;
  }
  return count;
}

bool ReplyHolds::letGoOne(const std::string& key, int place, const std::string& way, std::string& error) {
  std::string rest;
  // Place 2 and the way "status 50" make the line "let-go KEY #2 status 50".
  if (!answeredOk(ask_("let-go " + key + " #" + std::to_string(place) + " " + way), rest, error)) return false;
  // The marketplace says "over" when the hold is finished; until then the key stays, as other
  // requests may still be waiting.
  if (rest == "over") held_.erase(key);
  return true;
}

std::vector<std::pair<std::string, std::size_t>> ReplyHolds::endHolds() {
  std::vector<std::pair<std::string, std::size_t>> held;
  for (const auto& key : held_) {
    std::string rest;
    std::string error;
    // A key whose hold could not be stopped is left out of the result, and the loop goes on with
    // the others.
    if (!answeredOk(ask_("stop " + key), rest, error)) continue;
    // "N P ...": the requests it took, then the places of those still held.
    std::istringstream words(rest);
    int took = 0;
    // Read only to get past it: the requests taken include those already let go, and the report
    // counts those still waiting. "3 1 3" yields 2.
    words >> took;
    std::size_t still = 0;
    for (int place; words >> place;) ++still;
    if (still > 0) held.emplace_back(key, still);
  }
  // The keys stay: what is still held waits on the marketplace, and settling does not wait for it.
  return held;
}

void ReplyHolds::setOffered(bool offered) { holdsOffered() = offered; }

std::vector<int> ReplyHolds::heldPorts() const {
  // Spares a question to the marketplace when this run holds nothing.
  if (held_.empty()) return {};
  std::istringstream answer(ask_("held"));
  std::string word;
  // The leading "ok" is read and dropped, and the numbers after it are the ports. An answer that
  // goes on with text instead of a number gives an empty list.
  answer >> word;
  std::vector<int> ports;
  for (int port; answer >> port;) ports.push_back(port);
  return ports;
}

void registerHoldCommands() {
  Interpreter::registerCommand(
      "hold",
      [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
        auto* holds = holdsOf(interpreter, error);
        // Without a COUNT only the next request is held. The count travels as text, so "every"
        // goes the same way as a number.
        return holds && holds->hold(call.words[0], call.words.size() > 1 ? call.words[1] : "1", error);
      },
      {kHoldForm,
       "Keeps back the replies of the server method METHOD on vorn's own marketplace (not in a run\n"
       "against --server): of its next request, of the next COUNT or of every one until let go.\n"
       "METHOD is a method name as the app posts it to rest.do (zamet.lokit.hardpay.post the balance\n"
       "payment, zamet.passport.facility.signin the password login), request.do or access.do (the\n"
       "access token's exchange), or the path of a service beside the marketplace (/feedback/post,\n"
       "/im/send). sim/README.md, in vorn's source folder, names every method and path the\n"
       "marketplace answers, in the table of each part of the app (Logging in, Payment, ...); one it\n"
       "does not know is refused. The request reaches the marketplace, which answers it as it comes,\n"
       "and its reply waits there: the commands meanwhile do not wait for it, and the app's clock may\n"
       "pass (wait 20 lets the app time it out, as the phone does after 20 seconds). release, drop or\n"
       "refuse lets it go, each request held or one of them (#1 the first that came, #2 the second,\n"
       "...), so that replies may come back in any order; a run that ends with replies still held\n"
       "says so, naming their method, and lets them go unanswered."},
      false, whereOffered([](const Interpreter::Call& call, std::string& error) {
        if ((call.words.size() == 1 ||
             (call.words.size() == 2 && (call.words[1] == "every" || wholeNumber(call.words[1], 1, 1000000)))))
          return true;
        error = std::string("usage: ") + kHoldForm + " (COUNT: how many requests, from 1)";
        return false;
      }));
  Interpreter::registerCommand(
      "release",
      [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
        return letGo(interpreter, call, "reply", error);
      },
      {"release METHOD [#N]",
       "Lets the requests of METHOD that hold keeps back go with the replies the marketplace made as\n"
       "each came, one after the other in the order they came, and returns once the app has handled\n"
       "them (a request the app has given up meanwhile was done all the same, its reply going\n"
       "nowhere); later requests of METHOD pass. With #N, only the request that came N-th goes (the\n"
       "others wait on, and the hold goes on holding until its COUNT came and all are let go)."},
      false, whereOffered(oneOrPlace("release METHOD [#N]")));
  Interpreter::registerCommand(
      "drop",
      [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
        return letGo(interpreter, call, "drop", error);
      },
      {"drop METHOD [#N]",
       "Lets the requests of METHOD that hold keeps back (or the one that came N-th) go with their\n"
       "replies lost: the marketplace did what each asked as it came, and closes the connection\n"
       "without a reply; the app meets a connection that broke off. Later requests of METHOD pass."},
      false, whereOffered(oneOrPlace("drop METHOD [#N]")));
  Interpreter::registerCommand(
      "refuse",
      [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
        // The check has made sure of at least two words, so the last but one exists. "METHOD 50"
        // becomes "status 50", and "METHOD http 500" becomes "http 500".
        const bool http = call.words[call.words.size() - 2] == "http";
        return letGo(interpreter, call, (http ? "http " : "status ") + call.words.back(), error);
      },
      {kRefuseForm,
       "Refuses the requests of METHOD that hold keeps back (or the one that came N-th), what each did\n"
       "as it came taken back as though it had been refused then: the reply carries the Status STATUS\n"
       "and no BizResult (3 the server failed, 4 too many requests, 50 the login is no longer valid, 63\n"
       "the access token is unknown, ...), or the HTTP status CODE (the only refusal a service's path\n"
       "takes). Later requests of METHOD pass."},
      false, whereOffered([](const Interpreter::Call& call, std::string& error) {
        // The refusal starts one word later when a place is given, so one test serves both forms.
        const std::size_t from = call.words.size() > 1 && placeOf(call.words[1]) ? 2 : 1;
        if (refusalWords(call.words, from)) return true;
        error = std::string("usage: ") + kRefuseForm + " (STATUS: a whole number; CODE: 100 to 599)";
        return false;
      }));
}

}  // namespace vorn::cli

#include "vorn/ReplyHolds.h"

#include <charconv>
#include <sstream>

#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

// The marketplace's answer: "ok …" is taken, "error TEXT" gives TEXT; anything else (a
// marketplace that did not answer) is said as it came.
bool answeredOk(const std::string& answer, std::string& rest, std::string& error) {
  if (answer == "ok" || answer.rfind("ok ", 0) == 0) {
    rest = answer.size() > 3 ? answer.substr(3) : "";
    return true;
  }
  error = answer.rfind("error ", 0) == 0 ? answer.substr(6)
                                         : "the marketplace did not answer the question of its holds" +
                                               (answer.empty() ? std::string() : ": " + answer);
  return false;
}

bool wholeNumber(const std::string& text, int least, int most) {
  int value = 0;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failed == std::errc() && end == text.data() + text.size() && value >= least && value <= most;
}

// The marketplace's holds of this run; a command of holds fails without them.
ReplyHolds* holdsOf(Interpreter& interpreter, std::string& error) {
  if (auto* holds = interpreter.replyHolds()) return holds;
  error = "replies are held on vorn's own marketplace only, and this run is against --server";
  return nullptr;
}

// `release`, `drop` and `refuse`: lets the held requests go that way, then the app settles as
// after any command (the replies that still reach it included).
bool letGo(Interpreter& interpreter, const std::string& key, const std::string& way, std::string& error) {
  auto* holds = holdsOf(interpreter, error);
  if (!holds) return false;
  const auto count = holds->letGo(key, way, error);
  if (!count) return false;
  if (*count == 0) interpreter.note("no request of " + key + " came while it was held; it is held no more");
  return true;
}

const char* const kHoldForm = "hold METHOD [COUNT|every]";
const char* const kRefuseForm = "refuse METHOD STATUS or refuse METHOD http CODE";

}  // namespace

bool ReplyHolds::hold(const std::string& key, const std::string& count, std::string& error) {
  std::string rest;
  if (!answeredOk(ask_("hold " + key + " " + count), rest, error)) return false;
  held_.insert(key);
  return true;
}

std::optional<int> ReplyHolds::letGo(const std::string& key, const std::string& way, std::string& error) {
  std::string rest;
  if (!answeredOk(ask_("let-go " + key + " " + way), rest, error)) return std::nullopt;
  held_.erase(key);
  int count = 0;
  std::from_chars(rest.data(), rest.data() + rest.size(), count);
  return count;
}

std::vector<int> ReplyHolds::heldPorts() const {
  if (held_.empty()) return {};
  std::istringstream answer(ask_("held"));
  std::string word;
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
        return holds && holds->hold(call.words[0], call.words.size() > 1 ? call.words[1] : "1", error);
      },
      {kHoldForm,
       "Keeps back the replies of the server method METHOD on vorn's own marketplace: of its next\n"
       "request, of the next COUNT or of every one until let go. METHOD is a method name as the app\n"
       "posts it to rest.do (zamet.lokit.hardpay.post), request.do or access.do (the access token's\n"
       "exchange), or the path of a service beside the marketplace (/feedback/post, /im/send). The\n"
       "request reaches the marketplace and waits there: the commands meanwhile do not wait for its\n"
       "reply, and the app's clock may pass (wait 20 lets the app time it out, as the phone does after\n"
       "20 seconds). release, drop or refuse lets it go; a run without them lets it go at its end."},
      false, [](const Interpreter::Call& call, std::string& error) {
        if ((call.words.size() == 1 ||
             (call.words.size() == 2 && (call.words[1] == "every" || wholeNumber(call.words[1], 1, 1000000)))))
          return true;
        error = std::string("usage: ") + kHoldForm + " (COUNT: how many requests, from 1)";
        return false;
      });
  Interpreter::registerCommand(
      "release",
      [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
        return letGo(interpreter, call.words[0], "reply", error);
      },
      {"release METHOD",
       "Lets the requests of METHOD that hold keeps back go: the marketplace does what each asked and\n"
       "sends its reply, and the command returns once the app has handled them (a request the app\n"
       "has given up meanwhile is done all the same, its reply going nowhere). Later requests of\n"
       "METHOD pass."},
      false, Interpreter::exactly(1, "release METHOD"));
  Interpreter::registerCommand(
      "drop",
      [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
        return letGo(interpreter, call.words[0], "drop", error);
      },
      {"drop METHOD",
       "Lets the requests of METHOD that hold keeps back go with their replies lost: the marketplace\n"
       "does what each asked, then closes the connection without a reply, and the app meets a\n"
       "connection that broke off. Later requests of METHOD pass."},
      false, Interpreter::exactly(1, "drop METHOD"));
  Interpreter::registerCommand(
      "refuse",
      [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
        const bool http = call.words.size() == 3;
        return letGo(interpreter, call.words[0], (http ? "http " : "status ") + call.words.back(), error);
      },
      {kRefuseForm,
       "Refuses the requests of METHOD that hold keeps back, without doing what they asked: the reply\n"
       "carries the Status STATUS and no BizResult (3 the server failed, 4 too many requests, 50 the\n"
       "login is no longer valid, 63 the access token is unknown, ...), or the HTTP status CODE\n"
       "(the only refusal a service's path takes). Later requests of METHOD pass."},
      false, [](const Interpreter::Call& call, std::string& error) {
        if (call.words.size() == 2 && wholeNumber(call.words[1], 0, 1000000)) return true;
        if (call.words.size() == 3 && call.words[1] == "http" && wholeNumber(call.words[2], 100, 599)) return true;
        error = std::string("usage: ") + kRefuseForm + " (STATUS: a whole number; CODE: 100 to 599)";
        return false;
      });
}

}  // namespace vorn::cli

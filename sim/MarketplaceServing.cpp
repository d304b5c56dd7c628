// One request to the three endpoints (request.do, access.do, rest.do): the form, the request log,
// faults and holds, the checks and the handler, and the reply's envelope.
#include "sim/Marketplace.h"

#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "sim/MarketplaceImpl.h"
#include "sim/methods/Params.h"

namespace vorn::sim {

namespace {

constexpr const char* kContentType = "text/json";

using marketplace_detail::Fields;
using marketplace_detail::hostOf;
using marketplace_detail::shutDownConnection;

// Seed data writes a number too long for 64 bits (a long card number) as {"$number": "DIGITS"},
// since the JSON library here would turn the literal into a double; replies send it as the bare
// literal the real server sends. Each such object becomes a marked text first, then its digits.
constexpr const char* kRawNumberMark = "\x01raw-number:";

bool markRawNumbers(nlohmann::json& value) {
  bool marked = false;
  if (value.is_object() && value.size() == 1 && value.contains("$number") && value["$number"].is_string()) {
    const std::string digits = value["$number"];
    const std::size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    if (digits.size() > start && digits.find_first_not_of("0123456789", start) == std::string::npos) {
      value = kRawNumberMark + digits;
      return true;
    }
  }
  if (value.is_structured())
    for (auto& child : value) marked = markRawNumbers(child) || marked;
  return marked;
}

std::string jsonText(nlohmann::json value) {
  const bool marked = markRawNumbers(value);
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!marked) return text;
  const std::string quotedMark = "\"\\u0001raw-number:";
  for (std::size_t at = text.find(quotedMark); at != std::string::npos; at = text.find(quotedMark, at)) {
    const std::size_t digits = at + quotedMark.size();
    const std::size_t close = text.find('"', digits);
    if (close == std::string::npos) break;
    const std::string literal = text.substr(digits, close - digits);
    const std::size_t start = !literal.empty() && literal[0] == '-' ? 1 : 0;
    if (literal.size() <= start || literal.find_first_not_of("0123456789", start) != std::string::npos) {
      at = close;  // a text that only looks marked (sent by a client): left as it is
      continue;
    }
    text = text.substr(0, at) + literal + text.substr(close + 1);
  }
  return text;
}

std::string envelope(int status, const nlohmann::json& bizResult, const nlohmann::json& topLevel = nullptr) {
  nlohmann::json reply = nlohmann::json::object();
  if (topLevel.is_object()) reply = topLevel;
  reply["Status"] = status;
  reply["BizResult"] = bizResult;
  return jsonText(std::move(reply));
}

}  // namespace

// Closes the server's side of the request's connection at once, so the client gets no
// response at all. httplib keeps the socket to itself: find the connection's inode by its two
// ports in the kernel's table, then the descriptor that names that inode. Only names are read,
// so the descriptors of other threads are never touched; ours stays open while we run.
void marketplace_detail::shutDownConnection(const httplib::Request& req) {
  std::string inode;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (inode.empty() && std::getline(in, line)) {
      std::istringstream row(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, node;
      row >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> node;
      auto portOf = [](const std::string& address) {
        auto colon = address.rfind(':');
        return colon == std::string::npos ? -1 : static_cast<int>(std::strtol(address.c_str() + colon + 1, nullptr, 16));
      };
      // Closed connections linger with inode 0.
      if (portOf(local) == req.local_port && portOf(remote) == req.remote_port && node != "0") inode = node;
    }
    if (!inode.empty()) break;
  }
  if (inode.empty()) return;
  const std::string wanted = "socket:[" + inode + "]";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    auto target = std::filesystem::read_symlink(entry.path(), linkError);
    if (!linkError && target.string() == wanted) {
      ::shutdown(std::atoi(entry.path().filename().c_str()), SHUT_RDWR);
      return;
    }
  }
}

// The host and port the client addressed, as its Host header names them.
std::string marketplace_detail::hostOf(const httplib::Request& req, int port) {
  std::string host = req.get_header_value("Host");
  return host.empty() ? "127.0.0.1:" + std::to_string(port) : host;
}

void Marketplace::Impl::serve(const httplib::Request& req, httplib::Response& res) {
  if (req.path.rfind(settings.chatPath, 0) == 0) {
    serveChat(req, res);
    return;
  }
  if (req.path.rfind(settings.feedbackPath, 0) == 0) {
    serveFeedback(req, res);
    return;
  }
  std::string endpoint;
  if (req.path == settings.basePath + settings.restPath) {
    endpoint = "rest.do";
  } else if (req.path == settings.basePath + settings.requestPath) {
    endpoint = "request.do";
  } else if (req.path == settings.basePath + settings.accessPath) {
    endpoint = "access.do";
  } else {
    res.status = 404;
    return;
  }

  takeUnkept();  // of nothing this request did
  auto fields = params::readForm(req.body);
  Outcome outcome;
  if (!fields) {
    outcome.status = status::kBadField;
  } else if (endpoint == "request.do") {
    outcome = verifyRequestDo(*fields);
  } else if (endpoint == "access.do") {
    outcome = verifyAccessDo(*fields);
  } else {
    outcome = verifyRestDo(*fields, req);
  }

  RequestRecord record;
  record.endpoint = endpoint;
  if (fields) {
    record.parameters = *fields;
    if (endpoint == "rest.do") {
      if (auto it = fields->find("method"); it != fields->end()) record.method = it->second;
      if (auto it = fields->find("vers"); it != fields->end()) record.version = it->second;
    }
  }
  record.signatureOk = outcome.signatureOk;
  std::size_t number;
  {
    std::lock_guard lock(mutex);
    number = logBase + log.size();
    log.push_back(std::move(record));
  }

  const std::string key = endpoint == "rest.do" && fields && fields->count("method") ? fields->at("method") : endpoint;
  auto fault = takeFault(key);
  // A held request is answered as it comes, what it changes kept, and waits; refused as it is let
  // go, what it did is taken back and it answers as the fault of that status would.
  HeldRequest held = holdBack(key);
  MarketplaceState::Journal journal;
  Answer answer;
  {
    JournalScope scope(held ? &journal : nullptr);
    answer = answerOf(fault, endpoint, fields, outcome, req);
  }
  const LetGo letGo = held.park(req.remote_port);
  if (letGo.way == LetGo::Way::Status || letGo.way == LetGo::Way::HttpStatus) {
    {
      StateHold hold(*this);
      state.takeBack(journal);
    }
    Fault refusal;
    if (letGo.way == LetGo::Way::Status) refusal.status = letGo.code;
    else refusal.httpStatus = letGo.code;
    answer = answerOf(refusal, endpoint, fields, outcome, req);
  }
  // Dropped: what was asked is done, and its reply lost on the way.
  if (answer.drop || letGo.way == LetGo::Way::Drop) {
    takeUnkept();
    finishRecord(number, std::nullopt, 0, true);  // before the client can see the drop
    shutDownConnection(req);
    res.status = 500;
    return;
  }
  res.status = answer.httpStatus;
  if (answer.location) res.set_header("Location", *answer.location);
  res.set_content(answer.body, answer.contentType ? answer.contentType->c_str() : kContentType);
  // A change the state file could not keep was rolled back: the client is told the server
  // failed, never that it was done.
  std::optional<int> status = answer.status;
  if (takeUnkept()) {
    status = status::kServerError;
    res.status = 500;
    res.set_content(envelope(status::kServerError, nullptr), kContentType);
  }
  finishRecord(number, status, res.status, answer.faulted);
}

Marketplace::Impl::Answer Marketplace::Impl::answerOf(const std::optional<Fault>& fault, const std::string& endpoint,
                                                      const std::optional<Fields>& fields, Outcome outcome,
                                                      const httplib::Request& req) {
  Answer answer;
  if (fault && fault->dropConnection) {
    answer.drop = true;
    return answer;
  }
  if (fault && (fault->status || fault->httpStatus || fault->body)) {
    answer.faulted = true;
    if (fault->status) answer.status = *fault->status;
    else if (fault->httpStatus) answer.status = status::kServerError;
    if (fault->body) {
      answer.body = *fault->body;
      answer.status.reset();
    } else {
      answer.body = envelope(*answer.status, nullptr,
                             fault->status ? nlohmann::json::parse(fault->topLevel, nullptr, false) : nlohmann::json());
    }
  } else {
    if (outcome.verified) outcome = dispatch(endpoint, *fields, settings.scheme + "://" + hostOf(req, port));
    longtexts::lengthenReplyWords(outcome.bizResult, options.longTexts);
    longtexts::lengthenReplyWords(outcome.topLevel, options.longTexts);
    answer.status = outcome.status;
    answer.body = envelope(outcome.status, outcome.bizResult, outcome.topLevel);
  }
  if (fault && fault->httpStatus) answer.httpStatus = *fault->httpStatus;
  if (fault && fault->location) answer.location = *fault->location;
  if (fault && fault->contentType) {
    answer.faulted = true;
    answer.contentType = *fault->contentType;
  }
  return answer;
}

}  // namespace vorn::sim

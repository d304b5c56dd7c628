#include "net/BaseNetRequestModel.h"

#include <cstdio>
#include <tuple>
#include <utility>

#include "net/FailureTexts.h"
#include "platform/core/Application.h"
#include "platform/http/JsonReply.h"
#include "platform/ui/View.h"

namespace vorn {

namespace {

constexpr unsigned long kDefaultTimeOut = 20;

void showActivityIndicator(bool visible) { platform::Application::shared()->setNetworkActivityIndicatorVisible(visible); }

std::string failureText(const platform::http::HttpResponse& response, const platform::http::JsonReply& reply) {
  using platform::http::JsonReplyFailure;
  switch (reply.failure) {
    case JsonReplyFailure::NoResponse: return response.errorText.empty() ? "no response" : response.errorText;
    case JsonReplyFailure::HttpStatus: return "HTTP status " + std::to_string(reply.statusCode);
    case JsonReplyFailure::ContentType: return "unacceptable content type \"" + response.mimeType() + "\"";
    case JsonReplyFailure::NotJson: return "reply is not JSON";
    case JsonReplyFailure::None: break;
  }
  return {};
}

}  // namespace

const std::vector<std::string>& BaseNetRequestModel::acceptableContentTypes() {
  static const std::vector<std::string> types = {"text/json", "text/html", "text/Appilication"};
  return types;
}

BaseNetRequestModel::BaseNetRequestModel() = default;

BaseNetRequestModel::~BaseNetRequestModel() {
  if (operation) operation->cancel();
}

void BaseNetRequestModel::NetRequestPOSTWithRequestURL(const std::string& url, platform::http::FormFields parameters,
                                                       ReturnBlock returnBlock, ErrorCodeBlock errorBlock,
                                                       FailureBlock failureBlock) {
  setRequestUrl(url, std::move(parameters), std::move(returnBlock), std::move(errorBlock), std::move(failureBlock));
  startAttempt();
}

void BaseNetRequestModel::setRequestUrl(const std::string& url, platform::http::FormFields parameters,
                                        ReturnBlock returnBlock, ErrorCodeBlock errorBlock, FailureBlock failureBlock) {
  // A transfer of an earlier start must not answer for this one.
  if (operation) operation->cancel();
  operation.reset();
  requestUrl = url;
  parameter = std::move(parameters);
  transportRun_.begin(std::move(returnBlock), std::move(errorBlock), std::move(failureBlock));
  requestCount = 0;
}

void BaseNetRequestModel::startAttempt() {
  auto self = weak_from_this().lock();
  if (!self) return;  // only shared objects can outlive the call that starts them
  if (TimeOutInterval == 0) TimeOutInterval = kDefaultTimeOut;
  isExecuting = true;
  showActivityIndicator(true);
  const auto serial = transportRun_.serial();
  // Dropped unanswered (the client went): the callbacks, which often hold this request, go too.
  auto watch = transportRun_.watch();
  // The signed fields (tokens, a password's digest) go to the server's own address and nowhere
  // else: a redirect is not followed but fails the attempt with its status.
  auto post = platform::http::HttpClient::formPost(requestUrl, parameter, static_cast<double>(TimeOutInterval));
  post.followRedirects = false;
  // The transfer's callback holds the request: it stays alive until its reply is handled.
  operation = platform::http::HttpClient::shared()->send(
      std::move(post), [self, serial, watch](const platform::http::HttpResponse& response) {
        if (!self->transportRun_.isCurrent(serial)) return;
        self->attemptEnded(response);
      });
}

void BaseNetRequestModel::attemptEnded(const platform::http::HttpResponse& response) {
  operation.reset();
  isExecuting = false;
  showActivityIndicator(false);
  auto reply = platform::http::decodeJsonReply(response, acceptableContentTypes());
  if (reply.ok()) {
    auto callbacks = transportRun_.take();
    if (auto& block = std::get<0>(callbacks)) block(reply.value);
    return;
  }
  ++requestCount;
  error = std::make_shared<NetError>();
  error->NetError = failureText(response, reply);
  error->netStatusCode = reply.statusCode;
  error->neverSent = response.neverSent;
  // The server answered, but with what is no reply at all: the text of a failure the server
  // reported, not of a network that timed out.
  if (reply.failure == platform::http::JsonReplyFailure::NotJson && reply.statusCode >= 200 && reply.statusCode < 300)
    error->reason = kOtherFailureText;
  handleNetConnectErrorResponseStatus(reply.statusCode, true);
}

void BaseNetRequestModel::handleNetConnectErrorResponseStatus(long long statusCode, bool isPost) {
  switch (statusCode) {
    case 0:
    case 400:
    case 404:
    case 405:
    case 406:
      connectErrorRequest();
      return;
    default:
      break;
  }
  // A 2xx status here means the server answered, only in a form we cannot read: it has done
  // what was asked, and sending the same fields again could do it twice (an order, a payment).
  const bool serverAnswered = statusCode >= 200 && statusCode < 300;
  if (!serverAnswered && !changesState && requestCount <= ReTryCount) {
    startAttempt();
    return;
  }
  failForGood();
}

void BaseNetRequestModel::failForGood() {
  auto failure = error;
  auto callbacks = transportRun_.take();
  if (auto& block = std::get<1>(callbacks)) block(failure);
  if (auto& block = std::get<2>(callbacks)) block();
}

void BaseNetRequestModel::connectErrorRequest() {
  const auto serial = transportRun_.serial();
  failForGood();
  // A caller that started this request again from its failure callback keeps that start.
  if (transportRun_.serial() == serial) cancleOperation();
}

void BaseNetRequestModel::closeTransportRun() { transportRun_.end(); }

BaseNetRequestModel::ReturnBlock BaseNetRequestModel::returnBlock() const {
  const auto* owed = transportRun_.owedCallbacks();
  return owed ? std::get<0>(*owed) : nullptr;
}

BaseNetRequestModel::ErrorCodeBlock BaseNetRequestModel::errorBlock() const {
  const auto* owed = transportRun_.owedCallbacks();
  return owed ? std::get<1>(*owed) : nullptr;
}

BaseNetRequestModel::FailureBlock BaseNetRequestModel::failureBlock() const {
  const auto* owed = transportRun_.owedCallbacks();
  return owed ? std::get<2>(*owed) : nullptr;
}

bool BaseNetRequestModel::callbacksOwed() const { return transportRun_.owed(); }

bool BaseNetRequestModel::runAbandoned() const { return transportRun_.abandoned(); }

void BaseNetRequestModel::cancleOperation() {
  transportRun_.end();
  if (operation) operation->cancel();
  operation.reset();
  isExecuting = false;
  error.reset();
  identifier.clear();
  requestUrl.clear();
  parameter.clear();
  showActivityIndicator(false);
}

std::string BaseNetRequestModel::className() const { return ui::classNameOf(typeid(*this)); }

std::string BaseNetRequestModel::description() const {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  return "<" + className() + ": " + address + ">";
}

const platform::PropertyTable& BaseNetRequestModel::propertyTable() const {
  static const platform::PropertyTable table;
  return table;
}

}  // namespace vorn

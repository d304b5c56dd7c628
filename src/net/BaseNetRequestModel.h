#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/NetError.h"
#include "net/RequestRun.h"
#include "platform/core/KeyValue.h"
#include "platform/core/Value.h"
#include "platform/http/HttpClient.h"

namespace vorn {

// The transport under every server request: one URL-encoded form POST, its JSON reply, the
// retry rule, and the running transfer kept so that the request can be cancelled. Replies
// are mapped onto subclasses by key-value coding (unknown keys are ignored). Objects are
// owned by std::shared_ptr: a running request is kept alive by its transfer, not by whoever
// made it. Main run loop only.
class BaseNetRequestModel : public platform::KeyValueCoding, public std::enable_shared_from_this<BaseNetRequestModel> {
 public:
  using ReturnBlock = std::function<void(const platform::Value& reply)>;
  using ErrorCodeBlock = std::function<void(const std::shared_ptr<NetError>& error)>;
  using FailureBlock = std::function<void()>;

  // The reply content types the server's JSON comes with; any other fails the attempt.
  static const std::vector<std::string>& acceptableContentTypes();

  BaseNetRequestModel();
  ~BaseNetRequestModel() override;
  BaseNetRequestModel(const BaseNetRequestModel&) = delete;
  BaseNetRequestModel& operator=(const BaseNetRequestModel&) = delete;

  std::string requestUrl;                 // the address posted to
  platform::http::FormFields parameter;   // the form fields of every attempt
  unsigned long requestCount = 0;         // failed attempts so far
  bool isExecuting = false;               // an attempt is on the wire
  std::string identifier;                 // the owner's key in the request registry
  std::shared_ptr<NetError> error;        // the record of the last failure
  unsigned long ReTryCount = 0;           // how often a failed attempt may be repeated
  // Set by each request class whose call changes something on the server (an SMS sent, a
  // sign-in, an order, a payment): a failed attempt is then never repeated, whatever
  // ReTryCount says, since the server may have done it already. The failure goes to the caller.
  bool changesState = false;
  unsigned long TimeOutInterval = 0;      // seconds per attempt; 0 means 20
  platform::http::HttpTaskHandle operation;

  // Keeps the five values, counts from 0 and starts the first attempt; returns at once. Of the
  // callbacks, returnBlock gets the decoded reply of a successful attempt; errorBlock gets
  // `error` once the request has failed for good, then failureBlock runs. They run at most once.
  void NetRequestPOSTWithRequestURL(const std::string& url, platform::http::FormFields parameters,
                                    ReturnBlock returnBlock, ErrorCodeBlock errorBlock, FailureBlock failureBlock);
  void setRequestUrl(const std::string& url, platform::http::FormFields parameters, ReturnBlock returnBlock,
                     ErrorCodeBlock errorBlock, FailureBlock failureBlock);

  // Stops the running transfer and forgets the failure, the owner key, the address, the
  // fields and the callbacks: nothing is called afterwards.
  virtual void cancleOperation();

  // The callbacks the current start owes its caller; empty ones once they were called, or the
  // start was cancelled or abandoned.
  ReturnBlock returnBlock() const;
  ErrorCodeBlock errorBlock() const;
  FailureBlock failureBlock() const;

  // The current start still owes its caller a callback (begun, neither answered, cancelled nor
  // abandoned).
  virtual bool callbacksOwed() const;
  // The current start was abandoned: whatever could answer it went unanswered (the client went),
  // and its callbacks were let go uncalled.
  virtual bool runAbandoned() const;

  // The retry rule for a failed attempt with that HTTP status (0: no response).
  void handleNetConnectErrorResponseStatus(long long statusCode, bool isPost);
  // Ends a request that is not repeated: errorBlock, failureBlock, then cancleOperation.
  void connectErrorRequest();

  // "<ClassName: 0x…>": the request's key in the request registry, unique among live objects.
  std::string description() const;
  virtual std::string className() const;

  const platform::PropertyTable& propertyTable() const override;

 protected:
  // Closes the transport's current start, as a new start of the request above does: a transfer
  // it left on the wire no longer answers, and its callbacks go.
  void closeTransportRun();

 private:
  void startAttempt();
  void attemptEnded(const platform::http::HttpResponse& response);
  void failForGood();

  // Each start's callbacks, handed over once; its serial tells an earlier attempt's callback
  // that it no longer applies.
  RequestRun<ReturnBlock, ErrorCodeBlock, FailureBlock> transportRun_;
};

}  // namespace vorn

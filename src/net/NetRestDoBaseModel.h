#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "net/BaseNetRequestModel.h"
#include "net/NetAccessTokenModel.h"
#include "net/RequestRun.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The base of every server method's request. A subclass names its method and version in
// configMutablePamas(), builds its parameter dictionary, and reads the reply into its own
// properties (reply keys of BizResult are set on the properties of its propertyTable()). The
// base does the rest: it refuses a second start of a running request, shows the progress
// overlay, gets or reuses the access token, signs and posts the fields, maps the reply, hands
// it to the reply-status observer, turns the Status into success or failure, reports failures
// in the top warning bar (with a view; a request that changesState reports a failed transfer
// even without one, since it is never repeated) and calls back. A start that carries the
// logged-in user's token is that user's: when its answer comes after that user has logged out
// (and nobody, or another user, is logged in), the answer is dropped unread, told to nobody
// (neither the reply-status observer nor the warning bar) and only the failure callback runs,
// with `error` saying so (NetError::answerDropped), so that what waited for it comes back; its
// overlay goes as after any failure. One kind is kept: a loud reply of Status 50 while nobody
// is logged in, which says the login was refused and reaches the observer as ever (never one
// while another user is logged in, whom it would log out). A passport, payment or trade
// password method is never sent without TLS unless the deployment allows plain http: it fails
// as a refused connection does (netStatusCode 0), sending nothing. Make objects with create<T>().
// Main run loop only.
//
//   class NetExampleModel : public NetRestDoBaseModel {
//    public:
//     platform::Value ResultNo, ResultDescription;  // keys of BizResult
//     void configMutablePamas() override { method = "zamet.example.get"; vers = "1.0"; }
//     const platform::PropertyTable& propertyTable() const override;  // inherits the base's
//   };
//
//   auto request = NetRestDoBaseModel::create<NetExampleModel>();
//   request->pamaToken = user.Token;
//   request->view = view();            // overlay and warning bar; leave empty for neither
//   request->ReTryCount = 1;
//   request->modelLoadInfoWithPamaInfo(params, [weakSelf, request] {...}, [weakSelf, request] {...});
//   addRequestManangerWithModel(*this, request);   // start first, then register
class NetRestDoBaseModel : public BaseNetRequestModel {
 public:
  using CallBack = std::function<void()>;

  // A new request of type T: the base's values, then T's configMutablePamas().
  template <class T = NetRestDoBaseModel, class... Args>
  static std::shared_ptr<T> create(Args&&... args) {
    auto model = std::make_shared<T>(std::forward<Args>(args)...);
    model->init();
    return model;
  }

  NetRestDoBaseModel();

  const std::string requestUrl;  // the rest.do address; the transport's own address may be cleared
  platform::Value OpenAPIStatus;  // the reply's Status, set for every reply
  platform::Value Status;         // only when BizResult holds "Status"
  std::string cacheIdentifier;    // names this request's reply-cache entry
  bool cache = false;             // keep and serve Status-0 replies for 1800 s
  std::shared_ptr<ui::View> view; // hosts the progress overlay and the warning bar
  std::string method;             // "zamet.passport.bind.post"
  std::string pamaToken;          // the user's login token, sent as `token`
  std::string feild;              // sent as `fields`
  std::string vers;               // the method's version
  platform::Value accessTokenDic; // the in-memory access-token record

  // Sets the empty texts, then configMutablePamas(). create<T>() calls it.
  void init();
  // The subclass sets `method` and `vers`; the base's own sets `vers` "1.0".
  virtual void configMutablePamas();
  // Reads the reply: OpenAPIStatus, then every key of a BizResult dictionary onto the
  // properties. Subclasses call this first, then read what else they need.
  virtual void downFinishConfigDataWith(const platform::Value& reply);

  // Starts the request; `pamaInfo` nil is sent as "{}". Returns at once; exactly one of the
  // callbacks runs later on the run loop, unless the request is cancelled first, it is a
  // second start of a request still running (ignored), or the reply says the login is no
  // longer valid (Status 50 of a quiet start).
  void modelLoadInfoWithPamaInfo(const platform::Value& pamaInfo, CallBack success, CallBack failure);
  // The quiet start, for screens that show their own progress and messages: no overlay, no
  // reply cache, no reply-status observer, no warning bar. `methodName` is used when `method`
  // is empty.
  void modelLoadInfoWithPamaInfo(const platform::Value& pamaInfo, const std::string& methodName, CallBack success,
                                 CallBack failure);

  // The failure report of a server Status: the error record (-1 and the Status), the device's
  // address refreshed for Status 21, then hiddenViewOfError().
  void operationErrorWithStatus(long long status);
  // Hides the overlay; with `view` set, shows the error's text ("网络超时!" when it has none) in
  // the top warning bar for 2.0 seconds.
  void hiddenViewOfError(const std::shared_ptr<NetError>& error);

  // The access pair: the stored one while it is under 300 seconds old and not empty, else a
  // fresh exchange (shared with any other request that needs one meanwhile), stored once it
  // arrives. Exactly one callback runs: at once for a stored pair, else when the exchange ends.
  void getAccessTokenWithSuccessCallBack(NetAccessTokenModel::PairCallBack success,
                                         NetAccessTokenModel::FailureCallBack Fairlure);
  // The stored record when it is a dictionary, else nil; makes the empty in-memory record.
  platform::Value getAccessToken();
  void setAccessTokenDicWithAccessToken(const std::string& token, const std::string& secret);
  void saveAccessToken();
  void cleanAccesstoken();

  void cancleOperation() override;
  // Of this start's success and failure callbacks.
  bool callbacksOwed() const override;
  bool runAbandoned() const override;
  const platform::PropertyTable& propertyTable() const override;
  static const platform::PropertyTable& staticPropertyTable();

 private:
  void begin(const platform::Value& pamaInfo, CallBack success, CallBack failure, bool quiet);
  void send(const platform::Value& pamaInfo, const std::string& token, const std::string& secret, bool quiet,
            std::shared_ptr<void> inFlight);
  void replyArrived(const platform::Value& reply);
  void quietReplyArrived(const platform::Value& reply);
  void transportFailed(const std::shared_ptr<NetError>& error, bool quiet);
  void tokenFailed(const std::shared_ptr<NetError>& error, bool quiet);
  void renewAccessTokenAfterRefusal(unsigned long retryCount);
  bool serveFromCache(const std::shared_ptr<void>& inFlight);
  void writeCache(const platform::Value& reply);
  void removeFromRegistry();
  // The answer of this start ends here when the user it belongs to is no longer logged in: the
  // failure callback runs with the dropped answer's error. True when it was dropped. A loud
  // reply refusing the login (`loginRefused`) goes its usual way while nobody is logged in.
  bool droppedForAnotherUser(bool loginRefused = false);
  // A refusal of the login (Status 50) is news of the login the start was made in alone: made
  // before the login now (the same user logged in again since, or nobody logged in then), it
  // ends here as droppedForAnotherUser's answers do, and the login now stays. True when dropped.
  bool droppedAsRefusalOfAnEndedLogin();
  // Ends the start with the dropped answer's error: the failure callback runs.
  void dropAnswer();
  void showProgress();
  void hideProgress();
  void showWarning(const std::string& text, double duration);
  std::tuple<CallBack, CallBack> takeCallBacks();

  // Each start's success and failure, handed over once; its watch is held by the access-pair
  // wait and the transfer, so that a start nothing can answer any more lets its callbacks go.
  RequestRun<CallBack, CallBack> run_;
  std::weak_ptr<ui::ProgressOverlay> overlay_;  // the one this request put on `view`
  std::string askedFor_;  // the id of the user this start belongs to ("" for nobody's)
  std::string askedIn_;   // the token of the login when it started ("" when nobody was logged in)
};

}  // namespace vorn

#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "net/NetRestDoBaseModel.h"
#include "net/RequestTracker.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace vorn {

class BaseNetRequestModel;

// A screen's requests in the request registry. A screen starts a request, then registers it
// here, so that the request is cancelled when the screen goes:
//
//   request->modelLoadInfoWithPamaInfo(params, success, failure);
//   addRequestManangerWithModel(*this, request);    // after the start: the duplicate check
//                                                   // must not see the first start
//   ~BaseViewController() { cancelRequestsOfScreen(*this); }
//
// startScreenRequest below does both steps with the screen's weak guard; use it (and
// startGuardedRequest for a view's request, which is not registered).
//
// A screen's key is its description ("<OrderListController: 0x…>"), taken when it first
// registers and remembered by address, because a base class's destructor no longer sees the
// screen's own class name. Main run loop only.

// Sets the request's `identifier` to the screen's key and registers it under that key.
void addRequestManangerWithModel(ui::ViewController& screen, const std::shared_ptr<BaseNetRequestModel>& model);
// Cancels every request the screen registered (none of their callbacks runs afterwards) and
// forgets the screen. Call it from the destructor, or before a reload.
void cancelRequestsOfScreen(const ui::ViewController& screen);
// The key the screen's requests are registered under.
std::string requestOwnerKey(const ui::ViewController& screen);

namespace screen_requests_detail {

// The owner held weakly: a screen, a view, or any object shared with weak_from_this().
template <class Owner>
std::weak_ptr<Owner> weakOf(Owner& owner) {
  if constexpr (std::is_base_of_v<ui::ViewController, Owner>) {
    return ui::ViewController::shared(&owner);
  } else if constexpr (std::is_base_of_v<ui::View, Owner>) {
    return std::static_pointer_cast<Owner>(owner.ui::View::weak_from_this().lock());
  } else {
    return std::static_pointer_cast<Owner>(owner.weak_from_this().lock());
  }
}

// Calls `callback` with (owner, request) when it takes both, else with (owner) alone.
template <class Callback, class Owner, class Request>
void call(Callback& callback, Owner& owner, const std::shared_ptr<Request>& request) {
  if constexpr (std::is_invocable_v<Callback&, Owner&, const std::shared_ptr<Request>&>) {
    callback(owner, request);
  } else {
    static_assert(std::is_invocable_v<Callback&, Owner&>,
                  "a request's callback takes (Owner&, const std::shared_ptr<Request>&) or (Owner&)");
    callback(owner);
  }
}

// `params` is the parameter dictionary, or how to start a request class that has a start of its
// own: a callable taking the two callbacks.
template <class Owner, class Request, class Params, class Success, class Failure>
void start(Owner& owner, const std::shared_ptr<Request>& request, const Params& params, bool quiet,
           Success success, Failure failure) {
  static_assert(std::is_base_of_v<NetRestDoBaseModel, Request>, "a guarded request is a NetRestDoBaseModel");
  std::weak_ptr<Owner> weak = weakOf(owner);
  // The callbacks hold the request until it ends; the base drops them when it ends or is
  // cancelled, which undoes the cycle.
  auto onSuccess = [weak, request, success = std::move(success)]() mutable {
    if (auto self = weak.lock()) call(success, *self, request);
  };
  auto onFailure = [weak, request, failure = std::move(failure)]() mutable {
    if (auto self = weak.lock()) call(failure, *self, request);
  };
  using CallBack = NetRestDoBaseModel::CallBack;
  if constexpr (std::is_invocable_v<const Params&, CallBack, CallBack>) {
    params(CallBack(std::move(onSuccess)), CallBack(std::move(onFailure)));
  } else if (quiet) {
    request->modelLoadInfoWithPamaInfo(params, request->method, std::move(onSuccess), std::move(onFailure));
  } else {
    request->modelLoadInfoWithPamaInfo(params, std::move(onSuccess), std::move(onFailure));
  }
}

}  // namespace screen_requests_detail

// What a request does on a failure it does not handle itself: nothing.
struct IgnoreFailure {
  template <class... Args>
  void operator()(Args&&...) const {}
};

// Starts a screen's request and registers it under the screen, in that order. Each callback
// runs only while the screen lives (the request is cancelled with the screen anyway) and is
// handed the screen and the request, or the screen alone:
//
//   auto request = NetRestDoBaseModel::create<NetRestDoTradeGetModel>();
//   request->pamaToken = token;
//   request->view = view();
//   startScreenRequest(*this, request, NetRestDoTradeGetModel::getPamaInfo(...),
//       [](OrderViewController& screen, const std::shared_ptr<NetRestDoTradeGetModel>& request) {
//         screen.ordersArrived(*request);
//       },
//       [](OrderViewController& screen) { screen.endRefresh(); });
//
// Leave out the failure (or pass IgnoreFailure{}) when the request base's own report is all the
// screen shows. A second start of a request still running is ignored by the base, as ever. For a
// request class with a start of its own, pass how to start it in place of the parameters:
//
//   startScreenRequest(*this, request,
//       [&](auto success, auto failure) { request->getDataWithParaInfo(info, categoryId, success, failure); },
//       [](SearchDetailViewController& screen, const auto& request) { screen.saved(*request); });
template <class Screen, class Request, class Params, class Success, class Failure = IgnoreFailure>
void startScreenRequest(Screen& screen, const std::shared_ptr<Request>& request, const Params& params,
                        Success success, Failure failure = {}) {
  static_assert(std::is_base_of_v<ui::ViewController, Screen>, "a screen request's owner is a screen");
  screen_requests_detail::start(screen, request, params, false, std::move(success), std::move(failure));
  addRequestManangerWithModel(screen, request);
}

// The same with the quiet start (no overlay, no reply cache, no reply-status observer, no warning
// bar), for screens that show their own progress and messages; the request's `method` names it.
template <class Screen, class Request, class Success, class Failure = IgnoreFailure>
void startQuietScreenRequest(Screen& screen, const std::shared_ptr<Request>& request, const platform::Value& params,
                             Success success, Failure failure = {}) {
  static_assert(std::is_base_of_v<ui::ViewController, Screen>, "a screen request's owner is a screen");
  screen_requests_detail::start(screen, request, params, true, std::move(success), std::move(failure));
  addRequestManangerWithModel(screen, request);
}

// Starts a request with its owner's weak guard alone: the callbacks run only while the owner
// lives, but the request is not registered, so it is not cancelled when the owner goes. For
// views and cells, which have no place in the registry, and for the few screen requests that are
// let finish after their screen (a sign-in under way, say):
//
//   startGuardedRequest(*this, request, request->getParaInfoWithGameID(gameId),
//       [](SearchOrderView& panel, const std::shared_ptr<NetBizcategoryCateModel>& request) {
//         panel.categoriesArrived(*request);
//       });
template <class Owner, class Request, class Params, class Success, class Failure = IgnoreFailure>
void startGuardedRequest(Owner& owner, const std::shared_ptr<Request>& request, const Params& params,
                         Success success, Failure failure = {}) {
  screen_requests_detail::start(owner, request, params, false, std::move(success), std::move(failure));
}

// The same, recorded in the owner's tracker, for a view that stops its requests itself when it
// is done with them, or waits for them to settle:
//
//   startGuardedRequest(requests_, *this, request, request->getGameServerParaInfo(areaId),
//       [](SearchOrderDetail2View& page, const auto& request) { page.serversArrived(*request); });
//   ...
//   requests_.cancelAll();
template <class Owner, class Request, class Params, class Success, class Failure = IgnoreFailure>
void startGuardedRequest(RequestTracker& tracker, Owner& owner, const std::shared_ptr<Request>& request,
                         const Params& params, Success success, Failure failure = {}) {
  screen_requests_detail::start(owner, request, params, false, std::move(success), std::move(failure));
  tracker.record(request);
}

}  // namespace vorn

#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "net/NetRestDoBaseModel.h"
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
// startScreenRequest below does both steps with the screen's weak guard; use it.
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

// Calls `callback` with (screen, request) when it takes both, else with (screen) alone.
template <class Callback, class Screen, class Request>
void call(Callback& callback, Screen& screen, const std::shared_ptr<Request>& request) {
  if constexpr (std::is_invocable_v<Callback&, Screen&, const std::shared_ptr<Request>&>) {
    callback(screen, request);
  } else {
    static_assert(std::is_invocable_v<Callback&, Screen&>,
                  "a screen request's callback takes (Screen&, const std::shared_ptr<Request>&) or (Screen&)");
    callback(screen);
  }
}

template <class Screen, class Request, class Success, class Failure>
void start(Screen& screen, const std::shared_ptr<Request>& request, const platform::Value& params, bool quiet,
           Success success, Failure failure) {
  static_assert(std::is_base_of_v<ui::ViewController, Screen>, "the owner of a screen request is a screen");
  static_assert(std::is_base_of_v<NetRestDoBaseModel, Request>, "a screen request is a NetRestDoBaseModel");
  std::weak_ptr<Screen> weak = ui::ViewController::shared(&screen);
  // The callbacks hold the request until it ends; the base drops them when it ends or is
  // cancelled, which undoes the cycle.
  auto onSuccess = [weak, request, success = std::move(success)]() mutable {
    if (auto self = weak.lock()) call(success, *self, request);
  };
  auto onFailure = [weak, request, failure = std::move(failure)]() mutable {
    if (auto self = weak.lock()) call(failure, *self, request);
  };
  if (quiet) {
    request->modelLoadInfoWithPamaInfo(params, request->method, std::move(onSuccess), std::move(onFailure));
  } else {
    request->modelLoadInfoWithPamaInfo(params, std::move(onSuccess), std::move(onFailure));
  }
  addRequestManangerWithModel(screen, request);
}

}  // namespace screen_requests_detail

// What a screen request does on a failure it does not handle itself: nothing.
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
// screen shows. A second start of a request still running is ignored by the base, as ever.
template <class Screen, class Request, class Success, class Failure = IgnoreFailure>
void startScreenRequest(Screen& screen, const std::shared_ptr<Request>& request, const platform::Value& params,
                        Success success, Failure failure = {}) {
  screen_requests_detail::start(screen, request, params, false, std::move(success), std::move(failure));
}

// The same with the quiet start (no overlay, no reply cache, no reply-status observer, no warning
// bar), for screens that show their own progress and messages; the request's `method` names it.
template <class Screen, class Request, class Success, class Failure = IgnoreFailure>
void startQuietScreenRequest(Screen& screen, const std::shared_ptr<Request>& request, const platform::Value& params,
                             Success success, Failure failure = {}) {
  screen_requests_detail::start(screen, request, params, true, std::move(success), std::move(failure));
}

}  // namespace vorn

#pragma once

#include <functional>
#include <memory>

#include "net/NetRestDoBaseModel.h"
#include "net/ScreenRequests.h"
#include "platform/ui/ViewController.h"

namespace vorn {

// How the recharge screens start a request: its progress overlay and warning bar on the screen's
// view, the callbacks run only while the screen lives (the request holds it weakly) and get the
// screen and the request; registered with the screen, so that it is cancelled when the screen
// goes, unless `registered` is false (the posts the pages let run to their end). Main run loop
// only.
template <class Screen, class Request>
void startRecharge(Screen& screen, const std::shared_ptr<Request>& request, const platform::Value& params,
                   std::function<void(Screen&, Request&)> success,
                   std::function<void(Screen&, Request&)> failure = nullptr, bool registered = true) {
  request->view = screen.view();
  std::weak_ptr<Screen> weak = ui::ViewController::shared(&screen);
  request->modelLoadInfoWithPamaInfo(
      params,
      [weak, request, success] {
        if (auto self = weak.lock(); self && success) success(*self, *request);
      },
      [weak, request, failure] {
        if (auto self = weak.lock(); self && failure) failure(*self, *request);
      });
  if (registered) addRequestManangerWithModel(screen, request);
}

}  // namespace vorn

#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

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

}  // namespace vorn

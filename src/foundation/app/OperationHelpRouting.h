#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Forward.h"

namespace vorn {

class IndexElementDataModel;
class OrderListDataModel;

// The routing duties of OperationHelp: the home action codes and the order-to-pay hand-over.
// They need storyboards, the coordinator and the session centre, so they live in the app layer
// beside the lookup tables' class (OperationHelp, which also protects payment codes). Class
// methods only; main run loop only.
class OperationHelpRouting {
 public:
  // The caller's presentation of the screen an action names; it reads the element's jumpType
  // (1 push, 2 present).
  using Transion = std::function<void(const std::shared_ptr<ui::ViewController>& screen)>;

  // Turns an element with a home action code (131-151) into the screen it names, fills that
  // screen's hand-over from the element and gives it to `Transion` (which may be empty). The
  // element's jumpType becomes 1, or 2 for the QR scanner (146). 132 opens LinkUrl outside the
  // app (web and store addresses only); 140 and 144 ask a logged-out user to log in instead; 146
  // without a usable rear camera shows an alert; 142 and unknown codes do nothing.
  static void indexViewActionEventByModel(const std::shared_ptr<IndexElementDataModel>& model,
                                          const std::shared_ptr<ui::ViewController>& currentController,
                                          const Transion& Transion);

  // Pushes the order's detail (scene "OrderDetailViewController" of "Order"), animated, onto the
  // controller's navigation stack with the instruction to pay at once. The record names the order
  // (Id, ServiceType; BasicType for recharge orders).
  static void payOrderWithListModel(const std::shared_ptr<OrderListDataModel>& listModel,
                                    const std::shared_ptr<ui::ViewController>& fromVC);
};

}  // namespace vorn

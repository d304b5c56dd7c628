#pragma once

#include <memory>
#include <vector>

namespace vorn {

class NetRestDoBaseModel;

// The requests one view started (startGuardedRequest with a tracker records them), so that the
// view can stop them all when it is done with them and tell whether any is still under way.
// A request counts as settled once it owes no callback: answered, failed, cancelled, abandoned,
// or gone. Holds the requests weakly. Main run loop only.
class RequestTracker {
 public:
  // Records a started request; one already recorded is kept once.
  void record(const std::shared_ptr<NetRestDoBaseModel>& request);
  // Cancels every recorded request (none of their callbacks runs afterwards) and forgets them.
  void cancelAll();
  // How many recorded requests have not settled yet.
  int underWay() const;
  bool allSettled() const { return underWay() == 0; }

 private:
  std::vector<std::weak_ptr<NetRestDoBaseModel>> requests_;
};

}  // namespace vorn

/*
 * Keeps weak references to started requests and drops the settled ones whenever another is
 * recorded. Whether a request is under way is asked of the request itself.
 */
#include "net/RequestTracker.h"

#include <utility>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

void RequestTracker::record(const std::shared_ptr<NetRestDoBaseModel>& request) {
  if (!request) return;
  std::erase_if(requests_, [](const std::weak_ptr<NetRestDoBaseModel>& weak) {
    auto held = weak.lock();
    return !held || !held->callbacksOwed();
  });
  for (const auto& weak : requests_) {
    if (weak.lock() == request) return;
  }
  requests_.push_back(request);
}

void RequestTracker::cancelAll() {
  // The list is emptied before the first cancel, so a cancel that leads back to record() cannot
  // change the vector being walked.
  auto requests = std::exchange(requests_, {});
  for (const auto& weak : requests) {
    if (auto request = weak.lock()) request->cancleOperation();
  }
}

int RequestTracker::underWay() const {
  int count = 0;
  for (const auto& weak : requests_) {
    auto request = weak.lock();
    if (request && request->callbacksOwed()) ++count;
  }
  return count;
}

}  // namespace vorn

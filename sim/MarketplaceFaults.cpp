// What tests switch on and read: faults, holds and the request log.
#include "sim/Marketplace.h"

#include "sim/MarketplaceImpl.h"

namespace vorn::sim {

// Replaces the key's earlier fault whole, including its remaining count.
void Marketplace::setFault(const std::string& key, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[key] = std::move(fault);
}

void Marketplace::clearFault(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.erase(key);
}

Hold Marketplace::holdNext(const std::string& key, int count) {
  auto gate = std::make_shared<HoldGate>(key, count);
  std::lock_guard lock(impl_->mutex);
  // Once stop() has begun, the Hold comes back already released, so no request can wait on it and
  // delay the shutdown.
  if (impl_->stopping) gate->release();
  else impl_->holds.push_back(gate);
  return Hold(gate);
}

void Marketplace::clearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.clear();
}

std::vector<RequestRecord> Marketplace::requestLog() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

std::size_t Marketplace::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log.size();
}

void Marketplace::clearRequestLog() {
  std::lock_guard lock(impl_->mutex);
  // Record numbers go on across a clearing: after five records the base is 5, and record 5 then
  // sits at index 0.
  impl_->logBase += impl_->log.size();
  impl_->log.clear();
}

std::optional<Fault> Marketplace::Impl::takeFault(const std::string& key, bool anyRequest) {
  std::lock_guard lock(mutex);
  auto it = faults.find(key);
  if (it == faults.end() && anyRequest) it = faults.find("*");
  if (it == faults.end()) return std::nullopt;
  Fault fault = it->second;
  // The returned copy outlives the erasure. With times at 2, the first request leaves 1 and the
  // second leaves 0 and removes the fault; -1 is not counted down.
  if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
  return fault;
}

std::vector<int> Marketplace::heldConnections() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<int> ports;
  for (const auto& gate : impl_->holds)
    for (int port : gate->waitingPorts()) ports.push_back(port);
  return ports;
}

HeldRequest Marketplace::Impl::holdBack(const std::string& key) {
  std::lock_guard lock(mutex);
  // Released gates are dropped here, at the next request, rather than when they are released.
  std::erase_if(holds, [](const auto& gate) { return gate->released(); });
  for (auto& gate : holds) {
    if (gate->key != key) continue;
    // Gates of one key are tried in the order they were added; one that gives no place passes the
    // request on to the next.
    if (auto place = gate->admit()) return HeldRequest(gate, *place);
  }
  return {};
}

// Each thread has its own pointer, null at first; the returned reference lets the caller set it as
// well as read it.
MarketplaceState::Journal*& Marketplace::Impl::threadJournal() {
  thread_local MarketplaceState::Journal* journal = nullptr;
  return journal;
}

void Marketplace::Impl::finishRecord(std::size_t number, std::optional<int> status, int httpStatus, bool faulted) {
  std::lock_guard lock(mutex);
  if (number < logBase) return;  // the log was cleared meanwhile
  std::size_t index = number - logBase;
  log[index].status = status;
  log[index].httpStatus = httpStatus;
  log[index].faulted = faulted;
}

}  // namespace vorn::sim

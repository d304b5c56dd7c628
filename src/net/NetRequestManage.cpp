/*
 * Keeps running requests in a two-level map, owner key to request key, in one shared instance.
 * Only canelRequestWithIdentifier stops transfers. The delete methods just drop the map's
 * references, and a transfer still running holds its own request and goes on.
 */
#include "net/NetRequestManage.h"

#include <vector>

#include "net/BaseNetRequestModel.h"
#include "platform/core/Reset.h"

namespace vorn {

std::shared_ptr<NetRequestManage> NetRequestManage::defaultNetRequestManage() {
  return platform::sharedInstance<NetRequestManage>([] {
    auto manage = std::make_shared<NetRequestManage>();
    manage->config();
    return manage;
  });
}

void NetRequestManage::setRequesticWithModel(const std::shared_ptr<BaseNetRequestModel>& model,
                                             const std::string& viewWithAddress) {
  if (!model) return;
  // emplace leaves an existing entry alone, and the key contains the object's address, so
  // registering the same object twice keeps one entry.
  netRequestDic[viewWithAddress].emplace(model->description(), model);
}

void NetRequestManage::canelRequestWithIdentifier(const std::string& identifier) {
  auto it = netRequestDic.find(identifier);
  if (it == netRequestDic.end()) return;
  // Take the owner's requests out first: cancelling may run code that touches the registry.
  Requests requests = std::move(it->second);
  netRequestDic.erase(it);
  // A request registered under this owner during the loop lands in a new entry and is not
  // cancelled.
  for (auto& [key, model] : requests) model->cancleOperation();
}

void NetRequestManage::deleteModelValueForKey(const BaseNetRequestModel& model, const std::string& viewWithAddress) {
  auto it = netRequestDic.find(viewWithAddress);
  if (it == netRequestDic.end()) return;
  // This may release the last reference, so a caller that goes on using the model must hold its
  // own, as replyArrived does.
  it->second.erase(model.description());
}

void NetRequestManage::deleteDicValueForKey(const std::string& key) { netRequestDic.erase(key); }

void NetRequestManage::deleteAllValues() { netRequestDic.clear(); }

bool NetRequestManage::isRegistered(const BaseNetRequestModel& model, const std::string& owner) const {
  auto it = netRequestDic.find(owner);
  return it != netRequestDic.end() && it->second.count(model.description()) > 0;
}

}  // namespace vorn

#pragma once

#include <map>
#include <memory>
#include <string>

namespace vorn {

class BaseNetRequestModel;

// The one registry of running requests, grouped by owner (a screen or a view, keyed by its
// description text), so that an owner can cancel everything it started when it goes or
// reloads, and so that the request base can refuse a second start of a request that is still
// running. It holds its requests strongly until they are removed. Main run loop only.
class NetRequestManage {
 public:
  using Requests = std::map<std::string, std::shared_ptr<BaseNetRequestModel>>;

  static std::shared_ptr<NetRequestManage> defaultNetRequestManage();

  // Owner key -> (request key -> request).
  std::map<std::string, Requests> netRequestDic;

  void config() {}
  // Adds the request under its own description to the owner's requests (once).
  void setRequesticWithModel(const std::shared_ptr<BaseNetRequestModel>& model, const std::string& viewWithAddress);
  // Cancels every request of the owner and forgets the owner; an unknown owner does nothing.
  void canelRequestWithIdentifier(const std::string& identifier);
  // Removes that one request; the owner's (possibly empty) entry stays.
  void deleteModelValueForKey(const BaseNetRequestModel& model, const std::string& viewWithAddress);
  void deleteDicValueForKey(const std::string& key);
  void deleteAllValues();

  // The request is registered under that owner (the request base's duplicate check).
  bool isRegistered(const BaseNetRequestModel& model, const std::string& owner) const;
};

}  // namespace vorn

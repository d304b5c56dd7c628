/*
 * Ties requests to their screen through a text key in the request registry. The first registration
 * stores the screen's description under its address, and later registrations and the cancel reuse
 * that text, so they agree even if the description has changed since.
 */
#include "net/ScreenRequests.h"

#include <map>

#include "net/BaseNetRequestModel.h"
#include "net/NetRequestManage.h"
#include "platform/core/Reset.h"
#include "platform/ui/ViewController.h"

namespace vorn {

namespace {

struct ScreenKeys {
  std::map<const ui::ViewController*, std::string> keys;
};

std::shared_ptr<ScreenKeys> screenKeys() { return platform::sharedInstance<ScreenKeys>(); }

}  // namespace

std::string requestOwnerKey(const ui::ViewController& screen) {
  auto keys = screenKeys();
  auto it = keys->keys.find(&screen);
  return it != keys->keys.end() ? it->second : screen.description();
}

void addRequestManangerWithModel(ui::ViewController& screen, const std::shared_ptr<BaseNetRequestModel>& model) {
  if (!model) return;
  auto keys = screenKeys();
  auto [it, added] = keys->keys.emplace(&screen, std::string());
  if (added) it->second = screen.description();
  model->identifier = it->second;
  NetRequestManage::defaultNetRequestManage()->setRequesticWithModel(model, it->second);
}

void cancelRequestsOfScreen(const ui::ViewController& screen) {
  auto keys = screenKeys();
  auto it = keys->keys.find(&screen);
  const std::string key = it != keys->keys.end() ? it->second : screen.description();
  // The entry must go with the screen, because a later screen could be allocated at the same
  // address and would inherit this key. The text was copied above, as erasing destroys it.
  if (it != keys->keys.end()) keys->keys.erase(it);
  NetRequestManage::defaultNetRequestManage()->canelRequestWithIdentifier(key);
}

}  // namespace vorn

/*
 * Takes the device's readings from gethostname() and uname() once, at construction, with fixed
 * fallbacks when a call fails; the setters then overwrite them in place.
 */
#include "platform/core/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>

#include "platform/core/Reset.h"

namespace platform {

namespace {
// "6.1.0-18-amd64" -> "6.1.0"
std::string leadingVersion(const std::string& release) {
  // Stops at the first character that is neither digit nor dot, so a release that starts with a
  // letter gives "0".
  std::size_t end = 0;
  while (end < release.size() && (std::isdigit(static_cast<unsigned char>(release[end])) || release[end] == '.')) ++end;
  std::string v = release.substr(0, end);
  while (!v.empty() && v.back() == '.') v.pop_back();
  return v.empty() ? "0" : v;
}
}  // namespace

std::shared_ptr<Device> Device::current() { return sharedInstance<Device>(); }

Device::Device() {
  // Zeroed, and one byte longer than the length passed on, so that a host name cut short still
  // ends in a null.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0 && host[0]) name_ = host;
  else name_ = "localhost";
  utsname u{};
  if (::uname(&u) == 0) {
    machine_ = u.machine;
    systemName_ = u.sysname;
    systemVersion_ = leadingVersion(u.release);
  } else {
    machine_ = "unknown";
    systemName_ = "Linux";
    systemVersion_ = "0";
  }
}

std::string Device::model() const {
  // An empty model_ means none was set, so the answer follows later changes of the idiom.
  if (!model_.empty()) return model_;
  return idiom_ == kIdiomPad ? "iPad" : "iPhone";
}

bool Device::setScreenWidth(double width) {
  if (width == 320) setScreen(320, 568, 2);
  else if (width == 375) setScreen(375, 667, 2);
  else if (width == 414) setScreen(414, 736, 3);
  else return false;
  return true;
}

void Device::setScreen(double width, double height, double scale) {
  width_ = width;
  height_ = height;
  scale_ = scale;
}

}  // namespace platform

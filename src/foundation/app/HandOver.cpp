#include "foundation/app/HandOver.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>

#include "platform/core/Log.h"

namespace vorn::handover_detail {

namespace {

// "OrderListScreen" of the mangled name of vorn::OrderListScreen.
std::string readableName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  if (name.rfind("vorn::", 0) == 0) name.erase(0, 6);
  return name;
}

}  // namespace

void reportMismatch(const ui::ViewController& screen, const std::type_info& handOver) {
  platform::logError("the screen " + screen.className() + " does not take the hand-over " + readableName(handOver));
}

}  // namespace vorn::handover_detail

#include "foundation/app/HandOver.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Storyboard.h"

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

namespace vorn {

std::shared_ptr<ui::ViewController> sceneNamed(const std::string& storyboard, const std::string& identifier) {
  std::string error;
  auto screen = ui::Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(identifier, &error);
  if (!screen) platform::logError(error);
  return screen;
}

}  // namespace vorn

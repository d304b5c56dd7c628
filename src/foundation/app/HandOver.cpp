/*
 * Turns a C++ type into a readable name for the log error about a hand-over, and makes a screen
 * from a storyboard and a scene identifier.
 */
#include "foundation/app/HandOver.h"

#include <cstdlib>
#include <cxxabi.h>

#include "platform/core/Log.h"
#include "platform/ui/Storyboard.h"

namespace vorn::handover_detail {

std::string nameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates its text with malloc, so it is released with free, after the copy into
  // `name`; for a null result this does nothing.
  std::free(demangled);
  // Only a leading match is cut: "vorn::OrderListScreen" becomes "OrderListScreen".
  if (name.rfind("vorn::", 0) == 0) name.erase(0, 6);
  return name;
}

std::string nameOf(const ui::ViewController& screen) { return "screen " + screen.className(); }

void reportMismatch(const std::string& made, const std::type_info& handOver) {
  platform::logError("the " + made + " does not take the hand-over " + nameOf(handOver));
}

}  // namespace vorn::handover_detail

namespace vorn {

std::shared_ptr<ui::ViewController> sceneNamed(const std::string& storyboard, const std::string& identifier) {
  // A missing scene is logged where it is looked up.
  return ui::Storyboard::storyboardWithName(storyboard)->instantiateViewControllerWithIdentifier(identifier);
}

}  // namespace vorn

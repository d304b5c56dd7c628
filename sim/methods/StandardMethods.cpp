#include "sim/methods/StandardMethods.h"

#include "sim/Marketplace.h"
#include "sim/methods/CatalogueMethods.h"

namespace vorn::sim {

void registerStandardMethods(Marketplace& marketplace) {
  // One line per group of methods, each defined in a file of this folder.
  registerCatalogueMethods(marketplace);
}

}  // namespace vorn::sim

#include "sim/methods/StandardMethods.h"

#include "sim/Marketplace.h"

namespace vorn::sim {

void registerStandardMethods(Marketplace& marketplace) {
  // One line per group of methods, each defined in a file of this folder:
  //   registerPassportMethods(marketplace);
  (void)marketplace;
}

}  // namespace vorn::sim

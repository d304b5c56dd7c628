#include "sim/methods/StandardMethods.h"

#include "sim/Marketplace.h"
#include "sim/methods/CatalogueMethods.h"
#include "sim/methods/CollectionMethods.h"
#include "sim/methods/SearchMethods.h"

namespace vorn::sim {

void registerStandardMethods(Marketplace& marketplace) {
  // One line per group of methods, each defined in a file of this folder.
  registerCatalogueMethods(marketplace);
  registerSearchMethods(marketplace);
  registerCollectionMethods(marketplace);
}

}  // namespace vorn::sim

#pragma once

namespace vorn {

// Registers the goods detail's scene ("CommodityDetailViewController" of "Main") and the nibs
// it loads.
void registerDetailScenes();

}  // namespace vorn

#pragma once

namespace vorn {

// Registers the storefront's row nibs with the UI layer's nib registry: "CollectionListCell"
// (the row of a favourite or footprint), and the shared widgets' nibs with the three offer rows
// (registerWidgetNibs). Safe to call more than once.
void registerStorefrontNibs();

}  // namespace vorn

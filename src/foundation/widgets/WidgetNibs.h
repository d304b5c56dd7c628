#pragma once

namespace vorn {

// Registers the nibs of the shared widgets with the UI layer's nib registry: "PickerView" (the
// choice panel with its wheel and buttons), "LoadFailedView" (the failure cover with its
// picture and status label) and the offer rows of every list of offers,
// "CommodityListAccountIdCell", "CommodityListMoneyCell" and "CommodityListEquipmentCell" (each
// with its outlets). Each nib has one top-level view. Safe to call more than once; the app calls
// it at start-up.
void registerWidgetNibs();

}  // namespace vorn

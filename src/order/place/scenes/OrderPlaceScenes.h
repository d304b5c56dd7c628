#pragma once

namespace vorn {

// Registers the order placement scenes of "Main" (the order form, the value-added service form,
// the receiving-role list and editor, the QR scanner) and the cell classes of the form's rows.
void registerOrderPlaceScenes();

}  // namespace vorn

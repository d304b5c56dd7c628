/*
 * Registers the menu, the phone check and the entry screen under their scene identifiers. Lookups
 * elsewhere use the same strings, for instance tradeflow::makeEntryScreen, so renaming an
 * identifier means changing both places, and registration must come before the first lookup.
 */
#include "account/tradepassword/TradePassWordScenes.h"

#include "account/tradepassword/SetTradePassWordControllerViewController.h"
#include "account/tradepassword/TradePassWordManagerController.h"
#include "account/tradepassword/TradePassWordValPhoneNumController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

void registerTradePassWordScenes() {
  ui::Storyboard::registerScene<TradePassWordManagerController>("MyVorn", "TradePassWordManagerController");
  ui::Storyboard::registerScene<TradePassWordValPhoneNumController>("MyVorn", "TradePassWordValPhoneNumController");
  ui::Storyboard::registerScene<SetTradePassWordControllerViewController>("MyVorn",
                                                                          "SetTradePassWordControllerViewController");
}

}  // namespace vorn

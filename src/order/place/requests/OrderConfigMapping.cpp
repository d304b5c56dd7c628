/*
 * Small conversions used when a configuration reply is written into an order record or a record
 * into request parameters: row heights, insurance terms, the joined game line and optional
 * parameters. They keep no state, so they can be called in any order.
 */
#include "order/place/requests/OrderConfigMapping.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "order/place/records/OrderConfigModel.h"
#include "platform/ui/Screen.h"

namespace vorn::order_config_detail {

double rowHeightOfText(const platform::Value& text, double width) {
  if (text.isNilOrNull()) return 48;
  // For example, a height of 20 or less gives 48, and 35.8 gives 35 + 31 = 66.
  const double height = HandleHelp::textHeightFromString(text.stringValue(), width, 15);
  return height > 20 ? std::floor(height) + 31 : 48;
}

double textWidth(double inset) { return ui::screenWidth() - inset; }

void applyInsurance(OrderConfigModel& model, const platform::Value& rate, const platform::Value& minimum,
                    const platform::Value& maximum) {
  // The rate comes in per cent. A bound that is not sent (or is no number) is no bound.
  model.IndemnityRate = Rate::percent(rate).value_or(Rate());
  model.MinIndemnityPrice = Money::fromValue(minimum);
  model.MaxIndemnityPrice = Money::fromValue(maximum);
  // The flag follows from the rate alone: bounds sent without a usable rate do not turn insurance
  // on.
  model.isIndemnity = !model.IndemnityRate.isZero();
}

std::string gameLine(const platform::Value& game, const platform::Value& area, const platform::Value& server,
                     const platform::Value& camp) {
  return OperationHelp::getGameInfo(game.stringValue(), area.stringValue(), server.stringValue(), camp.stringValue(),
                                    "/");
}

void put(nlohmann::json& params, const char* key, const platform::Value& value) {
  // An existing key is overwritten. `params` must be a JSON object or null, because indexing
  // another JSON type by key throws.
  if (!value.isNil()) params[key] = value.json();
}

}  // namespace vorn::order_config_detail

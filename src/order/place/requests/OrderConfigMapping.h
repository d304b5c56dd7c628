#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Value.h"

namespace vorn {

class OrderConfigModel;

// What the three configuration requests share when they write a reply into an order record.
// Not for other callers.
namespace order_config_detail {

// What the order form's goods rows leave of the screen's width to their value (85 points on its
// left, 15 on its right): every trade's title and game rows are measured at the width their text
// is drawn in, so that a text that needs two lines gets a row of two.
inline constexpr double kGoodsInfoInset = 100;
// The height of a title or game row: the whole points of the text's height wrapped at `width`
// in 15-point type, plus 31, when that height is above 20; else 48 (also for no text).
double rowHeightOfText(const platform::Value& text, double width);
// The screen's width less `inset`.
double textWidth(double inset);
// The insurance terms of a reply: the rate in per cent, the lowest and highest fee.
void applyInsurance(OrderConfigModel& model, const platform::Value& rate, const platform::Value& minimum,
                    const platform::Value& maximum);
// Game, area, server and camp names joined with "/", empty names left out.
std::string gameLine(const platform::Value& game, const platform::Value& area, const platform::Value& server,
                     const platform::Value& camp);

// The set-or-remove assignment of the request parameters: a nil value leaves the key out.
void put(nlohmann::json& params, const char* key, const platform::Value& value);

}  // namespace order_config_detail
}  // namespace vorn

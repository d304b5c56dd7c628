/*
 * Gives the message cells their shared set-up and readers: the stored parameters are parsed into a
 * JSON object, and single values of it are then turned into text or integers without failing on an
 * unexpected type.
 */
#include "messages/screens/MessageBaseCell.h"

#include "messages/records/MessageDataModel.h"
#include <cstdlib>

#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"

namespace vorn {

MessageBaseCell::MessageBaseCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

platform::Json MessageBaseCell::parametersOf(const MessageDataModel& message) {
  const auto text = message.parmeters();
  if (!text) return platform::Json::object();
  // The text is parsed again on each call, so a caller reading several keys does better to keep
  // the result.
  auto parsed = platform::parseJson(*text);
  if (!parsed || !parsed->is_object()) return platform::Json::object();
  return *parsed;
}

std::string MessageBaseCell::dayText(const MessageDataModel& message) {
  const auto time = message.time();
  if (!time) return "";
  return platform::DateFormatter("MM月dd日").stringFromDate(*time);
}

std::string MessageBaseCell::textOf(const platform::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return value.dump();
}

long long MessageBaseCell::integerOf(const platform::Json& value) {
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number()) return platform::clampedWholeNumber(value.get<double>());
  // Reads the leading digits only: "12ab" gives 12 and "abc" gives 0.
  if (value.is_string()) return std::strtoll(value.get<std::string>().c_str(), nullptr, 10);
  return 0;
}

void MessageCardFrame::apply(ui::View& framed) const {
  framed.setBorderWidth(1);
  framed.setBorderColor(bgViewBorderColor);
  framed.setCornerRadius(cornerRadius);
  // Clipping is set both ways, so applying a frame with radius 0 turns off what an earlier one
  // turned on.
  framed.setClipsToBounds(cornerRadius > 0);
}

}  // namespace vorn

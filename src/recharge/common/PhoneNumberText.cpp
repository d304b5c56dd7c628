/*
 * Turns mobile numbers between what a field shows and what a request sends, and keeps a field
 * grouped while it is edited. Only edited() touches a field; the other functions work on the text
 * they are given.
 */
#include "recharge/common/PhoneNumberText.h"

#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "platform/core/Text.h"
#include "platform/ui/TextField.h"

namespace vorn {

namespace text = platform::text;

std::string PhoneNumberText::addSpacePhoneNum(const std::string& value) { return OperationHelp::addSpacePhoneNum(value); }

std::string PhoneNumberText::getMobleNumber(const std::string& value) { return OperationHelp::getMobleNumber(value); }

std::string PhoneNumberText::getPhoneTextNumber(const std::string& value) {
  std::string grouped = text::replaceOccurrences(value, " ", "");
  // The length is read again each round because an inserted blank shifts what follows:
  // "13800138000" becomes "138 00138000" at 3, then "138 0013 8000" at 8.
  for (std::size_t i = 0; i < text::length(grouped); ++i)
    if (i == 3 || i == 8) grouped = text::replaceRange(grouped, {i, 0}, " ");
  return grouped;
}

std::string PhoneNumberText::mobileNumConvert(const std::string& value) {
  std::string out = value;
  for (const char* separator : {"-", "(", ")", " "}) out = text::replaceOccurrences(out, separator, "");
  return out;
}

std::string PhoneNumberText::deleteNumberIndex(const std::string& value) {
  return value.rfind("+86", 0) == 0 ? value.substr(3) : value;
}

std::string PhoneNumberText::cleanedContactNumber(const std::string& value) {
  // Separators first, so that a prefix written "(+86)" or "+86 " is still a prefix.
  return deleteNumberIndex(mobileNumConvert(value));
}

bool PhoneNumberText::isCompleteMobile(const std::string& displayed) {
  return text::length(displayed) == kDisplayLength && HandleHelp::isValidateMobile(getMobleNumber(displayed));
}

PhoneNumberText::Edit PhoneNumberText::edited(ui::TextField& field, const std::string& stored) {
  Edit edit;
  std::string value = field.text();
  if (value.empty()) return edit;
  // Regrouping a deletion would put back the blank being deleted. From "138 0" to "138 " only the
  // end blank goes, which leaves "138".
  if (text::length(value) < text::length(stored)) {
    if (value.back() == ' ') {
      value.pop_back();
      field.setText(value);
    }
    edit.text = value;
    return edit;
  }
  edit.text = getPhoneTextNumber(value);
  edit.grew = true;
  field.setText(edit.text);
  return edit;
}

}  // namespace vorn

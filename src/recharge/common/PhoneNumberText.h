#pragma once

#include <string>

namespace ui {
class TextField;
}

namespace vorn {

// The recharge pages' mobile-number texts. The display form is the 11 digits grouped 3-4-4 with
// one blank after the third and the seventh digit (13 characters); the bare form is the 11
// digits. Lengths and indexes are UTF-16 units. Main run loop only.
struct PhoneNumberText {
  static constexpr std::size_t kDisplayLength = 13;

  // Blanks inserted at index 3 and then at index 8 (a bare number gives the display form).
  static std::string addSpacePhoneNum(const std::string& text);
  // The blanks at index 3 and then 7 taken out (the display form gives the bare number).
  static std::string getMobleNumber(const std::string& text);
  // Every blank removed, then a blank at index 3 and at index 8 where further digits follow:
  // "13800" gives "138 00".
  static std::string getPhoneTextNumber(const std::string& text);
  // The text without any "-", "(", ")" or " ".
  static std::string mobileNumConvert(const std::string& text);
  // A leading country prefix "+86" taken off; any other text unchanged (a "+86" further in is
  // part of what was written, not a prefix).
  static std::string deleteNumberIndex(const std::string& text);
  // A contact's phone value as the pages take it: the separators out, then the prefix off.
  static std::string cleanedContactNumber(const std::string& value);
  // The display form (13 characters) of a mobile number.
  static bool isCompleteMobile(const std::string& displayed);

  // After an edit of a phone field: an empty field stays empty; a shorter text than `stored` (a
  // deletion) loses a blank left at its end; anything else (typing, pasting) is regrouped. The
  // field shows the result, which is returned; `grew` tells typing from deleting.
  struct Edit {
    std::string text;
    bool grew = false;
  };
  static Edit edited(ui::TextField& field, const std::string& stored);
};

}  // namespace vorn

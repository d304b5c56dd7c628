/*
 * Checks the static text helpers for the numbers on the recharge pages: spacing digits in groups
 * of 3, 4 and 4, stripping them bare again, cleaning a contact's number and judging an edit. The
 * first two tests pass strings in and compare strings out. The last one needs a real text field,
 * because `edited` reads the field's new text and writes the regrouped text back into it.
 */
#include <gtest/gtest.h>

#include "platform/ui/TextField.h"
#include "recharge/common/PhoneNumberText.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using Text = PhoneNumberText;

class PhoneNumberTextTest : public AppTest {};

TEST_F(PhoneNumberTextTest, TheTextOperationsOfTheRechargePages) {
  // Blanks where further digits follow, whatever the blanks before.
  const std::pair<const char*, const char*> regrouped[] = {
      {"13800138000", "138 0013 8000"}, {"1380", "138 0"},       {"13800138", "138 0013 8"},
      {"138 0013 8000", "138 0013 8000"}, {"1380 0", "138 00"}, {"12", "12"}, {"", ""}};
  for (const auto& [given, shown] : regrouped) {
    SCOPED_TRACE(given);
    EXPECT_EQ(Text::getPhoneTextNumber(given), shown);
  }
  // A bare number spaced; a short one as far as it reaches.
  EXPECT_EQ(Text::addSpacePhoneNum("13800138000"), "138 0013 8000");
  // The second group fills only as far as the digits go: 010, then the remaining 123, with no
  // trailing blank.
  EXPECT_EQ(Text::addSpacePhoneNum("010123"), "010 123");
  EXPECT_EQ(Text::addSpacePhoneNum("12"), "12");
  EXPECT_EQ(Text::getMobleNumber("138 0013 8000"), "13800138000");
  EXPECT_EQ(Text::mobileNumConvert("(021) 5555-0101"), "02155550101");
  // A contact's number: the separators out, then a leading country prefix off.
  const std::pair<const char*, const char*> cleaned[] = {{"+86 138-0013-8000", "13800138000"},
                                                         {"(+86)139 1234 5678", "13912345678"},
                                                         {"+86 (139) 1234-5678", "13912345678"},
                                                         {"010-12345678", "01012345678"},
                                                         {"138 0013 8000", "13800138000"}};
  for (const auto& [given, number] : cleaned) {
    SCOPED_TRACE(given);
    EXPECT_EQ(Text::cleanedContactNumber(given), number);
  }
}

TEST_F(PhoneNumberTextTest, OnlyALeadingCountryPrefixIsTakenOff) {
  EXPECT_EQ(Text::deleteNumberIndex("+8613800138000"), "13800138000");
  // A "+86" further in is part of what was written: the first three characters stay.
  EXPECT_EQ(Text::deleteNumberIndex("138+8600138"), "138+8600138");
  EXPECT_EQ(Text::deleteNumberIndex("13800138000"), "13800138000");
}

TEST_F(PhoneNumberTextTest, AnEditIsRegroupedOrLosesTheBlankBeforeTheDeletedDigit) {
  ui::TextField field;
  field.setText("13800");
  // The second argument is the text before the edit. Five characters now against four before count
  // as growth, so 13800 is regrouped to 138 00.
  auto edit = Text::edited(field, "1380");
  EXPECT_TRUE(edit.grew);
  EXPECT_EQ(field.text(), "138 00");
  field.setText("138 0013 ");
  // One character fewer than before is a deletion, and the blank it leaves at the end goes too.
  edit = Text::edited(field, "138 0013 8");
  EXPECT_FALSE(edit.grew);
  EXPECT_EQ(field.text(), "138 0013");
  EXPECT_EQ(edit.text, "138 0013");
  field.setText("");
  EXPECT_EQ(Text::edited(field, "1").text, "");
  EXPECT_TRUE(Text::isCompleteMobile("138 0013 8000"));
  // Eleven digits alone do not make a mobile number: the prefix 128 is refused, and the next
  // number is one digit short.
  EXPECT_FALSE(Text::isCompleteMobile("128 0013 8000"));
  EXPECT_FALSE(Text::isCompleteMobile("138 0013 800"));
}

}  // namespace
}  // namespace vorn::test

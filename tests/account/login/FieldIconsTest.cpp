// The icons in front of the login screens' fields are the icon font's characters, read by their
// code points: the test decodes the labels' UTF-8 itself, so that it cannot share a wrong byte of
// the screens' texts.
#include "LoginFlowTest.h"

#include "account/login/LoginQuickValPhoneController.h"
#include "account/login/MeLoginController.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"

namespace vorn::test {
namespace {

// The code points of a UTF-8 text; none when it is not UTF-8.
std::vector<char32_t> codePoints(const std::string& utf8) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > utf8.size()) return {};
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next >> 6) != 0x2) return {};
      point = point << 6 | (next & 0x3F);
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

class FieldIcons : public LoginFlowTest {};

TEST_F(FieldIcons, TheDecoderReadsEachLengthOfCharacter) {
  EXPECT_EQ(codePoints("a\u00E9\u4E2D\U0001F600"), (std::vector<char32_t>{0x61, 0xE9, 0x4E2D, 0x1F600}));
  EXPECT_EQ(codePoints("\xee\x98\x83"), std::vector<char32_t>{0xE603});
  EXPECT_TRUE(codePoints("\xee\x98").empty()) << "cut short";
}

TEST_F(FieldIcons, EachFieldShowsItsIconFontCharacter) {
  auto login = openLogin();
  auto quick = ui::Storyboard::storyboardWithName("LoginAndSign")
                   ->instantiate<LoginQuickValPhoneController>("LoginQuickValPhoneController");
  pushOntoLoginFlow(quick);
  struct Case {
    const char* field;
    std::weak_ptr<ui::Label> icon;
    char32_t codePoint;
  };
  const Case cases[] = {
      {"user name", login->userNameLabel, 0xE603},
      {"password", login->userPwdLabel, 0xE602},
      {"phone number", quick->userPhoneNumberIcon, 0xE600},
      {"SMS code", quick->userSmsNumberIcon, 0xE601},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    auto icon = c.icon.lock();
    ASSERT_TRUE(icon);
    EXPECT_EQ(codePoints(icon->text()), std::vector<char32_t>{c.codePoint});
  }
}

}  // namespace
}  // namespace vorn::test

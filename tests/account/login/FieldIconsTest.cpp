// The icons in front of the login screens' fields are the icon font's characters, read by their
// code points (the test decodes the labels' UTF-8 itself, so that it cannot share a wrong byte of
// the screens' texts), and drawn as its glyphs.
#include "LoginFlowTest.h"

#include "account/login/LoginQuickValPhoneController.h"
#include "account/login/MeLoginController.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureFont.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "support/GlyphInk.h"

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

class FieldIcons : public LoginFlowTest {
 protected:
  struct Icon {
    const char* field;
    std::weak_ptr<ui::Label> label;
    char32_t codePoint;
  };
  // The four icons, on the login screen and the quick login pushed over it.
  std::vector<Icon> openIcons() {
    auto login = openLogin();
    auto quick = ui::Storyboard::storyboardWithName("LoginAndSign")
                     ->instantiate<LoginQuickValPhoneController>("LoginQuickValPhoneController");
    pushOntoLoginFlow(quick);
    return {
        {"user name", login->userNameLabel, 0xE603},
        {"password", login->userPwdLabel, 0xE602},
        {"phone number", quick->userPhoneNumberIcon, 0xE600},
        {"SMS code", quick->userSmsNumberIcon, 0xE601},
    };
  }
};

TEST_F(FieldIcons, TheDecoderReadsEachLengthOfCharacter) {
  EXPECT_EQ(codePoints("a\u00E9\u4E2D\U0001F600"), (std::vector<char32_t>{0x61, 0xE9, 0x4E2D, 0x1F600}));
  EXPECT_EQ(codePoints("\xee\x98\x83"), std::vector<char32_t>{0xE603});
  EXPECT_TRUE(codePoints("\xee\x98").empty()) << "cut short";
}

TEST_F(FieldIcons, EachFieldShowsItsIconFontCharacter) {
  for (const auto& c : openIcons()) {
    SCOPED_TRACE(c.field);
    auto icon = c.label.lock();
    ASSERT_TRUE(icon);
    EXPECT_EQ(codePoints(icon->text()), std::vector<char32_t>{c.codePoint});
  }
}

TEST_F(FieldIcons, EachIconIsDrawnAsTheBundledIconFontsGlyphNotABox) {
  ASSERT_EQ(ui::pictureFontProblem(), "");
  std::vector<ui::Picture> drawn;
  for (const auto& c : openIcons()) {
    SCOPED_TRACE(c.field);
    auto icon = c.label.lock();
    ASSERT_TRUE(icon);
    const ui::Picture picture = ui::ScreenPainter::paintView(*icon, 2);
    EXPECT_GT(solidInk(picture, 0, 0, picture.width(), picture.height()), 60)
        << "a solid glyph, not the thin lines of the box that names a character no font has";
    drawn.push_back(picture);
  }
  // Each field its own icon.
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      SCOPED_TRACE(testing::Message() << "icons " << i << " and " << j);
      EXPECT_GT(ui::comparePictures(drawn[i], drawn[j], 64).differing, 100u);
    }
  }
}

}  // namespace
}  // namespace vorn::test

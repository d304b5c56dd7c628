/*
 * Checks the two-way exchange between emoji and the bracketed codes that stand for them in sent
 * messages, and the list of emoticons offered to the user. Text goes out through one conversion
 * and comes back through the other, and the pair must restore it unchanged; what has no code
 * passes through both untouched. The cases need no order and share no state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chat/ConvertToCommonEmoticonsHelper.h"
#include "chat/Emoji.h"
#include "chat/EmojiEmoticons.h"

namespace vorn::test {
namespace {

using Helper = ConvertToCommonEmoticonsHelper;

TEST(EmoticonsTest, EmojiOfTheTableTravelAsCodesAndComeBack) {
  const std::string typed = "你好😊谢谢👍";
  const std::string sent = Helper::convertToCommonEmoticons(typed);
  EXPECT_EQ(sent, "你好[):]谢谢[(D)]");
  EXPECT_EQ(Helper::convertToSystemEmoticons(sent), typed);
}

TEST(EmoticonsTest, CodesAreFoundAnywhereAndMatchedExactly) {
  struct Case {
    const char* shown;
    const char* expected;
  };
  const Case cases[] = {
      {"ab[:D]cd", "ab😃cd"},
      {"[:p][:p]", "😋😋"},
      {"[:d]", "[:d]"},           // codes are case-sensitive
      {":D", ":D"},               // no brackets, no code
      {"[(D)][:D]", "👍😃"},      // near neighbours stay apart
      {"[:'(]", "😭"},
      {"", ""},
  };
  // The input is printed on failure, as all cases run in one loop.
  for (const auto& c : cases) EXPECT_EQ(Helper::convertToSystemEmoticons(c.shown), c.expected) << c.shown;
}

TEST(EmoticonsTest, EmojiOutsideTheTablePassThroughBothWays) {
  const std::string grinning = "😀";
  EXPECT_EQ(Helper::convertToCommonEmoticons(grinning), grinning);
  EXPECT_EQ(Helper::convertToSystemEmoticons(grinning), grinning);
  EXPECT_EQ(Helper::convertToCommonEmoticons(""), "");
}

// Ties the offered list to the table of codes: an emoticon added to one without the other would
// reach the service as a bare emoji.
TEST(EmoticonsTest, EveryOfferedEmoticonHasACodeAndComesBackFromIt) {
  const auto offered = EmojiEmoticons::allEmoticons();
  ASSERT_EQ(offered.size(), 35u);
  EXPECT_EQ(Emoji::allEmoji(), offered);
  // A set drops repeats, so 35 here means that no emoticon is offered twice.
  EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()).size(), 35u);
  EXPECT_EQ(offered[29], "😍");
  EXPECT_EQ(offered[30], "😚");
  for (const auto& emoji : offered) {
    const std::string code = Helper::convertToCommonEmoticons(emoji);
    EXPECT_EQ(code.front(), '[') << emoji;
    EXPECT_EQ(code.back(), ']') << emoji;
    EXPECT_EQ(Helper::convertToSystemEmoticons(code), emoji);
  }
}

TEST(EmoticonsTest, NamedEmoticonsAreTheirCharacters) {
  EXPECT_EQ(Emoji::emojiWithCode(0x1F600), "😀");
  EXPECT_EQ(EmojiEmoticons::grinningFace(), "😀");
  EXPECT_EQ(EmojiEmoticons::smilingFaceWithOpenMouthAndTightlyClosedEyes(), "😆");
  EXPECT_EQ(EmojiEmoticons::faceWithMedicalMask(), "😷");
  EXPECT_EQ(EmojiEmoticons::seeNoEvilMonkey(), "🙈");
  EXPECT_EQ(EmojiEmoticons::personWithFoldedHands(), "🙏");
}

}  // namespace
}  // namespace vorn::test

/*
 * Checks how a UTF-16 unit becomes a pinyin initial and how those initials cut a list of games
 * into lettered sections. Two tests call initialLetterForCharacter directly, one with chosen units
 * and one over the whole table. The last builds models from plain names, passes them through
 * sectionsOfGames and reads back the grouping, the titles and the section number left in the
 * models.
 */
#include <gtest/gtest.h>

#include "foundation/PinyinInitials.h"
#include "search/filters/SearchOrderDetail2View.h"
#include "search/records/SearchResultTermModel.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using Games = SearchOrderDetail2View::GameList;

Games games(std::initializer_list<const char*> names) {
  Games list;
  for (const char* name : names) {
    auto game = std::make_shared<SearchResultTermModel>();
    game->Name = name;
    list.push_back(game);
  }
  return list;
}

std::vector<std::vector<std::string>> namesOf(const SearchOrderDetail2View::GameSections& sections) {
  std::vector<std::vector<std::string>> out;
  for (const auto& section : sections) {
    out.emplace_back();
    for (const auto& game : section) out.back().push_back(game->Name.stringValue());
  }
  return out;
}

class PinyinSectionsTest : public AppTest {};

TEST_F(PinyinSectionsTest, InitialsOfCharactersAndOtherCodeUnits) {
  struct Case {
    char16_t unit;
    signed char initial;
  };
  // Table characters answer in lowercase, while ASCII keeps its case. U+0141 is cut to 0x41, which
  // reads as 'A', and the full-width U+FF21 is cut to 0x21, which is no letter.
  const Case cases[] = {
      {u'阿', 'a'}, {u'斗', 'd'}, {u'王', 'w'}, {u'者', 'z'}, {u'道', 'd'}, {u'侠', 'x'}, {u'九', 'j'},
      {u'一', 'y'},                      // U+4E00, the first of the table
      {u'\u9FA5', 'y'},                  // the last of the table (龥 yù)
      {u'\u9FA6', 0},                    // just past it
      {u'B', 'B'}, {u'q', 'q'}, {u'3', '3'},
      {u'\u0141', 'A'},                  // the low byte of any other unit
      {u'\uFF21', 0x21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    EXPECT_EQ(initialLetterForCharacter(c.unit), c.initial);
  }
}

// No pinyin syllable begins with i, u or v, so one of these letters would mean a wrong table
// entry.
TEST_F(PinyinSectionsTest, EveryCharacterOfTheTableHasALetterOtherThanIUV) {
  for (char32_t unit = 0x4E00; unit <= 0x9FA5; ++unit) {
    const signed char letter = initialLetterForCharacter(static_cast<char16_t>(unit));
    ASSERT_TRUE(letter >= 'a' && letter <= 'z') << std::hex << static_cast<unsigned>(unit);
    ASSERT_TRUE(letter != 'i' && letter != 'u' && letter != 'v') << std::hex << static_cast<unsigned>(unit);
  }
}

TEST_F(PinyinSectionsTest, GamesFallIntoLetterSectionsAndOthersIntoHash) {
  // The digit, the unit just past the table and the empty name have no letter and share the last
  // section. Inside a section the games keep their input order.
  auto list = games({"3号星港", "斗笠江湖", "Bravo", "阿露娜远航", "\u9FA6传说", "", "b小写", "阿尔法"});
  const auto sections = SearchOrderDetail2View::sectionsOfGames(list);
  EXPECT_EQ(namesOf(sections), (std::vector<std::vector<std::string>>{{"阿露娜远航", "阿尔法"},
                                                                      {"Bravo", "b小写"},
                                                                      {"斗笠江湖"},
                                                                      {"3号星港", "\u9FA6传说", ""}}));
  std::vector<std::string> titles;
  // front() needs a section with at least one game. Letters without games are left out, so D
  // follows B directly.
  for (const auto& section : sections) titles.push_back(SearchOrderDetail2View::titleForGroup(section.front()->section));
  EXPECT_EQ(titles, (std::vector<std::string>{"A", "B", "D", "#"}));
  // The models passed in are numbered themselves: a counts as 0, so d is 3, and 26, one after z,
  // is the hash section.
  EXPECT_EQ(list[0]->section, 26);
  EXPECT_EQ(list[1]->section, 3);
}

}  // namespace
}  // namespace vorn::test

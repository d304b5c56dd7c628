#include "chat/ConvertToCommonEmoticonsHelper.h"

#include <array>
#include <string_view>

#include "chat/Emoji.h"

namespace vorn {

namespace {

struct Emoticon {
  std::string_view code;
  char32_t emoji;
};

// Applied in this order. No code holds another and no emoji holds another, so the order never
// changes a result; it is kept for the record.
constexpr std::array<Emoticon, 35> kTable{{
    {"[):]", U'\U0001F60A'},  {"[:D]", U'\U0001F603'},  {"[;)]", U'\U0001F609'},  {"[:-o]", U'\U0001F62E'},
    {"[:p]", U'\U0001F60B'},  {"[(H)]", U'\U0001F60E'}, {"[:@]", U'\U0001F621'},  {"[:s]", U'\U0001F616'},
    {"[:$]", U'\U0001F633'},  {"[:(]", U'\U0001F61E'},  {"[:'(]", U'\U0001F62D'}, {"[:|]", U'\U0001F610'},
    {"[(a)]", U'\U0001F607'}, {"[8o|]", U'\U0001F62C'}, {"[8-|]", U'\U0001F606'}, {"[+o(]", U'\U0001F631'},
    {"[<o)]", U'\U0001F385'}, {"[|-)]", U'\U0001F634'}, {"[*-)]", U'\U0001F615'}, {"[:-#]", U'\U0001F637'},
    {"[:-*]", U'\U0001F62F'}, {"[^o)]", U'\U0001F60F'}, {"[8-)]", U'\U0001F611'}, {"[(|)]", U'\U0001F496'},
    {"[(u)]", U'\U0001F494'}, {"[(S)]", U'\U0001F319'}, {"[(*)]", U'\U0001F31F'}, {"[(#)]", U'\U0001F31E'},
    {"[(R)]", U'\U0001F308'}, {"[(})]", U'\U0001F61A'}, {"[({)]", U'\U0001F60D'}, {"[(k)]", U'\U0001F48B'},
    {"[(F)]", U'\U0001F339'}, {"[(W)]", U'\U0001F342'}, {"[(D)]", U'\U0001F44D'},
}};

// Literal replacement of every occurrence, left to right, never rescanning replaced text.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::string::size_type at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

template <bool ToCodes>
std::string convert(const std::string& text) {
  std::string result = text;
  for (const auto& row : kTable) {
    const std::string emoji = Emoji::emojiWithCode(row.emoji);
    if constexpr (ToCodes) {
      replaceAll(result, emoji, row.code);
    } else {
      replaceAll(result, row.code, emoji);
    }
  }
  return result;
}

}  // namespace

std::string ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(const std::string& text) {
  return convert<true>(text);
}

std::string ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(const std::string& text) {
  return convert<false>(text);
}

}  // namespace vorn

/*
 * Holds BoundedJsonReader to the behaviour of nlohmann's parser, which serves as the reference, so
 * most inputs carry no expected result of their own. Three tests hand their texts to
 * readsAsTheLibrary: one from a fixed table, one from valid documents damaged at random, one from
 * long texts with a special byte moved along them. The last test calls the reader directly with
 * its digit-keeping switch and spells out the expected values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/JsonReader.h"
#include "support/LibraryJson.h"

namespace {

using nlohmann::json;
using platform::BoundedJsonReader;

// What the library's parser accepts and builds, the platform's readers accept and build.
::testing::AssertionResult readsAsTheLibrary(const std::string& text) {
  // An empty result means agreement; otherwise it holds the words for the difference.
  // PrintToString escapes control bytes, so a failing text stays legible in the log.
  if (auto difference = vorn::test::differenceFromLibrary(text))
    return ::testing::AssertionFailure() << *difference << ": " << ::testing::PrintToString(text);
  return ::testing::AssertionSuccess();
}

std::string nested(int depth, const std::string& open, const std::string& close) {
  // nested(2, "[", "]") gives "[[]]". An object opener such as {"a": leaves the innermost value
  // out, so the caller has to insert one.
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(JsonReader, ReadsWhatTheLibraryReadsAndRefusesWhatItRefuses) {
  using namespace std::string_literals;
  // Literals with a NUL inside need the s suffix: without it the string would end at the NUL. In
  // the depth cases the opener {"a": is 5 bytes long, so replace(512 * 5, 0, "1") inserts the
  // innermost value just after the last opener. Among the numbers, 18446744073709551615 is the
  // largest unsigned 64-bit value and the next one up no longer fits an integer.
  const std::vector<std::string> cases = {
      // Values and structure.
      "null", "true", "false", "0", "-0", "1", "-1", "12.5", "-0.0", "1e3", "1E-3", "1.5e+10", "\"\"", "[]", "{}",
      " [ 1 , 2 ] ", R"({"a":1,"b":[true,null,{"c":"d"}]})", "\t\r\n{}\n", R"({"a":1,"a":2})", R"({"b":1,"a":2})",
      R"({"a":1,"c":2,"b":3,"c":4,"a":5})",
      "", " ", "nul", "nulls", "True", "[1,]", "[,1]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "{\"a\":}", "[1 2]", "[",
      "]", "{", "}", "1 2", "[1]]", "{\"a\":1}}", "// c\n1", "/* c */1", "'a'",
      // Numbers.
      "01", "-01", "00", "1.", ".5", "-.5", "1.e5", "1e", "1e+", "1e-", "+1", "-", "--1", "0x10", "1.5E", "NaN",
      "Infinity", "-Infinity", "1e308", "1e309", "-1e309", "1e-400", "0e99999999", "4.9e-324", "2.2250738585072014e-308",
      "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
      "18446744073709551615", "18446744073709551616", "123456789012345678901234567890", "-123456789012345678901234567890",
      "[18446744073709551616,-9223372036854775809]", "{\"n\":99999999999999999999999}", std::string(400, '9'),
      "1" + std::string(309, '0') + ".0", "0.1", "0.30000000000000004", "3.141592653589793238462643383279",
      // Texts, escapes and UTF-8.
      R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u4e2d\uD83D\uDE00")", R"("\u0000")", R"("\uD800")", R"("\uDC00")",
      R"("\uD800\u0041")", R"("\uD800\uDBFF")", R"("\uD800x")", R"("\u12")", R"("\u12G4")", R"("\x")", R"("\)", "\"a",
      "\"\x01\"", "\"\x1f\"", "\"\x7f\"", "\"tab\there\"", "\"中文 text\"", "\"\xC2\xA0\"", "\"\xC1\xBF\"", "\"\xC2\"",
      "\"\xE0\xA0\x80\"", "\"\xE0\x9F\xBF\"", "\"\xED\x9F\xBF\"", "\"\xED\xA0\x80\"", "\"\xEF\xBF\xBF\"",
      "\"\xF0\x90\x80\x80\"", "\"\xF0\x8F\xBF\xBF\"", "\"\xF4\x8F\xBF\xBF\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"",
      "\"\x80\"", "\"\xFF\"", "\"\xE4\xB8\"", "\"\xE4\xB8\xAD", "{\"\xE4\xB8\xAD\":\"\xE6\x96\x87\"}",
      // A byte order mark, and a NUL byte (the library's end of input outside a text).
      "\xEF\xBB\xBF{}", "\xEF\xBB\xBF", "\xEF\xBB{}", " \xEF\xBB\xBF{}", "{}\xEF\xBB\xBF", "1\0"s, "1\0garbage"s,
      "[1]\0]"s, "\0"s, "[1,\0]"s, "\"a\0\""s, "tr\0e"s, " \0 1"s,
      // Depth.
      nested(512, "[", "]"), nested(513, "[", "]"), nested(512, "{\"a\":", "}").replace(512 * 5, 0, "1"),
      nested(513, "{\"a\":", "}").replace(513 * 5, 0, "1"), nested(100000, "[", "]")};
  // EXPECT rather than ASSERT, so one run reports each case that differs.
  for (const auto& text : cases) EXPECT_TRUE(readsAsTheLibrary(text));
}

TEST(JsonReader, ReadsWhatTheLibraryReadsUnderRandomDamage) {
  const std::vector<std::string> seeds = {
      R"({"Status":0,"BizResult":{"list":[{"OfferNo":"BN1","Title":"金币 100","UnitPrice":123400,"Quantity":2,)"
      R"("Ok":true,"Note":null,"Rate":0.25,"Big":12345678901234567890123}],"total":1}})",
      R"([1,-2,3.5e-2,"a\"b\\c\u00e9\uD83D\uDE00",{"k":[[],{}]},false,null,18446744073709551616])",
      "\xEF\xBB\xBF {\"\xE4\xB8\xAD\xE6\x96\x87\": \"\xF0\x9F\x98\x80\\t\\n\", \"n\": -0.0e+0}"};
  // The NUL is added as a char because a literal converted to std::string would stop there.
  const std::string alphabet =
      std::string("{}[]\",:\\/0123456789-+.eE tfnrulUDdcb\t\n\r") + '\0' + "\x01\x1f\x7f\x80\xbf\xc2\xe0\xed\xef\xbb\xf0\xf4\xff";
  // The fixed seed makes a failing round come back on the next run. Plain modulo keeps the texts
  // the same across standard libraries, whose distributions may differ.
  std::mt19937 random(20261214);
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 4);
    // The check for an empty text keeps the modulo below from dividing by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      // Overwrite, insert or delete one byte. An insertion goes before an existing byte, so
      // nothing is ever appended after the last one.
      switch (random() % 3) {
        case 0: text[at] = c; break;
        case 1: text.insert(at, 1, c); break;
        default: text.erase(at, 1); break;
      }
    }
    // ASSERT stops at the first difference instead of flooding the log over 20000 rounds.
    ASSERT_TRUE(readsAsTheLibrary(text));
  }
}

// Texts are read eight bytes at a time while nothing in them needs a look: each byte that does,
// at every place of a long run, and texts cut off at every length.
TEST(JsonReader, ReadsEveryByteOfALongTextWhereverItStands) {
  using namespace std::string_literals;
  const std::vector<std::string> bytes = {"\"", "\\n", "\\", "\x01", "\x1f", " ", "\x7f", "~", "\xE4\xB8\xAD",
                                          "\xC2\xA0", "\x80", "\xff", "\xE4\xB8", "\0"s};
  // Offsets 0 to 17 cover each position in two eight-byte steps and the start of a third.
  for (std::size_t at = 0; at <= 17; ++at) {
    for (const auto& b : bytes) {
      // At least three z follow the special bytes, so the lone backslash meets a z, which is no
      // valid escape.
      const std::string text = std::string(at, 'a') + b + std::string(20 - at, 'z');
      EXPECT_TRUE(readsAsTheLibrary("\"" + text + "\""));
      // Keys and values both get the text.
      EXPECT_TRUE(readsAsTheLibrary("{\"" + text + "\":\"" + text + "\"}"));
    }
    // Here the input ends inside the text, with no closing quote; the next line closes it with
    // just one byte to follow.
    EXPECT_TRUE(readsAsTheLibrary("\"" + std::string(at, 'a')));
    EXPECT_TRUE(readsAsTheLibrary("[\"" + std::string(at, 'a') + "\"]"));
  }
}

TEST(JsonReader, KeepsLongIntegersAsTheirDigitsOnlyWhenAsked) {
  json kept, read;
  // The first two integers fit neither 64-bit type and come back as strings; 1.5, 7 and -7 stay
  // numbers.
  ASSERT_TRUE(BoundedJsonReader::read(R"([12345678901234567890123, -9223372036854775809, 1.5, 7, -7])", kept, true));
  EXPECT_EQ(kept, json::parse(R"(["12345678901234567890123", "-9223372036854775809", 1.5, 7, -7])"));
  // The comparison above treats signed and unsigned 7 as equal, so the stored type is checked
  // separately.
  EXPECT_TRUE(kept[3].is_number_unsigned());
  EXPECT_TRUE(kept[4].is_number_integer() && !kept[4].is_number_unsigned());
  ASSERT_TRUE(BoundedJsonReader::read("12345678901234567890123", read, false));
  EXPECT_TRUE(read.is_number_float());
}

}  // namespace

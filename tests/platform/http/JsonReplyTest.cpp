/*
 * Checks, without a network, how the text of a reply becomes a JSON value and how decodeJsonReply
 * judges a whole response. Responses are built by hand and go through the checks in a fixed order:
 * whether there is a reply, its status, its content type, then its body, with the first failure
 * reported. The nesting bound is tried on both the HTTP parser and the core one, which must agree.
 */
#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/http/JsonReply.h"
#include "support/AppTest.h"

namespace {

using platform::http::HttpResponse;
using platform::http::JsonReplyFailure;

const std::vector<std::string> kAccepted = {"text/json", "text/html", "text/Appilication"};

HttpResponse response(int code, std::string type, std::string body) {
  HttpResponse r;
  r.statusCode = code;
  r.contentType = std::move(type);
  r.body = std::move(body);
  return r;
}

TEST(JsonReply, ParsingKeepsNullAndTellsNumbersFromTexts) {
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so reading it back
  // exactly shows that it never passed through one.
  auto value = platform::http::parseJson(R"({"n":null,"t":"12","i":12,"r":12.5,"b":false,"a":[null],"big":9007199254740993})");
  ASSERT_TRUE(value);
  EXPECT_TRUE((*value)["n"].isNull());
  // A null that was sent differs from a key that is absent: "n" is null but not nil, while
  // "missing" is nil.
  EXPECT_FALSE((*value)["n"].isNil());
  EXPECT_TRUE((*value)["t"].isString());
  EXPECT_TRUE((*value)["i"].isInteger());
  EXPECT_TRUE((*value)["r"].isNumber());
  EXPECT_FALSE((*value)["r"].isInteger());
  EXPECT_TRUE((*value)["b"].isBool());
  EXPECT_TRUE((*value)["a"][0].isNull());
  EXPECT_EQ((*value)["big"].json().get<long long>(), 9007199254740993LL);
  EXPECT_TRUE((*value)["missing"].isNil());
}

TEST(JsonReply, IntegersTooLongForSixtyFourBitsKeepEveryDigit) {
  // "max" is 2^64 - 1, the largest unsigned 64-bit value, and stays an integer. "card" has 23
  // digits and would lose its last ones as a double, while 1.5e22, though as large, is written as
  // a real and remains a number.
  auto value = platform::http::parseJson(
      R"({"card":12345678901234567890123,"neg":-98765432109876543210,"max":18446744073709551615,"real":1.5e22,"list":[12345678901234567890123]})");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["card"].stringValue(), "12345678901234567890123");
  EXPECT_EQ((*value)["neg"].stringValue(), "-98765432109876543210");
  EXPECT_EQ((*value)["list"][0].stringValue(), "12345678901234567890123");
  EXPECT_TRUE((*value)["max"].isInteger()) << "what fits stays a number";
  EXPECT_EQ((*value)["max"].stringValue(), "18446744073709551615");
  EXPECT_TRUE((*value)["real"].isNumber()) << "a real number stays one";
}

TEST(JsonReply, TextThatIsNotOneJsonValueIsRefused) {
  // Among these are a valid object with text after it, a string whose byte FF is not valid UTF-8,
  // and single quotes in place of double ones.
  const char* bad[] = {"", " ", "not json", "{", R"({"a":1} x)", "<html></html>", "\"\xff\"", "{'a':1}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(platform::http::parseJson(text));
  }
  // The result is an optional that holds a null value, so a valid "null" is not mistaken for a
  // failed parse.
  EXPECT_TRUE(platform::http::parseJson("null"));
  EXPECT_TRUE(platform::http::parseJson(" [] "));
}

// Arrays nested `depth` deep, each holding a number beside the next (a reply of about 4 bytes a level).
std::string nested(int depth, const char* open = "[", const char* close = "]") {
  std::string text;
  // Two levels give [1,[1,0]] with brackets and {"k":{"k":0}} with braces.
  for (int i = 0; i < depth; ++i) text += std::string(open) + (open[0] == '[' ? "1," : "\"k\":");
  text += "0";
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(JsonReply, NestingDeeperThanTheBoundIsRefusedNotFollowed) {
  // A reply nested thousands deep once exhausted the stack when a value of it was copied.
  const std::string deep = nested(10000);
  // Four bytes a level and the inner "0" make 40001, which confirms that the helper really built
  // the deep text.
  ASSERT_GE(deep.size(), 40000u);
  EXPECT_FALSE(platform::http::parseJson(deep));
  EXPECT_FALSE(platform::parseJson(deep));
  EXPECT_FALSE(platform::parseJson(nested(10000, "{", "}")));
  EXPECT_EQ(platform::http::decodeJsonReply(response(200, "text/json", deep), kAccepted).failure, JsonReplyFailure::NotJson);
  // Up to the bound a reply reads, whatever holds it.
  for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{", "}"}}) {
    SCOPED_TRACE(open);
    auto atTheBound = platform::http::parseJson(nested(512, open, close));
    ASSERT_TRUE(atTheBound);
    // Copying and comparing are tried on the deepest value the parser lets through.
    platform::Value copy = *atTheBound;
    EXPECT_EQ(copy, *atTheBound);
    EXPECT_TRUE(platform::parseJson(nested(512, open, close)));
    EXPECT_FALSE(platform::http::parseJson(nested(513, open, close)));
    EXPECT_FALSE(platform::parseJson(nested(513, open, close)));
  }
}

TEST(JsonReply, FirstFailingCheckNamesTheFailure) {
  struct Case {
    HttpResponse response;
    JsonReplyFailure failure;
  };
  // Several rows would fail more than one check, which pins the order: 404 with a wrong type and
  // the body "x" is reported as HttpStatus. Spaces and a charset around the type do not matter,
  // and 204 passes as well as 200.
  const Case cases[] = {
      {response(0, "", ""), JsonReplyFailure::NoResponse},
      {response(500, "text/json", "{}"), JsonReplyFailure::HttpStatus},
      {response(404, "application/json", "x"), JsonReplyFailure::HttpStatus},
      {response(200, "application/json", "{}"), JsonReplyFailure::ContentType},
      {response(200, "", "{}"), JsonReplyFailure::ContentType},
      {response(200, "text/json", "<html>"), JsonReplyFailure::NotJson},
      {response(200, "text/json", ""), JsonReplyFailure::NotJson},
      {response(200, " text/html ;charset=utf-8", R"({"Status":0})"), JsonReplyFailure::None},
      {response(204, "text/Appilication", "[]"), JsonReplyFailure::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.response.statusCode);
    SCOPED_TRACE(c.response.contentType);
    auto reply = platform::http::decodeJsonReply(c.response, kAccepted);
    EXPECT_EQ(reply.failure, c.failure);
    EXPECT_EQ(reply.statusCode, c.response.statusCode);
    EXPECT_EQ(reply.ok(), c.failure == JsonReplyFailure::None);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/core/URL.h"

namespace platform {
namespace {

TEST(URLTest, ReadsThePartsAsWritten) {
  auto url = URL::URLWithString("bVorn://GoodDetail?id=123&ServiceType=1");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme(), "bVorn");
  EXPECT_EQ(url->host(), "GoodDetail") << "the host keeps its case";
  EXPECT_EQ(url->path(), "");
  EXPECT_EQ(url->query(), "id=123&ServiceType=1");
  EXPECT_FALSE(url->fragment());

  url = URL::URLWithString("https://user:pw@127.0.0.1:18080/h5/sign?token=1#top");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_EQ(url->host(), "127.0.0.1");
  EXPECT_EQ(url->port(), 18080);
  EXPECT_EQ(url->path(), "/h5/sign");
  EXPECT_EQ(url->query(), "token=1");
  EXPECT_EQ(url->fragment(), "top");
  EXPECT_EQ(url->absoluteString(), "https://user:pw@127.0.0.1:18080/h5/sign?token=1#top");

  url = URL::URLWithString("tel:10086");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme(), "tel");
  EXPECT_EQ(url->host(), "");
  EXPECT_EQ(url->path(), "10086");

  url = URL::URLWithString("bVorn://LoKitQR?");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->query(), "") << "a bare question mark is an empty query";
  EXPECT_EQ(URL::URLWithString("bVorn://LoKitQR")->query(), std::nullopt);
  EXPECT_EQ(URL::URLWithString("vornalipay://safepay/?%7B%22a%22%7D")->query(), "%7B%22a%22%7D") << "still encoded";
}

TEST(URLTest, TextThatIsNoAddressGivesNone) {
  for (const char* text : {"", "bVorn://LoKitQR?OrderId=4 56", "http://a/\"b\"", "http://例子.cn/", "1abc://x",
                           "a_b://x", "http://a/%zz", "http://a/%4", "http://[::1/x", "http://a:123456/"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(URL::URLWithString(text));
  }
}

TEST(URLTest, PercentEscapesGoBothWays) {
  EXPECT_EQ(URL::percentEncoded("{\"memo\": 1}~"), "%7B%22memo%22%3A%201%7D~");
  EXPECT_EQ(URL::percentDecoded("%7B%22memo%22%3A%201%7D~"), "{\"memo\": 1}~");
  EXPECT_EQ(URL::percentDecoded(URL::percentEncoded("支付成功")), "支付成功");
  EXPECT_FALSE(URL::percentDecoded("%G1"));
  EXPECT_FALSE(URL::percentDecoded("abc%"));
}

TEST(URLTest, AnOriginIsSchemeHostAndPortWrittenOut) {
  struct Case {
    const char* address;
    const char* origin;
  };
  const Case cases[] = {
      {"https://127.0.0.1:18080/openapi/rest.do", "https://127.0.0.1:18080"},
      {"HTTPS://LocalHost:18080", "https://localhost:18080"},
      {"https://127.0.0.1/h5/sign", "https://127.0.0.1:443"},
      {"http://127.0.0.1/h5/sign", "http://127.0.0.1:80"},
      {"http://127.0.0.1:/h5/sign", "http://127.0.0.1:80"},
      {"https://127.0.0.1:18080@evil.example/x", "https://evil.example:443"},
      {"https://user@127.0.0.1:18080/x", "https://127.0.0.1:18080"},
      {"https://[::1]:8443/x", "https://[::1]:8443"},
      {"ftp://127.0.0.1:21/x", "ftp://127.0.0.1:21"},
      {"ftp://127.0.0.1/x", ""},
      {"bVorn://GoodDetail?id=1", ""},
      {"/h5/sign", ""},
      {"tel:10086", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    auto url = URL::URLWithString(c.address);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->origin(), c.origin);
  }
}

}  // namespace
}  // namespace platform

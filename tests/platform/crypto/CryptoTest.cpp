#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>
#include <openssl/provider.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace platform::crypto;

std::string fromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

std::string toHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(kHex[c >> 4]);
    hex.push_back(kHex[c & 0x0f]);
  }
  return hex;
}

// --- MD5 ---

TEST(Md5, MatchesTheReferenceSuite) {
  struct Case { std::string input; const char* digest; };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 40));
    EXPECT_EQ(md5Hex(c.input), c.digest);
  }
}

TEST(Md5, DigestsEveryByteAndTellsCaseApart) {
  EXPECT_NE(md5Hex("abc"), md5Hex("ABC"));
  // Bytes after a zero byte count too; cutting at zero is up to the caller.
  EXPECT_NE(md5Hex(std::string("a\0b", 3)), md5Hex("a"));
  const std::string digest = md5Hex("中文");
  EXPECT_EQ(digest.size(), 32u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// --- AES-128-ECB ---

const std::string kAesKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kAesPlain = fromHex(
    "6bc1bee22e409f96e93d7e117393172a" "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef" "f69f2445df4f9b17ad2b417be66c3710");
const std::string kAesCipher = fromHex(
    "3ad77bb40d7a3660a89ecaf32466ef97" "f5d3d58503b9699de785895a96fdbaaf"
    "43b1cd7f598ece23881b00e3ed030688" "7b0c785e27e8ad3f8223207104725dd4");

TEST(Aes128Ecb, MatchesPublishedVectorsAndPadsAFullBlock) {
  // The block-cipher example with key 00..0f.
  auto single = aes128EcbEncrypt(fromHex("00112233445566778899aabbccddeeff"),
                                 fromHex("000102030405060708090a0b0c0d0e0f"));
  ASSERT_TRUE(single);
  ASSERT_EQ(single->size(), 32u);  // 16 bytes in: a whole block of padding follows
  EXPECT_EQ(toHex(single->substr(0, 16)), "69c4e0d86a7b0430d8cdb78070b4c55a");

  // The four-block ECB example: each block stands alone, then one block of padding.
  auto encrypted = aes128EcbEncrypt(kAesPlain, kAesKey);
  ASSERT_TRUE(encrypted);
  ASSERT_EQ(encrypted->size(), 80u);
  EXPECT_EQ(toHex(encrypted->substr(0, 64)), toHex(kAesCipher));
  // The padding block is sixteen bytes of 0x10, the same block an empty input encrypts to.
  auto empty = aes128EcbEncrypt("", kAesKey);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), 16u);
  EXPECT_EQ(toHex(encrypted->substr(64)), toHex(*empty));

  auto decrypted = aes128EcbDecrypt(*encrypted, kAesKey);
  ASSERT_TRUE(decrypted);
  EXPECT_EQ(*decrypted, kAesPlain);
  EXPECT_EQ(aes128EcbDecrypt(*empty, kAesKey), std::string());
}

TEST(Aes128Ecb, OutputLengthIsRoundedUpToTheNextBlock) {
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
    SCOPED_TRACE(n);
    const std::string plain(n, 'x');
    auto encrypted = aes128EcbEncrypt(plain, kAesKey);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted->size(), (n / 16 + 1) * 16);
    EXPECT_EQ(aes128EcbDecrypt(*encrypted, kAesKey), plain);
  }
  // Long input goes through whole, well past any one buffer.
  const std::string big(3 * 1024 * 1024 + 5, '\x7f');
  auto encrypted = aes128EcbEncrypt(big, kAesKey);
  ASSERT_TRUE(encrypted);
  EXPECT_EQ(encrypted->size(), big.size() + 11);
  EXPECT_EQ(aes128EcbDecrypt(*encrypted, kAesKey), big);
}

TEST(Aes128Ecb, RefusesBadKeysLengthsAndPadding) {
  EXPECT_FALSE(aes128EcbEncrypt("x", std::string(15, 'k')));
  EXPECT_FALSE(aes128EcbEncrypt("x", std::string(17, 'k')));
  EXPECT_FALSE(aes128EcbDecrypt(kAesCipher, std::string(15, 'k')));

  EXPECT_FALSE(aes128EcbDecrypt("", kAesKey));
  EXPECT_FALSE(aes128EcbDecrypt(kAesCipher.substr(0, 15), kAesKey));
  EXPECT_FALSE(aes128EcbDecrypt(kAesCipher.substr(0, 17), kAesKey));
  // The first block alone decrypts to ...2a: 0x2a is no valid padding length.
  EXPECT_FALSE(aes128EcbDecrypt(kAesCipher.substr(0, 16), kAesKey));
  // Another key gives garbage padding on the same cipher text.
  auto encrypted = aes128EcbEncrypt("secret", kAesKey);
  ASSERT_TRUE(encrypted);
  EXPECT_NE(aes128EcbDecrypt(*encrypted, fromHex("000102030405060708090a0b0c0d0e0f")), "secret");
}

// --- DES-CBC ---

const std::string kDesKey = fromHex("0123456789abcdef");
const std::string kDesIv = fromHex("1234567890abcdef");
const std::string kDesPlain = "Now is the time for all ";
const std::string kDesCipher = fromHex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");

// The legacy provider lives in a context of the library's own: loading a provider into OpenSSL's
// default context while libcurl's thread runs a handshake there made that handshake fail now and
// then.
TEST(DesCbc, TheLegacyProviderStaysOutOfOpenSSLsDefaultContext) {
  ASSERT_TRUE(desAvailable());
  ASSERT_TRUE(desCbcEncrypt(kDesPlain, kDesKey, kDesIv));
  ASSERT_FALSE(md5Hex("x").empty());
  EXPECT_FALSE(OSSL_PROVIDER_available(nullptr, "legacy"));
}

TEST(DesCbc, MatchesPublishedVectors) {
  ASSERT_TRUE(desAvailable());
  // Chaining example "Now is the time for all " under key 0123456789abcdef, IV 1234567890abcdef.
  auto encrypted = desCbcEncrypt(kDesPlain, kDesKey, kDesIv);
  ASSERT_TRUE(encrypted);
  ASSERT_EQ(encrypted->size(), 32u);
  EXPECT_EQ(toHex(encrypted->substr(0, 24)), toHex(kDesCipher));
  EXPECT_EQ(desCbcDecrypt(*encrypted, kDesKey, kDesIv), kDesPlain);

  // The textbook block 0123456789abcdef under key 133457799bbcdff1; a zero IV leaves the
  // first block as the bare cipher's.
  auto block = desCbcEncrypt(fromHex("0123456789abcdef"), fromHex("133457799bbcdff1"), std::string(8, '\0'));
  ASSERT_TRUE(block);
  EXPECT_EQ(toHex(block->substr(0, 8)), "85e813540f0ab405");
}

TEST(DesCbc, PadsToTheNextBlockAndIsRepeatable) {
  for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 16u}) {
    SCOPED_TRACE(n);
    const std::string plain(n, 'p');
    auto encrypted = desCbcEncrypt(plain, kDesKey, kDesKey);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted->size(), (n / 8 + 1) * 8);
    EXPECT_EQ(desCbcDecrypt(*encrypted, kDesKey, kDesKey), plain);
  }
  // Fixed IV: the same text under the same key always gives the same bytes.
  EXPECT_EQ(desCbcEncrypt("支付码 123", kDesKey, kDesKey), desCbcEncrypt("支付码 123", kDesKey, kDesKey));
}

TEST(DesCbc, RefusesBadKeysLengthsAndPadding) {
  EXPECT_FALSE(desCbcEncrypt("x", "1234567", kDesIv));
  EXPECT_FALSE(desCbcEncrypt("x", "123456789", kDesIv));
  EXPECT_FALSE(desCbcEncrypt("x", kDesKey, "1234567"));
  EXPECT_FALSE(desCbcDecrypt(kDesCipher, kDesKey, ""));

  EXPECT_FALSE(desCbcDecrypt("", kDesKey, kDesIv));
  EXPECT_FALSE(desCbcDecrypt(kDesCipher.substr(0, 7), kDesKey, kDesIv));
  EXPECT_FALSE(desCbcDecrypt(kDesCipher.substr(0, 12), kDesKey, kDesIv));
  // The first block alone decrypts to "Now is t": 't' is no valid padding length.
  EXPECT_FALSE(desCbcDecrypt(kDesCipher.substr(0, 8), kDesKey, kDesIv));
}

TEST(DesCbc, FailsClearlyWithoutTheLegacyProvider) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto emptyModules = std::filesystem::temp_directory_path() / "vorn-no-ossl-modules";
  std::filesystem::create_directories(emptyModules);
  // A fresh process that finds no provider modules: DES is refused, everything else works.
  EXPECT_EXIT(
      {
        setenv("OPENSSL_MODULES", emptyModules.c_str(), 1);
        const bool refused = !desAvailable() && !desCbcEncrypt("x", kDesKey, kDesIv) &&
                             !desCbcDecrypt(kDesCipher, kDesKey, kDesIv);
        const bool othersWork = md5Hex("abc") == "900150983cd24fb0d6963f7d28e17f72" &&
                                aes128EcbEncrypt("x", kAesKey).has_value();
        std::exit(refused && othersWork ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// --- RC4 ---

TEST(Rc4, MatchesPublishedKeystreams) {
  // Keystream = RC4 of zero bytes; offsets 0, 16, 240, 256 and 4096 of the stream.
  struct Case { const char* key; const char* at0; const char* at16; const char* at240; const char* at256; const char* at4096; };
  const Case cases[] = {
      {"0102030405", "b2396305f03dc027ccc3524a0a1118a8", "6982944f18fc82d589c403a47a0d0919",
       "28cb1132c96ce286421dcaadb8b69eae", "1cfcf62b03eddb641d77dfcf7f8d8c93", "ff25b58995996707e51fbdf08b34d875"},
      {"0102030405060708", "97ab8a1bf0afb96132f2f67258da15a8", "8263efdb45c4a18684ef87e6b19e5b09",
       "9636ebc9841926f4f7d1f362bddf6e18", "d0a990ff2c05fef5b90373c9ff4b870a", "3fb46e2c8f0f068edce8cdcd7dfc5862"},
      {"0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b97", "5248c4959014126a6e8a84f11d1a9e1c",
       "065902e4b620f6cc36c8589f66432f2b", "d39d566bc6bce3010768151549f3873f", "a36a4c301ae8ac13610ccbc12256cacc"},
      {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", "eaa6bd25880bf93d3f5d1e4ca2611d91",
       "cfa45c9f7e714b54bdfa80027cb14380", "114ae344ded71b35f2e60febad727fd8", "02e1e7056b0f623900496422943e97b6",
       "f3e4c0a2e02d1d01f7f0a74618af2b48"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto stream = rc4(std::string(4112, '\0'), fromHex(c.key));
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->size(), 4112u);
    EXPECT_EQ(toHex(stream->substr(0, 16)), c.at0);
    EXPECT_EQ(toHex(stream->substr(16, 16)), c.at16);
    EXPECT_EQ(toHex(stream->substr(240, 16)), c.at240);
    EXPECT_EQ(toHex(stream->substr(256, 16)), c.at256);
    EXPECT_EQ(toHex(stream->substr(4096, 16)), c.at4096);
  }
}

TEST(Rc4, IsItsOwnInverseAndChecksTheKey) {
  const std::string text = std::string("密码 p@ss\0word", 16);
  auto once = rc4(text, "key");
  ASSERT_TRUE(once);
  EXPECT_NE(*once, text);
  EXPECT_EQ(rc4(*once, "key"), text);
  EXPECT_EQ(rc4("", "key"), std::string());

  EXPECT_FALSE(rc4("x", ""));
  EXPECT_TRUE(rc4("x", std::string(256, 'k')));
  EXPECT_FALSE(rc4("x", std::string(257, 'k')));
}

// --- Base64 ---

TEST(Base64, MatchesTheStandardVectors) {
  struct Case { std::string bytes; const char* text; };
  const Case cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="}, {std::string("\0\0\0", 3), "AAAA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(base64Encode(c.bytes), c.text);
    EXPECT_EQ(base64Decode(c.text), c.bytes);
  }
}

TEST(Base64, LongInputHasNoLineBreaks) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i * 7));
  const std::string text = base64Encode(bytes);
  EXPECT_EQ(text.size(), 4 * ((bytes.size() + 2) / 3));
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(base64Decode(text), bytes);
}

TEST(Base64, StrictDecodingRejectsAnythingOffStandard) {
  const char* rejected[] = {
      "Zg",            // padding missing
      "Zg=",           // short padding
      "Zg===",         // too much padding
      "Z===",          // three pads
      "====",          // padding only
      "Zm9v=",         // stray pad after a full group
      "Zm=v",          // pad inside a group
      "Zm9vYg==Zm9v",  // pad before the end
      "Zm9v\n",        // line break
      " Zm9v",         // space
      "Zm9-",          // URL-safe alphabet
      "Zm9_",
      "Zh==",          // leftover bits not zero
      "Zm9=",
  };
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(base64Decode(text));
  }
  EXPECT_FALSE(base64Decode(std::string("Zm\0v", 4)));
}

// --- Random bytes ---

TEST(RandomBytes, GivesTheCountAskedForAndNeverTheSameTwice) {
  EXPECT_EQ(randomBytes(0), std::string());
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    auto bytes = randomBytes(16);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 16u);
    seen.insert(*bytes);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace

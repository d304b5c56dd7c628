/*
 * Checks the digest, the AES, DES and RC4 helpers and the hex conversions against fixed answers,
 * against the crypto library and by round trips. Most helpers return an optional, so refused input
 * gives no value, which the tests keep apart from a valid empty text. The local key wrappers also
 * depend on a key provider that a test installs, and their first check needs a state in which none
 * is installed. Known answers for DES are skipped where the crypto library does not offer it.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "foundation/DataEncryption.h"
#include "foundation/HandleHelp.h"
#include "foundation/RCEncrypt.h"
#include "foundation/StringMD5.h"
#include "platform/core/DeploySettings.h"
#include "platform/crypto/Crypto.h"
#include "support/AppTest.h"

namespace {

using vorn::HandleHelp;

// Throws on malformed hex, so a mistyped expected value fails the test instead of comparing as
// nothing.
std::string bytesOf(const std::string& hex) { return HandleHelp::parseHexToByteArray(hex).value(); }

bool isUpperHex(const std::string& s) {
  // True for an empty string too, so callers have to check the length or content separately.
  return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

class CipherTest : public vorn::test::AppTest {};

TEST_F(CipherTest, Md5GivesLowerCaseHexOfTheTextUpToItsFirstZeroByte) {
  struct Case {
    // A std::string with an explicit length, because one case holds a zero byte that must reach
    // the function; a plain C string would already end there.
    std::string text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
      {std::string("a\0bc", 4), "0cc175b9c0f1b6a831c399e269772661"},  // md5("a")
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vorn::MD5Encryption(c.text), c.digest);
  }
  EXPECT_NE(vorn::MD5Encryption("Vorn"), vorn::MD5Encryption("vorn"));
}

TEST_F(CipherTest, AesPadsToWholeBlocksAndMatchesKnownAnswers) {
  struct Case {
    std::size_t plain;
    std::size_t cipher;
  };
  // Padding adds between 1 and 16 bytes, never none: 15 bytes become 16, but 16 become 32 with a
  // whole block of padding, and 100 become 112.
  for (const auto& c : {Case{0, 16}, Case{1, 16}, Case{15, 16}, Case{16, 32}, Case{17, 32}, Case{100, 112}}) {
    SCOPED_TRACE(c.plain);
    auto cipher = vorn::AES256EncryptionWithKey(std::string(c.plain, 'x'), "12345678");
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), c.cipher);
    EXPECT_EQ(vorn::AES256DecryptionWithKey(*cipher, "12345678"), std::string(c.plain, 'x'));
  }
  // Answers of an independent AES-128-ECB implementation with PKCS#7 padding.
  EXPECT_EQ(vorn::AES256EncryptionWithKey("hello, vorn", "vornLocalKey1234"), bytesOf("9e9e79696539d1f181776522291fd5b1"));
  // An empty text still makes one block, made up of padding alone.
  EXPECT_EQ(vorn::AES256EncryptionWithKey("", "12345678"), bytesOf("496e851a36dbeac34fa30c5796089b02"));
  EXPECT_EQ(platform::crypto::base64Encode(*vorn::AES256EncryptionWithKey("hello, vorn", "12345678")),
            "0SKHCqPxFj93udscYetJPg==");
}

// Compares the helper with the library's AES-128 call under a key prepared by hand. The 8 letters
// of "abcdefgh" get 8 zero bytes, and "abcdefghijklmnopqrst" loses its last 4 letters, so key
// texts that differ only after the 16th byte give the same cipher text.
TEST_F(CipherTest, AesKeyIsTheFirstSixteenBytesPaddedWithZeros) {
  const std::string plain = "账号数据 account data";
  EXPECT_EQ(vorn::AES256EncryptionWithKey(plain, "abcdefgh"),
            platform::crypto::aes128EcbEncrypt(plain, std::string("abcdefgh") + std::string(8, '\0')));
  EXPECT_EQ(vorn::AES256EncryptionWithKey(plain, "abcdefghijklmnopqrst"),
            platform::crypto::aes128EcbEncrypt(plain, "abcdefghijklmnop"));
  // A key text far past 32 bytes still uses its first 16.
  EXPECT_EQ(vorn::AES256EncryptionWithKey(plain, std::string("abcdefghijklmnop") + std::string(40, 'z')),
            platform::crypto::aes128EcbEncrypt(plain, "abcdefghijklmnop"));
}

TEST_F(CipherTest, AesDecryptionFailsOnBrokenInput) {
  // The 13 bytes of text make one block of 16, so cutting to 15 leaves no whole block.
  const auto cipher = vorn::AES256EncryptionWithKey("secret record", "deviceKey").value();
  EXPECT_FALSE(vorn::AES256DecryptionWithKey(cipher.substr(0, 15), "deviceKey"));  // not whole blocks
  EXPECT_FALSE(vorn::AES256DecryptionWithKey("", "deviceKey"));
  // A wrong key is noticed only through the padding, which can come out valid by chance, about
  // once in 256 keys. These texts are fixed and so is the result, but a change to either key needs
  // a fresh look at it.
  EXPECT_FALSE(vorn::AES256DecryptionWithKey(cipher, "otherKey"));  // bad padding under another key
}

TEST_F(CipherTest, DesIsDeterministicPaddedAndMatchesKnownAnswers) {
  if (!platform::crypto::desAvailable()) GTEST_SKIP() << "DES is not available from the crypto library";
  // DES blocks have 8 bytes: a text of 8 gets a full extra block and makes 16, and an empty text
  // makes 8.
  EXPECT_EQ(vorn::DES256EncryptionWithKey("12345678", "rLs9K0Qz")->size(), 16u);
  EXPECT_EQ(vorn::DES256EncryptionWithKey("", "rLs9K0Qz")->size(), 8u);
  EXPECT_EQ(vorn::DES256EncryptionWithKey("abc", "rLs9K0Qz"), vorn::DES256EncryptionWithKey("abc", "rLs9K0Qz"));
  // Answers of an independent DES-CBC implementation, key = vector = the key text.
  EXPECT_EQ(HandleHelp::encryptionStr("OK", "Vx7kQ2mD"), "FA29770E1AFAD157");
  EXPECT_EQ(HandleHelp::encryptionStr("12345678", "rLs9K0Qz"), "C828B2247AC3AA79AA7B3494D2728B4E");
  // Four characters of 3 bytes each and three letters make 15 bytes, padded to 16, hence 32 hex
  // digits.
  EXPECT_EQ(HandleHelp::encryptionStr("帐号密码abc", "rLs9K0Qz"), "097FBCF52917A74A7CB361AC53A94890");
  // Only the first 8 bytes of a longer key count.
  EXPECT_EQ(HandleHelp::encryptionStr("OK", "Vx7kQ2mD-and-more"), "FA29770E1AFAD157");
}

TEST_F(CipherTest, DesRefusesKeysShorterThanEightBytes) {
  // Unlike the AES helper, which fills up a short key, DES refuses it. The test needs no check for
  // DES support, since the expected answer is nothing either way.
  for (const char* key : {"", "1234567", "rLs9K"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(vorn::DES256EncryptionWithKey("code", key));
    EXPECT_FALSE(HandleHelp::encryptionStr("code", key));
    EXPECT_FALSE(HandleHelp::decryptionStr("FA29770E1AFAD157", key));
  }
}

TEST_F(CipherTest, DesTextWrappersGiveUpperHexAndReadEitherCase) {
  if (!platform::crypto::desAvailable()) GTEST_SKIP() << "DES is not available from the crypto library";
  for (const char* text : {"", "1", "12345678", "游戏帐号 Account-01 的注册资料"}) {
    SCOPED_TRACE(text);
    const auto hex = HandleHelp::encryptionStr(text, "Vx7kQ2mD");
    ASSERT_TRUE(hex);
    EXPECT_TRUE(isUpperHex(*hex));
    // One block of 8 bytes is written as 16 hex digits.
    EXPECT_EQ(hex->size() % 16, 0u);
    // Comparing the optional with the text checks both that there is a value and that it matches,
    // so the empty text is told apart from a failure.
    EXPECT_EQ(HandleHelp::decryptionStr(*hex, "Vx7kQ2mD"), text);
    std::string lower = *hex;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(HandleHelp::decryptionStr(lower, "Vx7kQ2mD"), text);
  }
  // Broken cipher texts give nothing.
  EXPECT_FALSE(HandleHelp::decryptionStr("FA29770E1AFAD15", "Vx7kQ2mD"));    // odd length
  EXPECT_FALSE(HandleHelp::decryptionStr("FA29770E1AFAD1ZZ", "Vx7kQ2mD"));   // not hex
  EXPECT_FALSE(HandleHelp::decryptionStr("FA29770E1AFAD157", "otherKey"));  // bad padding
}

// The short cases come with fixed answers; the longer texts are compared with the library's RC4,
// because no answers are written out for them.
TEST_F(CipherTest, Rc4MatchesPublishedVectorsAndTheLibrary) {
  struct Case {
    const char* key;
    const char* plain;
    const char* base64;
  };
  const Case cases[] = {
      {"Key", "Plaintext", "u/MW6NlArwrT"},  // BBF316E8D940AF0AD3
      {"Wiki", "pedia", "ECG/BCA="},         // 1021BF0420
      {"Secret", "Attack at dawn", "RaKdDP/BGmv8JnMMj/O="},
      {"vornPassKey2026rc4A", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(HandleHelp::RCEncodingWithString(c.plain, c.key), c.base64);
  }
  // Any length, past 256 bytes too, is enciphered whole as one key stream.
  for (std::size_t n : {1u, 2u, 3u, 4u, 10u, 255u, 256u, 257u, 300u, 1000u}) {
    SCOPED_TRACE(n);
    std::string plain;
    for (std::size_t i = 0; i < n; ++i) plain.push_back(static_cast<char>('a' + i % 26));
    const auto out = HandleHelp::RCEncodingWithString(plain, "vornPassKey2026rc4A");
    ASSERT_TRUE(out);
    // RC4 keeps the length, and Base64 turns each started group of 3 bytes into 4 characters: 10
    // bytes give 4 * 4 = 16, and 256 give 4 * 86 = 344.
    EXPECT_EQ(out->size(), 4 * ((n + 2) / 3));
    EXPECT_EQ(out, platform::crypto::base64Encode(*platform::crypto::rc4(plain, "vornPassKey2026rc4A")));
  }
  // RC4's key schedule cycles through the bytes of the key, so an empty key has nothing to offer
  // and is refused.
  EXPECT_FALSE(HandleHelp::RCEncodingWithString("password", ""));
}

TEST_F(CipherTest, Rc4KeyScheduleIsAPermutation) {
  vorn::RCEncrypt rc;
  ASSERT_TRUE(rc.getKey("Key"));
  // The key schedule only swaps entries, so each value from 0 to 255 must still be there once; a
  // lost or doubled value would make the set smaller than 256.
  std::set<int> seen(rc.keyBox.begin(), rc.keyBox.end());
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_FALSE(vorn::RCEncrypt().getKey(""));
}

TEST_F(CipherTest, LocalKeyWrappersRoundTripAndRefuseWithoutAKey) {
  // No provider installed: nothing is enciphered under a blank key.
  EXPECT_FALSE(HandleHelp::encodeBaseStr("token"));
  // A provider that returns an empty key counts the same as no provider, for reading as well as
  // for writing.
  HandleHelp::setLocalKeyProvider([] { return std::string(); });
  EXPECT_FALSE(HandleHelp::encodeBaseStr("token"));
  EXPECT_FALSE(HandleHelp::decodeBaseStr("0SKHCqPxFj93udscYetJPg=="));

  HandleHelp::setLocalKeyProvider([] { return std::string("12345678"); });
  // The same answer as the AES test gets for this text and key, which ties the wrapper to Base64
  // over AES256EncryptionWithKey.
  EXPECT_EQ(HandleHelp::encodeBaseStr("hello, vorn"), "0SKHCqPxFj93udscYetJPg==");
  for (const char* text : {"", "token-abc", "张三的登录令牌"}) {
    SCOPED_TRACE(text);
    const auto stored = HandleHelp::encodeBaseStr(text);
    ASSERT_TRUE(stored);
    EXPECT_EQ(HandleHelp::decodeBaseStr(*stored), text);
  }
  EXPECT_FALSE(HandleHelp::decodeBaseStr("not base64!"));
  // Decodes to the 3 bytes "abc", which pass the Base64 step and fail at the cipher's block size.
  EXPECT_FALSE(HandleHelp::decodeBaseStr("YWJj"));  // Base64, but not whole cipher blocks

  // Made under another device's key.
  const auto stored = HandleHelp::encodeBaseStr("token-abc").value();
  // Replaces the provider after the text was made, so the next call must already use the new key.
  HandleHelp::setLocalKeyProvider([] { return std::string("ABCDEFGH"); });
  EXPECT_FALSE(HandleHelp::decodeBaseStr(stored));
}

TEST_F(CipherTest, DeployedFixedKeysFitTheirCiphers) {
  // Only lengths and round trips are compared, so a failure never prints a key.
  const auto settings = platform::DeploySettings::shared();
  const std::string passwordKey = settings->string("passwordKey");
  // The comparison is on sizes, so a failure prints two numbers.
  EXPECT_EQ(passwordKey.size(), 19u);
  // Accepts printable ASCII without the space. Bytes above 0x7F fail whether char is signed, being
  // negative, or unsigned.
  EXPECT_TRUE(std::all_of(passwordKey.begin(), passwordKey.end(), [](char c) { return c > 0x20 && c < 0x7F; }));
  EXPECT_TRUE(HandleHelp::RCEncodingWithString("password", passwordKey).has_value());

  const std::string accountDataKey = settings->string("accountDataKey");
  EXPECT_EQ(accountDataKey.size(), 8u);
  const std::string unlockKey = settings->string("unlockKeyPrefix") + settings->string("unlockKeyFallback");
  // Neither part has to be 8 long, only the two joined. DES refuses fewer than 8 bytes and ignores
  // those after the 8th, so exactly 8 means that the whole key counts.
  EXPECT_EQ(unlockKey.size(), 8u);
  // Returns instead of skipping, so that the checks already made count as a pass.
  if (!platform::crypto::desAvailable()) return;
  for (const std::string& key : {accountDataKey, unlockKey}) {
    const auto hex = HandleHelp::encryptionStr("游戏帐号 abc123", key);
    ASSERT_TRUE(hex.has_value());
    // Wrapped in EXPECT_TRUE so that a failure prints no deciphered text.
    EXPECT_TRUE(HandleHelp::decryptionStr(*hex, key) == std::optional<std::string>("游戏帐号 abc123"));
  }
}

TEST_F(CipherTest, HexHelpers) {
  // The explicit length takes the bytes as they are, without relying on a terminator.
  EXPECT_EQ(HandleHelp::stringWithHexBytes2(std::string("\x0A\xFF", 2)), "0AFF");
  EXPECT_EQ(HandleHelp::stringWithHexBytes2(""), "");
  EXPECT_EQ(HandleHelp::parseHexToByteArray("0AFF"), std::string("\x0A\xFF", 2));
  EXPECT_EQ(HandleHelp::parseHexToByteArray("0aff"), std::string("\x0A\xFF", 2));
  EXPECT_EQ(HandleHelp::parseHexToByteArray(""), "");
  // parseHexToByteArray is strict: an odd digit, a letter beyond F or a leading space gives no
  // value, while an empty text is a valid empty result.
  EXPECT_FALSE(HandleHelp::parseHexToByteArray("0AF"));
  EXPECT_FALSE(HandleHelp::parseHexToByteArray("0G"));
  EXPECT_FALSE(HandleHelp::parseHexToByteArray(" 0A"));

  struct Case {
    const char* hex;
    const char* text;
  };
  // stringFromHexString is the lenient counterpart and returns a string in every case here, ""
  // when nothing readable comes out. In "48656C006C6F" the fourth byte is zero, so "lo" is
  // dropped, and the three bytes of "E4B8AD" form one character.
  const Case cases[] = {
      {"48656c6c6f", "Hello"}, {"48656C006C6F", "Hel"},  // up to the first zero byte
      {"48656c6c6f2", "Hello"},                          // a last odd digit is ignored
      {"4", ""},               {"", ""},
      {"zz", ""},              {"E4B8AD", "中"},
      {"FF", ""},  // not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(HandleHelp::stringFromHexString(c.hex), c.text);
  }
}

}  // namespace

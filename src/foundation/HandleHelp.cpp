/*
 * Gathers small helpers for encodings, time, device facts, input checks, cache paths and ciphers.
 * The text ciphers work in pairs: encryption is followed by Base64 or hex, and decryption undoes
 * the two steps in reverse and accepts only valid UTF-8. The only state held here is the local key
 * provider, which must be set through setLocalKeyProvider before encodeBaseStr or decodeBaseStr
 * can return anything. Failures come back as an empty optional or as a plain fallback such as "",
 * 0 or false.
 */
#include "foundation/HandleHelp.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "foundation/DataEncryption.h"
#include "foundation/InterfaceList.h"
#include "foundation/RCEncrypt.h"
#include "foundation/StringMD5.h"
#include "platform/core/Bundle.h"
#include "platform/core/Date.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Device.h"
#include "platform/core/Home.h"
#include "platform/core/Keychain.h"
#include "platform/core/Reachability.h"
#include "platform/core/Reset.h"
#include "platform/core/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/core/TimeZone.h"
#include "platform/crypto/Crypto.h"

namespace vorn {

namespace {

constexpr const char* kCurrentTimeFormat = "yyyy/MM/dd HH:mm:ss";
constexpr const char* kHexDigits = "0123456789ABCDEF";

// Shared holder that lets setLocalKeyProvider and localKey meet without a global variable in this
// namespace.
struct LocalKeyHook {
  HandleHelp::LocalKeyProvider provider;
};

// Asks the provider on each use, so a changed key takes effect at the next call. An empty result
// means there is no key, and the callers then refuse to work.
std::string localKey() {
  const auto hook = platform::sharedInstance<LocalKeyHook>();
  return hook->provider ? hook->provider() : std::string();
}

// Returns -1 for anything but a hex digit; the caller must check this before combining two values
// into a byte.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An empty text passes, so callers that need a minimum length must check it themselves.
bool allDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Passes an absent value on and turns bytes that are not valid UTF-8 into an absent one, so
// decoded or decrypted content reaches callers only as proper text.
std::optional<std::string> utf8(std::optional<std::string> bytes) {
  if (!bytes || !platform::text::isValidUtf8(*bytes)) return std::nullopt;
  return bytes;
}

// The address of the first up, non-loopback entry of the interface list.
std::optional<std::string> firstOutwardAddress() {
  for (int i = 0; i < interfaceListCount(); ++i) {
    const InterfaceListEntry* entry = interfaceListEntry(i);
    if (entry && !entry->loopback && !entry->address.empty()) return entry->address;
  }
  return std::nullopt;
}

}  // namespace

// --- Encodings and values

std::string HandleHelp::encodeBase64(std::string_view text) { return platform::crypto::base64Encode(text); }

std::optional<std::string> HandleHelp::decodeBase64(std::string_view base64) {
  return utf8(platform::crypto::base64Decode(base64));
}

std::optional<std::string> HandleHelp::jsonString(const platform::Value& value) {
  if (value.isNil()) return std::nullopt;
  return value.jsonText();
}

// --- Time

std::string HandleHelp::nowTime() {
  // Whole seconds since 1970; the fraction is cut off, not rounded.
  return std::to_string(static_cast<long long>(std::trunc(platform::Date::now().timeIntervalSince1970())));
}

std::string HandleHelp::getCurrentTime() {
  return platform::DateFormatter(kCurrentTimeFormat).stringFromDate(platform::Date::now());
}

// Seconds from `time` to now, positive for a past time. The text must have the form that
// getCurrentTime writes.
int HandleHelp::calculateSubTime(std::string_view time) {
  const platform::DateFormatter formatter(kCurrentTimeFormat);
  const auto then = formatter.dateFromString(time);
  // Now takes the same route through text as the given time, so it loses its fraction of a second
  // and both sides are in whole seconds.
  const auto now = formatter.dateFromString(formatter.stringFromDate(platform::Date::now()));
  // An unreadable time gives 0, which callers cannot tell from a time equal to now.
  if (!then || !now) return 0;
  const double seconds = std::trunc(now->timeIntervalSinceDate(*then));
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  // Clamped before the cast, because converting a double outside int's range is undefined; the
  // limit is about 68 years either way.
  return static_cast<int>(std::clamp(seconds, kMin, kMax));
}

std::string HandleHelp::getSystemTimeZone() { return platform::TimeZone::systemTimeZone().description(); }

// --- The device

std::optional<std::string> HandleHelp::LocalHostAddress() {
  // The list is reset, read, searched and released in that order. The address is copied into the
  // result, so it outlives the release.
  resetInterfaceList();
  readInterfaceList();
  auto address = firstOutwardAddress();
  if (!address) {
    // An interface may come up between two readings (as at launch); one more look.
    readInterfaceList();
    address = firstOutwardAddress();
  }
  releaseInterfaceList();
  return address;
}

std::string HandleHelp::getUUID() {
  std::random_device random;
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 4) {
    // Each draw supplies four bytes, lowest first, so four draws fill all sixteen.
    const unsigned int r = random();
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  // Only the upper half of the byte is replaced: 0xAB becomes 0x4B, so the third group starts with
  // 4.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  // Replaces the top two bits: 0xFF becomes 0xBF, so the fourth group starts with 8, 9, A or B.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // the standard variant
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Hyphens before these bytes give the usual groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHexDigits[bytes[i] >> 4]);
    out.push_back(kHexDigits[bytes[i] & 0x0F]);
  }
  return out;
}

// Base64 keeps a device name with any characters in plain ASCII.
std::string HandleHelp::getDeviceName() { return encodeBase64(platform::Device::current()->name()); }

std::string HandleHelp::getDeviceModel() { return platform::Device::current()->model(); }

std::string HandleHelp::deviceString() { return platform::Device::current()->machine(); }

std::string HandleHelp::getSystemVersion() {
  // The leading number, as the platform reads "9.3.2" as 9.3.
  const std::string version = platform::Device::current()->systemVersion();
  double number = 0;
  // Parsing stops at the second dot; "10" is read as 10 and written "10.0". If no number leads the
  // text, the value stays 0 and "0.0" comes out.
  std::from_chars(version.data(), version.data() + version.size(), number);
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 1);
  if (ec != std::errc()) return "0.0";
  return std::string(buffer, end);
}

std::string HandleHelp::getSysMetrics() {
  const auto device = platform::Device::current();
  // Points times scale gives pixels: 375 by 667 at scale 2 becomes "750 * 1334".
  const int width = static_cast<int>(device->screenWidth() * device->screenScale());
  const int height = static_cast<int>(device->screenHeight() * device->screenScale());
  return std::to_string(width) + " * " + std::to_string(height);
}

std::string HandleHelp::getAppVer() { return platform::Bundle::main()->shortVersionString(); }

// Only mobile data and Wi-Fi count as connected; an unknown status is treated as no connection.
bool HandleHelp::connectedToNetwork() {
  const int status = platform::Reachability::systemStatus();
  return status == platform::Reachability::kReachableViaWWAN || status == platform::Reachability::kReachableViaWiFi;
}

std::string HandleHelp::netReachabilityStatus() {
  switch (platform::Reachability::shared()->networkReachabilityStatus()) {
    case platform::Reachability::kUnknown: return "未知";
    case platform::Reachability::kNotReachable: return "无连接";
    // Every mobile data link is shown as "3G", whatever its actual generation.
    case platform::Reachability::kReachableViaWWAN: return "3G";
    case platform::Reachability::kReachableViaWiFi: return "wifi";
    default: return "";
  }
}

// --- Keychain

bool HandleHelp::saveKeyChainWithIdentifier(const std::string& identifier, const std::string& value) {
  return platform::Keychain::save(identifier, value);
}

std::string HandleHelp::getKeyChainWithIdentifier(const std::string& identifier) {
  return platform::Keychain::get(identifier);
}

// --- Input checks

bool HandleHelp::isValidateMobile(std::string_view text) {
  // The length is checked first, so the digits indexed below exist.
  if (text.size() != 11 || !allDigits(text)) return false;
  if (text[0] != '1') return false;
  // The second digit must be 3, 4, 5, 7 or 8, and the prefix 154 is then excluded: 138 passes, 128
  // and 154 do not.
  if (std::string_view("34578").find(text[1]) == std::string_view::npos) return false;
  return !(text[1] == '5' && text[2] == '4');
}

// Accepts incomplete and empty codes too, so a pass does not mean that all six digits are there.
bool HandleHelp::checkInputSmsCode(std::string_view text) { return text.size() <= 6 && allDigits(text); }

bool HandleHelp::isValidateHanzi(std::string_view text) {
  if (!platform::text::isValidUtf8(text)) return false;
  const std::u16string u = platform::text::toUtf16(text);
  // Exactly one UTF-16 unit in the basic Chinese character range; characters that need a surrogate
  // pair count as two units and are refused.
  return u.size() == 1 && u[0] >= 0x4E00 && u[0] <= 0x9FA5;
}

// --- Text metrics

double HandleHelp::textHeightFromString(std::string_view text, double width, double fontSize) {
  return ui::TextMetrics::boundingSize(text, ui::Font::systemFontOfSize(fontSize), {width, 0}).height;
}

double HandleHelp::textWidthFromString(std::string_view text, double height, double fontSize) {
  return ui::TextMetrics::boundingSize(text, ui::Font::systemFontOfSize(fontSize), {0, 0}).width;
}

// --- Files and folders

std::filesystem::path HandleHelp::getDocumentPath() { return platform::Home::documents(); }

std::filesystem::path HandleHelp::getSearchDataAssn(const std::string& fileName) {
  return platform::Home::documents() / fileName;
}

std::optional<std::string> HandleHelp::fileContentWithResourceName(const std::string& name, const std::string& type) {
  return utf8(platform::Bundle::main()->contentsOfResource(name, type));
}

// Creates the folder as a side effect of asking for the path, also when called from
// isOutTimeFromIdentifier. The file is named by MD5Encryption's result, so one identifier leads to
// the same path each time.
std::filesystem::path HandleHelp::getFullCachePathFromIdentifier(const std::string& identifier) {
  const std::filesystem::path folder = platform::Home::caches() / "MyCache";
  platform::createPrivateFolders(folder);
  return folder / MD5Encryption(identifier);
}

bool HandleHelp::isOutTimeFromIdentifier(const std::string& identifier, double time) {
  struct stat info {};
  // A file that is missing or cannot be examined counts as not out of time, so callers must check
  // separately that it exists.
  if (::stat(getFullCachePathFromIdentifier(identifier).c_str(), &info) != 0) return false;
  const double modified = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
  // The absolute distance also covers a file dated ahead of the clock. With a time of 3600, a file
  // changed two hours ago is out of time; one exactly 3600 seconds old is not.
  return std::fabs(platform::Date::now().timeIntervalSince1970() - modified) > time;
}

// --- Ciphers and hex

std::optional<std::string> HandleHelp::RCEncodingWithString(std::string_view text, std::string_view key) {
  return RCEncrypt().encrypt(text, key);
}

// Encrypts first and then applies Base64, as cipher bytes are not text. Without a key nothing is
// returned, never the plain text.
std::optional<std::string> HandleHelp::encodeBaseStr(std::string_view text) {
  const std::string key = localKey();
  if (key.empty()) return std::nullopt;
  auto cipher = AES256EncryptionWithKey(text, key);
  if (!cipher) return std::nullopt;
  return platform::crypto::base64Encode(*cipher);
}

std::optional<std::string> HandleHelp::decodeBaseStr(std::string_view base64) {
  const std::string key = localKey();
  if (key.empty()) return std::nullopt;
  auto cipher = platform::crypto::base64Decode(base64);
  if (!cipher) return std::nullopt;
  // The last step also fails when the decrypted bytes are not valid UTF-8, as can happen with a
  // different key.
  return utf8(AES256DecryptionWithKey(*cipher, key));
}

// The same scheme as encodeBaseStr, but with the caller's key and hex as the text form;
// decryptionStr needs the same key.
std::optional<std::string> HandleHelp::encryptionStr(std::string_view text, std::string_view DESkey) {
  auto cipher = DES256EncryptionWithKey(text, DESkey);
  if (!cipher) return std::nullopt;
  return stringWithHexBytes2(*cipher);
}

std::optional<std::string> HandleHelp::decryptionStr(std::string_view hex, std::string_view DESkey) {
  auto cipher = parseHexToByteArray(hex);
  if (!cipher) return std::nullopt;
  return utf8(DES256DecryptionWithKey(*cipher, DESkey));
}

std::string HandleHelp::stringWithHexBytes2(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // A plain char may be signed, and a byte such as 0xE4 would then give a negative index into
    // the digits.
    const auto b = static_cast<unsigned char>(c);
    out.push_back(kHexDigits[b >> 4]);
    out.push_back(kHexDigits[b & 0x0F]);
  }
  return out;
}

std::optional<std::string> HandleHelp::parseHexToByteArray(std::string_view hex) {
  // Two digits make a byte, so an odd length is refused; an empty text gives an empty result, not
  // a failure.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexValue(hex[i]);
    const int low = hexValue(hex[i + 1]);
    // One bad digit rejects the whole text; no partial result is returned.
    if (high < 0 || low < 0) return std::nullopt;
    // "4A" becomes 4 * 16 + 10 = 74, the letter J.
    out.push_back(static_cast<char>((high << 4) | low));
  }
  return out;
}

// More lenient than parseHexToByteArray about length: an odd last digit is dropped, so "486" reads
// as "48" and gives "H".
std::string HandleHelp::stringFromHexString(std::string_view hex) {
  if (hex.size() < 2) return "";
  auto bytes = parseHexToByteArray(hex.substr(0, hex.size() - hex.size() % 2));
  if (!bytes) return "";
  // Cuts at the first zero byte: "48690021" gives "Hi". Without one, find() returns the largest
  // size value and the minimum keeps the full length.
  bytes->resize(std::min(bytes->size(), bytes->find('\0')));
  if (!platform::text::isValidUtf8(*bytes)) return "";
  return *bytes;
}

// Replaces any earlier provider; an empty one brings back the state without a key.
void HandleHelp::setLocalKeyProvider(LocalKeyProvider provider) {
  platform::sharedInstance<LocalKeyHook>()->provider = std::move(provider);
}

}  // namespace vorn

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace vorn {

// The app's general helper, called from every subsystem: text encodings, ciphers and hex,
// time stamps, the device and its address, the device identifier in the keychain, input
// checks, text metrics and file paths. Class methods only; main thread only. Texts are UTF-8;
// byte strings are std::string holding raw bytes.
class HandleHelp {
 public:
  // --- Encodings and values
  // Base64 (standard alphabet, "=" padding, no line breaks) of the text's bytes.
  static std::string encodeBase64(std::string_view text);
  // The decoded bytes as UTF-8 text; nothing when the input is not Base64 or the bytes are not
  // UTF-8.
  static std::optional<std::string> decodeBase64(std::string_view base64);
  // The value's JSON text (keys sorted); nothing for nil.
  static std::optional<std::string> jsonString(const platform::Value& value);

  // --- Time (the platform clock, the device's time zone and locale)
  // Whole seconds since 1970, truncated, in decimal digits.
  static std::string nowTime();
  // Now as "yyyy/MM/dd HH:mm:ss".
  static std::string getCurrentTime();
  // Whole seconds from a time in "yyyy/MM/dd HH:mm:ss" to now (both read at that precision),
  // clamped to 32 bits; 0 when the text is not such a time.
  static int calculateSubTime(std::string_view time);
  // The system time zone's description ("Asia/Shanghai (GMT+8) offset 28800").
  static std::string getSystemTimeZone();

  // --- The device
  // The address of the first up, non-loopback IPv4 interface as dotted text; none when there
  // is no such interface (callers then store nothing rather than a placeholder).
  static std::optional<std::string> LocalHostAddress();
  // A new random UUID: 36 characters, upper-case hex digits in groups of 8-4-4-4-12.
  static std::string getUUID();
  // The device's user-given name, Base64.
  static std::string getDeviceName();
  static std::string getDeviceModel();
  // The hardware machine identifier.
  static std::string deviceString();
  // The system version's number with one decimal: 9.3.2 gives "9.3".
  static std::string getSystemVersion();
  // The screen in pixels: "<width x scale> * <height x scale>", each truncated.
  static std::string getSysMetrics();
  // The main bundle's CFBundleShortVersionString.
  static std::string getAppVer();
  // True when the network can be reached now.
  static bool connectedToNetwork();
  // The shared reachability monitor's status as text: -1 "未知", 0 "无连接", 1 "3G", 2 "wifi".
  static std::string netReachabilityStatus();

  // --- Keychain (generic-password items by identifier)
  // Replaces the item's value; false when the keychain could not be written.
  static bool saveKeyChainWithIdentifier(const std::string& identifier, const std::string& value);
  // The item's value; "" when there is none.
  static std::string getKeyChainWithIdentifier(const std::string& identifier);

  // --- Input checks (the whole text must match)
  // A mainland mobile number: 11 ASCII digits, 1 then 3, 4, 5, 7 or 8; after 15 the third digit
  // is not 4.
  static bool isValidateMobile(std::string_view text);
  // Empty or up to six ASCII digits (a filter while typing, not a completeness check).
  static bool checkInputSmsCode(std::string_view text);
  // Exactly one character in U+4E00 to U+9FA5.
  static bool isValidateHanzi(std::string_view text);

  // --- Text metrics, in the system font of that size (platform::TextMetrics), unrounded
  // The height of the text laid out within that width.
  static double textHeightFromString(std::string_view text, double width, double fontSize);
  // The width of the text laid out without a width limit (the widest line).
  static double textWidthFromString(std::string_view text, double height, double fontSize);

  // --- Files and folders
  static std::filesystem::path getDocumentPath();
  // That file name in the Documents folder.
  static std::filesystem::path getSearchDataAssn(const std::string& fileName);
  // The main bundle's resource "<name>.<type>" as UTF-8 text; nothing when it is missing or
  // not UTF-8.
  static std::optional<std::string> fileContentWithResourceName(const std::string& name, const std::string& type);
  // Library/Caches/MyCache/<MD5 of the identifier>; the folder is made when missing.
  static std::filesystem::path getFullCachePathFromIdentifier(const std::string& identifier);
  // True when that cache file was modified more than `time` seconds from now (either side);
  // false otherwise, also when there is no such file.
  static bool isOutTimeFromIdentifier(const std::string& identifier, double time);

  // --- Ciphers and hex (the fixed steps the server and the stored data depend on)
  // UTF-8 bytes, RC4 under the key, Base64. Nothing for an empty key.
  static std::optional<std::string> RCEncodingWithString(std::string_view text, std::string_view key);
  // UTF-8 bytes, AES-128 ECB under the local key, Base64. Nothing when no local key is
  // available (no provider, or an empty key): the text is never stored under a blank key.
  static std::optional<std::string> encodeBaseStr(std::string_view text);
  // The inverse; nothing when a step fails (not Base64, another key, not UTF-8).
  static std::optional<std::string> decodeBaseStr(std::string_view base64);
  // UTF-8 bytes, DES-CBC under the key (key and vector its first 8 bytes), upper-case hex.
  // Nothing when the cipher fails (a key shorter than 8 bytes).
  static std::optional<std::string> encryptionStr(std::string_view text, std::string_view DESkey);
  // The inverse, hex in either case; nothing when a step fails.
  static std::optional<std::string> decryptionStr(std::string_view hex, std::string_view DESkey);
  // Two upper-case hex digits per byte, high half first.
  static std::string stringWithHexBytes2(std::string_view bytes);
  // One byte per pair of hex digits (either case); nothing for an odd length or a character
  // that is not a hex digit.
  static std::optional<std::string> parseHexToByteArray(std::string_view hex);
  // The bytes of the hex pairs read as UTF-8 text up to the first zero byte; "" for a text of
  // fewer than two characters, a non-hex pair or bytes that are not UTF-8. A last odd
  // character is ignored.
  static std::string stringFromHexString(std::string_view hex);

  // The local key of encodeBaseStr/decodeBaseStr comes from the local database, which installs
  // this provider when it starts (foundation does not depend on storage). Dropped by resetAll().
  using LocalKeyProvider = std::function<std::string()>;
  static void setLocalKeyProvider(LocalKeyProvider provider);
};

}  // namespace vorn

/*
 * Checks a collection of device, network, text and file helpers against a simulated platform. Each
 * test first puts the platform into a known state, such as an interface list, a device name, a
 * clock time or a file's age, and then compares what the helper reads back. The interface list is
 * shared global state with a read, use, release cycle, which several tests follow closely. File
 * tests work on real files beneath the platform's home folders.
 */
#include <sys/time.h>

#include <fstream>
#include <regex>
#include <set>

#include "foundation/HandleHelp.h"
#include "foundation/InterfaceList.h"
#include "foundation/SandBoxHelp.h"
#include "foundation/StringValid.h"
#include "foundation/ZCAchieveIP.h"
#include "platform/core/Device.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/NetworkInterfaces.h"
#include "platform/core/Reachability.h"
#include "support/AppTest.h"

namespace {

using platform::InterfaceAddress;
using vorn::HandleHelp;

// The 4 is the address family, which the IPv6 entries below set to 6. By default the interface is
// up and not a loopback, so cases only spell out what differs.
InterfaceAddress v4(const char* name, const char* address, bool up = true, bool loopback = false) {
  return InterfaceAddress{name, 4, address, up, loopback};
}
InterfaceAddress lo() { return v4("lo", "127.0.0.1", true, true); }

class HandleHelpTest : public vorn::test::AppTest {};

TEST_F(HandleHelpTest, Base64AndJsonText) {
  EXPECT_EQ(HandleHelp::encodeBase64(""), "");
  EXPECT_EQ(HandleHelp::encodeBase64("iPhone"), "aVBob25l");
  EXPECT_EQ(HandleHelp::encodeBase64("张三的手机"), "5byg5LiJ55qE5omL5py6");
  EXPECT_EQ(HandleHelp::decodeBase64("5byg5LiJ55qE5omL5py6"), "张三的手机");
  // Decoding has two ways to fail, and both give an empty optional: characters outside the
  // alphabet, and well-formed input whose bytes are not valid text.
  EXPECT_FALSE(HandleHelp::decodeBase64("5byg5LiJ!"));  // not Base64
  EXPECT_FALSE(HandleHelp::decodeBase64("//4="));       // bytes FF FE are not UTF-8

  // Keys come out sorted, whatever order they were given in, so equal objects give equal text. A
  // null value gives no text at all rather than "null".
  EXPECT_EQ(HandleHelp::jsonString(platform::Value(platform::Json{{"b", 1}, {"a", "x"}})), R"({"a":"x","b":1})");
  EXPECT_EQ(HandleHelp::jsonString(platform::Value(platform::Json::array({1, "2"}))), R"([1,"2"])");
  EXPECT_FALSE(HandleHelp::jsonString(platform::Value()));
}

TEST_F(HandleHelpTest, TimeStampsFollowTheClockInTheDevicesZone) {
  // The manual clock starts at 2026-01-15 10:00:00 UTC, 18:00 in Shanghai.
  clock().advance(0.9);
  // The extra 0.9 s must vanish: the stamp is cut to whole seconds, not rounded up to 1768471201.
  EXPECT_EQ(HandleHelp::nowTime(), "1768471200");
  EXPECT_EQ(HandleHelp::getCurrentTime(), "2026/01/15 18:00:00");
  EXPECT_EQ(HandleHelp::calculateSubTime("2026/01/15 17:59:00"), 60);
  // The real difference is -29.1 s, which would become -29 if cut towards zero. Expecting -30
  // means the clock's fraction of a second does not count.
  EXPECT_EQ(HandleHelp::calculateSubTime("2026/01/15 18:00:30"), -30);
  EXPECT_EQ(HandleHelp::calculateSubTime("2026-01-15 17:59:00"), 0);  // another format reads as nothing
  EXPECT_EQ(HandleHelp::calculateSubTime(""), 0);
  // 126 years are close to four billion seconds, more than an int can hold, so the result stops at
  // the maximum instead of overflowing.
  EXPECT_EQ(HandleHelp::calculateSubTime("1900/01/01 00:00:00"), std::numeric_limits<int>::max());
  EXPECT_NE(HandleHelp::getSystemTimeZone().find("Asia/Shanghai"), std::string::npos);
}

TEST_F(HandleHelpTest, LocalHostAddressIsTheFirstUpOutwardIpv4Interface) {
  struct Case {
    const char* name;
    std::vector<InterfaceAddress> list;
    std::optional<std::string> address;
  };
  // List order decides among usable entries, while loopback, down and IPv6 entries are passed
  // over. In the last case the alias eth0:1 is up, yet it does not stand in for eth0, which is
  // down.
  const Case cases[] = {
      {"loopback only", {lo()}, std::nullopt},
      {"nothing at all", {}, std::nullopt},
      {"loopback and Wi-Fi", {lo(), v4("en0", "192.168.1.23")}, "192.168.1.23"},
      {"loopback listed last", {v4("eth0", "10.0.0.5"), lo()}, "10.0.0.5"},
      {"first interface down", {lo(), v4("eth0", "10.0.0.5", false), v4("wlan0", "192.168.1.7")}, "192.168.1.7"},
      {"IPv6 only", {lo(), InterfaceAddress{"eth0", 6, "fe80::1", true, false}}, std::nullopt},
      {"an alias of a down interface", {lo(), v4("eth0", "10.0.0.5", false), v4("eth0:1", "10.0.0.6")}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::NetworkInterfaces::setListForTesting(c.list);
    EXPECT_EQ(HandleHelp::LocalHostAddress(), c.address);
    // The second call shows that a lookup leaves nothing behind that changes the next one. The
    // zero count confirms that the helper released the shared list itself, even when it found no
    // address.
    EXPECT_EQ(HandleHelp::LocalHostAddress(), c.address);  // the same again
    EXPECT_EQ(vorn::interfaceListCount(), 0);              // released after use
  }
}

TEST_F(HandleHelpTest, InterfaceListKeepsAtMostThirtyTwoUpInterfaces) {
  std::vector<InterfaceAddress> list{lo()};
  std::vector<std::string> names;
  // All names are built before the next loop takes their c_str(), so no later push_back can move
  // the strings behind those pointers.
  for (int i = 0; i < 40; ++i) names.push_back("eth" + std::to_string(i));
  for (int i = 0; i < 40; ++i) {
    list.push_back(v4(names[static_cast<std::size_t>(i)].c_str(), "10.0.0.1"));
    list.back().address = "10.0.0." + std::to_string(i + 1);
  }
  platform::NetworkInterfaces::setListForTesting(list);
  vorn::readInterfaceList();
  // 41 interfaces are offered and 32 are kept, in list order. Loopback takes index 0 and the first
  // 31 others follow, so index 31 holds 10.0.0.31. An index outside the list gives a null pointer,
  // which callers have to check.
  EXPECT_EQ(vorn::interfaceListCount(), vorn::kInterfaceListCapacity);
  EXPECT_EQ(vorn::interfaceListEntry(0)->address, "127.0.0.1");
  EXPECT_EQ(vorn::interfaceListEntry(31)->address, "10.0.0.31");
  EXPECT_EQ(vorn::interfaceListEntry(32), nullptr);
  EXPECT_EQ(vorn::interfaceListEntry(-1), nullptr);
  // readInterfaceList() fills shared storage, so a direct caller must release it; the count then
  // returns to 0.
  vorn::releaseInterfaceList();
  EXPECT_EQ(vorn::interfaceListCount(), 0);
}

TEST_F(HandleHelpTest, WiFiAddressIsThatOfEn0) {
  // en0 appears first with an IPv6 address, so matching the name alone would return the wrong
  // entry. Without en0 the result is empty; the pdp_ip0 address is not used as a fallback.
  platform::NetworkInterfaces::setListForTesting(
      std::vector<InterfaceAddress>{lo(), v4("pdp_ip0", "10.1.1.1"), InterfaceAddress{"en0", 6, "fe80::1", true, false},
                                    v4("en0", "192.168.1.23")});
  EXPECT_EQ(vorn::ZCAchieveIP::getWiFiIPAddress(), "192.168.1.23");
  platform::NetworkInterfaces::setListForTesting(std::vector<InterfaceAddress>{lo(), v4("pdp_ip0", "10.1.1.1")});
  EXPECT_FALSE(vorn::ZCAchieveIP::getWiFiIPAddress());
}

TEST_F(HandleHelpTest, UuidsAreNewUpperCaseAndWellFormed) {
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string uuid = HandleHelp::getUUID();
    EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
    seen.insert(uuid);
  }
  // The set drops duplicates, so a size of 50 proves that no value came twice.
  EXPECT_EQ(seen.size(), 50u);
}

TEST_F(HandleHelpTest, DeviceReadings) {
  auto device = platform::Device::current();
  device->setName("张三的 iPhone");
  device->setMachine("iPhone7,2");
  EXPECT_EQ(HandleHelp::getDeviceName(), HandleHelp::encodeBase64("张三的 iPhone"));
  EXPECT_EQ(HandleHelp::deviceString(), "iPhone7,2");
  EXPECT_EQ(HandleHelp::getDeviceModel(), "iPhone");
  EXPECT_EQ(HandleHelp::getSysMetrics(), "750 * 1334");
  // The pixel size follows the screen width in points: 414 at three pixels a point gives 1242.
  device->setScreenWidth(414);
  EXPECT_EQ(HandleHelp::getSysMetrics(), "1242 * 2208");

  struct Case {
    const char* version;
    const char* shown;
  };
  // Only the major and minor numbers are kept. A missing part reads as 0, and anything after the
  // minor number, a build suffix included, is dropped.
  for (const auto& c : {Case{"9.3.2", "9.3"}, Case{"10", "10.0"}, Case{"8.4", "8.4"}, Case{"6.1.0-18-amd64", "6.1"},
                        Case{"", "0.0"}}) {
    SCOPED_TRACE(c.version);
    device->setSystemVersion(c.version);
    EXPECT_EQ(HandleHelp::getSystemVersion(), c.shown);
  }
  EXPECT_EQ(HandleHelp::getAppVer(), "3.2.0");
}

TEST_F(HandleHelpTest, NetworkState) {
  platform::NetworkInterfaces::setListForTesting(std::vector<InterfaceAddress>{v4("lo", "127.0.0.1", false, true)});
  EXPECT_FALSE(HandleHelp::connectedToNetwork());
  platform::NetworkInterfaces::setListForTesting(std::vector<InterfaceAddress>{lo(), v4("wlan0", "192.168.1.7")});
  EXPECT_TRUE(HandleHelp::connectedToNetwork());

  auto monitor = platform::Reachability::shared();
  // Until monitoring starts the state is unknown. Status 0 is set beforehand and shows up once
  // monitoring runs; later changes are visible without another start.
  EXPECT_EQ(HandleHelp::netReachabilityStatus(), "未知");
  monitor->setStatusForTesting(0);
  monitor->startMonitoring();
  EXPECT_EQ(HandleHelp::netReachabilityStatus(), "无连接");
  monitor->setStatusForTesting(1);
  EXPECT_EQ(HandleHelp::netReachabilityStatus(), "3G");
  monitor->setStatusForTesting(2);
  EXPECT_EQ(HandleHelp::netReachabilityStatus(), "wifi");
}

TEST_F(HandleHelpTest, KeychainItems) {
  // A missing item reads as an empty string, so it cannot be told from a stored empty one. Saving
  // under an existing identifier replaces the value.
  EXPECT_EQ(HandleHelp::getKeyChainWithIdentifier("Device_UUID"), "");
  EXPECT_TRUE(HandleHelp::saveKeyChainWithIdentifier("Device_UUID", "0F1E2D3C-AAAA-4BBB-8CCC-123456789ABC"));
  EXPECT_EQ(HandleHelp::getKeyChainWithIdentifier("Device_UUID"), "0F1E2D3C-AAAA-4BBB-8CCC-123456789ABC");
  EXPECT_TRUE(HandleHelp::saveKeyChainWithIdentifier("Device_UUID", "second"));
  EXPECT_EQ(HandleHelp::getKeyChainWithIdentifier("Device_UUID"), "second");
  EXPECT_EQ(HandleHelp::getKeyChainWithIdentifier("Other"), "");
}

TEST_F(HandleHelpTest, MobileNumbers) {
  struct Case {
    const char* text;
    bool valid;
  };
  // A valid number is exactly eleven ASCII digits with an accepted prefix: 150 and 159 pass but
  // 154 does not, and the 12, 16 and 19 samples fail. Nothing is stripped first, so spaces, commas
  // and a +86 country code make the text invalid.
  const Case cases[] = {
      {"13812345678", true},   {"15912345678", true},   {"17012345678", true},  {"14512345678", true},
      {"18800001111", true},   {"15012345678", true},   {"15412345678", false}, {"16012345678", false},
      {"12012345678", false},  {"19912345678", false},  {"23812345678", false}, {"1381234567", false},
      {"138123456789", false}, {"138 1234 5678", false}, {"+8613812345678", false}, {"138,12345678", false},
      {"1381234567a", false},  {"", false},
      {"１３８１２３４５６７８", false},  // fullwidth digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HandleHelp::isValidateMobile(c.text), c.valid);
  }
}

TEST_F(HandleHelpTest, SmsCodesAndChineseText) {
  // The check sets an upper limit of six digits, not an exact length. Empty and partial codes
  // pass, so true does not mean that the code is complete.
  for (const char* ok : {"", "1", "123456"}) EXPECT_TRUE(HandleHelp::checkInputSmsCode(ok)) << ok;
  for (const char* bad : {"1234567", "12a4", " 123", "12 34"}) EXPECT_FALSE(HandleHelp::checkInputSmsCode(bad)) << bad;

  struct Case {
    const char* text;
    bool hanzi;
    bool chinese;
  };
  // isValidateHanzi wants exactly one Chinese character, while isChinese accepts one or more; both
  // refuse empty text and any mixture. "一" and "龥" are the two ends of the usual range (U+4E00 to
  // U+9FA5), and the full stop "。" lies outside it.
  const Case cases[] = {
      {"中", true, true},     {"中文", false, true},  {"一龥", false, true},  {"", false, false},
      {"中a", false, false},  {"中1", false, false},  {"中 文", false, false}, {"a", false, false},
      {"。", false, false},   {"\xE4\xB8", false, false},  // a cut character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HandleHelp::isValidateHanzi(c.text), c.hanzi);
    EXPECT_EQ(vorn::isChinese(c.text), c.chinese);
  }

  // Spaces go wherever they stand, but the tab stays.
  EXPECT_EQ(vorn::removeEmpetyCharacter(" 138 0013\t8000 "), "1380013\t8000");
  EXPECT_EQ(vorn::removeEmpetyCharacter("张 三"), "张三");
}

TEST_F(HandleHelpTest, TextMetricsUseTheFixedFontModel) {
  // 14-point system font: a CJK character is 14 wide, ASCII 7, a line 16.8 high.
  EXPECT_DOUBLE_EQ(HandleHelp::textWidthFromString("abc", 20, 14), 21);
  EXPECT_DOUBLE_EQ(HandleHelp::textWidthFromString("中文abc", 20, 14), 49);
  // The widest line counts, not the sum: the second line has five characters, 5 × 14 = 70.
  EXPECT_DOUBLE_EQ(HandleHelp::textWidthFromString("短\n长一些的行", 20, 14), 70);
  EXPECT_DOUBLE_EQ(HandleHelp::textHeightFromString("", 100, 14), 0);
  // Four characters fill 56 exactly and still fit on one line. The fifth wraps, giving 2 × 16.8 =
  // 33.6, the same height as an explicit line break.
  EXPECT_DOUBLE_EQ(HandleHelp::textHeightFromString("中文中文", 56, 14), 16.8);
  EXPECT_DOUBLE_EQ(HandleHelp::textHeightFromString("中文中文中", 56, 14), 33.6);
  EXPECT_DOUBLE_EQ(HandleHelp::textHeightFromString("a\nb", 100, 14), 33.6);
}

TEST_F(HandleHelpTest, CachePathsAreDigestNamedFilesInOneFolder) {
  const auto a = HandleHelp::getFullCachePathFromIdentifier("zamet.mobileservice.index.get");
  const auto b = HandleHelp::getFullCachePathFromIdentifier("zamet.trade.order.create");
  EXPECT_EQ(a.parent_path(), b.parent_path());
  EXPECT_EQ(a.parent_path(), platform::Home::caches() / "MyCache");
  // The folder must exist once a path has been handed out, since the age test below writes its
  // file without creating any folder.
  EXPECT_TRUE(std::filesystem::is_directory(a.parent_path()));
  EXPECT_NE(a.filename(), b.filename());
  EXPECT_TRUE(std::regex_match(a.filename().string(), std::regex("[0-9a-f]{32}")));
}

TEST_F(HandleHelpTest, CacheFileAgeAgainstTheClock) {
  const std::string id = "zamet.mobileservice.index.get";
  // A missing file counts as not outdated, so callers have to check for its existence separately.
  EXPECT_FALSE(HandleHelp::isOutTimeFromIdentifier(id, 1800));  // no file yet
  const auto path = HandleHelp::getFullCachePathFromIdentifier(id);
  std::ofstream(path) << "{}";
  // Sets the file's times relative to the test clock, because a freshly written file carries the
  // machine's real time. The ASSERT inside leaves only this lambda, not the whole test.
  const auto touch = [&](double secondsFromNow) {
    const double t = platform::Date::now().timeIntervalSince1970() + secondsFromNow;
    timeval times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(t);
    times[0].tv_usec = times[1].tv_usec = 0;
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
  };
  struct Case {
    double written;
    bool outdated;
  };
  // With a limit of 1800 s, a file aged 1799 s is current and one aged 1801 s is not. A file dated
  // 2400 s ahead of the clock is outdated as well, so a clock set back does not keep it alive.
  for (const auto& c : {Case{-600, false}, Case{-2400, true}, Case{-1799, false}, Case{-1801, true}, Case{2400, true}}) {
    SCOPED_TRACE(c.written);
    touch(c.written);
    EXPECT_EQ(HandleHelp::isOutTimeFromIdentifier(id, 1800), c.outdated);
  }
}

TEST_F(HandleHelpTest, DocumentsAndBundleFiles) {
  EXPECT_EQ(HandleHelp::getDocumentPath(), platform::Home::documents());
  EXPECT_EQ(HandleHelp::getSearchDataAssn("history.plist"), platform::Home::documents() / "history.plist");
  const auto strings = HandleHelp::fileContentWithResourceName("LocalStrings", "strings");
  ASSERT_TRUE(strings);
  EXPECT_NE(strings->find("NSDateCategory.text14"), std::string::npos);
  EXPECT_FALSE(HandleHelp::fileContentWithResourceName("NoSuchResource", "json"));
}

TEST_F(HandleHelpTest, SandBoxFolders) {
  EXPECT_EQ(vorn::SandBoxHelp::homePath(), home());
  EXPECT_EQ(vorn::SandBoxHelp::docPath(), platform::Home::documents());
  EXPECT_EQ(vorn::SandBoxHelp::libPrefPath(), platform::Home::library() / "Preference");
  EXPECT_EQ(vorn::SandBoxHelp::libCachePath(), platform::Home::library() / "Caches");
  EXPECT_EQ(vorn::SandBoxHelp::tmpPath(), home() / "tmp");
  EXPECT_EQ(vorn::SandBoxHelp::appPath(), home() / "Applications");

  const auto fresh = home() / "Documents" / "a" / "b";
  // True means that the folder was created by this call, missing parents included. False means
  // that something already stood at the path, be it a folder or a plain file, so it must not be
  // read as "does not exist".
  EXPECT_TRUE(vorn::SandBoxHelp::hasLive(fresh));
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
  EXPECT_FALSE(vorn::SandBoxHelp::hasLive(fresh));  // already there
  const auto file = home() / "Documents" / "file.txt";
  std::ofstream(file) << "x";
  EXPECT_FALSE(vorn::SandBoxHelp::hasLive(file));
}

}  // namespace

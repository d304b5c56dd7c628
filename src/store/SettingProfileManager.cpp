/*
 * Keeps a user's settings list, gesture password and news channel lists in property lists, the
 * keychain and user defaults. Reading a settings list merges two places: the file gives the
 * dictionary and the keychain gives the password hash, which is filled into it. Writing splits
 * them again, with the keychain changed first and the file written with an empty password. The
 * setters therefore read the merged list, change one key and write the whole list back. The
 * channel functions work straight on two files in Documents, one for the known channels and one
 * for the chosen ones, and compare against the old content before replacing it.
 */
#include "store/SettingProfileManager.h"

#include <cerrno>
#include <set>
#include <string_view>

#include "foundation/StringMD5.h"
#include "foundation/records/RecordLists.h"
#include "news/records/NewsItem.h"
#include "platform/core/Bundle.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/DiskFault.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Keychain.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "platform/crypto/Crypto.h"
#include "store/StorageFullNotice.h"

namespace vorn {

namespace {

using platform::Json;
using platform::PropertyList;
using platform::Value;

// Writes a settings list. One the disk does not take (the system answers that it is full, or
// failing) tells the user so; a list that cannot be written for what it holds does not.
bool keepList(const Value& list, const std::filesystem::path& path, bool atomically) {
  // Cleared first, because a write that fails for its content need not set errno, and a code left
  // by some earlier call would then be reported as a refusal by the disk.
  errno = 0;
  if (PropertyList::write(list, path, atomically)) return true;
  // errno is read straight after the failed write, before another library call can change it.
  StorageFullNotice::diskRefused(platform::diskFaultOfErrno(errno));
  return false;
}

// These key and file names are part of what is already stored on the device. Changing one makes
// the values kept under the old name unreachable.
constexpr const char* kGestureSet = "gestureSet";
constexpr const char* kGestureOn = "isGesturePassWordOn";
constexpr const char* kGesturePassWord = "gesturePassWordStr";
constexpr const char* kDeviceTokenKey = "deviceTokenStrKey";
constexpr const char* kNewsWarnKey = "NewsItemsMessageWarn";
constexpr const char* kAllNewsFile = "NewsItemsAllData";
constexpr const char* kSelectedNewsFile = "NewsItemSelectedData";
// The default channel's id is also spelled out in the address built by defaultNewsItem(), so the
// two must change together.
constexpr long long kDefaultChannelId = 2;

// Names the keychain item of one user. Reading, saving and removing must all go through this name,
// or a stored pattern is no longer found.
std::string gesturePassWordItem(const std::string& uid) { return "GesturePassWord" + MD5Encryption(uid); }

// A gesture pattern is kept as "pbkdf2-sha256$<iterations>$<salt>$<hash>" (Base64 salt and hash).
constexpr std::string_view kHashScheme = "pbkdf2-sha256";
// Used for new hashes only. Each record carries its own iteration count, and patternMatches()
// takes the count from there, so changing this number leaves existing records usable.
constexpr unsigned kHashIterations = 20000;
constexpr std::size_t kSaltLength = 16, kHashLength = 32;

// Looks at the prefix only, including the "$" after the scheme name. Whether the rest is well
// formed is decided in patternMatches().
bool isPatternHash(const std::string& text) { return text.rfind(std::string(kHashScheme) + "$", 0) == 0; }

// Draws a new salt on each call, so hashing the same pattern twice gives two different texts. Two
// records can't be compared as strings; a pattern has to be checked with patternMatches(). Returns
// none when the salt or the hash can't be made.
std::optional<std::string> hashPattern(const std::string& pattern) {
  const auto salt = platform::crypto::randomBytes(kSaltLength);
  if (!salt) return std::nullopt;
  const auto hash = platform::crypto::pbkdf2Sha256(pattern, *salt, kHashIterations, kHashLength);
  if (!hash) return std::nullopt;
  return std::string(kHashScheme) + "$" + std::to_string(kHashIterations) + "$" + platform::crypto::base64Encode(*salt) +
         "$" + platform::crypto::base64Encode(*hash);
}

// Recomputes the hash of the given pattern with the salt, iteration count and length found in the
// record, then compares the two. A record that doesn't parse counts as no match.
bool patternMatches(const std::string& pattern, const std::string& stored) {
  std::vector<std::string> parts;
  // Splits at each "$", which Base64 text doesn't contain. "pbkdf2-sha256$20000$c2FsdA==$aGFzaA=="
  // gives four parts; text without a "$" gives one part and is refused below.
  for (std::size_t at = 0;;) {
    const auto bar = stored.find('$', at);
    parts.push_back(stored.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  if (parts.size() != 4 || parts[0] != kHashScheme) return false;
  unsigned iterations = 0;
  for (char c : parts[1]) {
    // The limit is tested before the next digit is added, so the count can't overflow: at most
    // 10,000,000 passes the test, and the next digit brings it to at most 100,000,009, which fits
    // in 32 bits.
    if (c < '0' || c > '9' || iterations > 10'000'000) return false;
    iterations = iterations * 10 + static_cast<unsigned>(c - '0');
  }
  const auto salt = platform::crypto::base64Decode(parts[2]);
  const auto hash = platform::crypto::base64Decode(parts[3]);
  // An empty hash is refused, because a candidate of length zero would equal it whatever the
  // pattern.
  if (!salt || !hash || hash->empty()) return false;
  const auto candidate = platform::crypto::pbkdf2Sha256(pattern, *salt, iterations, hash->size());
  // The comparison takes the same time wherever the first difference lies, so its duration tells
  // nothing about the stored hash.
  return candidate && platform::crypto::equalInConstantTime(*candidate, *hash);
}

// The keychain's record of the user's pattern; one an earlier build kept in the clear is hashed
// and written back on the way.
std::string storedPatternHash(const std::string& uid) {
  std::string stored = platform::Keychain::get(gesturePassWordItem(uid));
  if (stored.empty() || isPatternHash(stored)) return stored;
  auto hashed = hashPattern(stored);
  // When the clear pattern can't be hashed or the hash can't be saved, the answer is the same as
  // for no pattern, so the clear text isn't handed on.
  if (!hashed || !platform::Keychain::save(gesturePassWordItem(uid), *hashed)) return "";
  return *hashed;
}

// Moves the password of a list into the keychain and blanks it in the list. A list without the
// key leaves the keychain as it is; an empty password removes the item. False when the keychain
// could not be changed (the list must then not be written).
bool keepPassWordInKeychain(Json& profile, const std::string& uid) {
  auto set = profile.find(kGestureSet);
  if (set == profile.end() || !set->is_object()) return true;
  auto passWord = set->find(kGesturePassWord);
  if (passWord == set->end()) return true;
  // After this there are three cases: an empty text removes the item, a hash is saved as it
  // stands, and anything else is taken as a pattern and hashed.
  const std::string text = Value(*passWord).stringValue();
  std::optional<std::string> record = text;
  // A list read through getSettingProfileWithUid() comes back with the hash filled in. Hashing
  // that again would store the hash of a hash, and the user's pattern would stop matching after a
  // mere change of the switch.
  if (!text.empty() && !isPatternHash(text)) record = hashPattern(text);
  if (!record) return false;
  const bool kept = text.empty() ? platform::Keychain::remove(gesturePassWordItem(uid))
                                 : platform::Keychain::save(gesturePassWordItem(uid), *record);
  if (!kept) return false;
  *passWord = "";
  return true;
}

// The common path of all settings writes. The password is blanked in a copy, so the caller's list
// keeps its value, and the file is written only once the keychain has accepted the change.
bool writeProfile(const Value& profile, const std::string& uid, bool atomically) {
  if (!profile.isObject()) return false;
  Json stored = profile.json();
  if (!keepPassWordInKeychain(stored, uid)) return false;
  return keepList(Value(std::move(stored)), SettingProfileManager::getSettingProfilePathWith(uid), atomically);
}

// Reads the list as the file holds it; a password an earlier build left in the clear moves to
// the keychain on the way.
Value readStoredProfile(const std::string& uid) {
  const auto path = SettingProfileManager::getSettingProfilePathWith(uid);
  Value profile = PropertyList::readStored(path);
  if (!profile.isObject()) return Value();
  const Value clearText = profile[kGestureSet][kGesturePassWord];
  // Runs until the file holds an empty password, which a successful write leaves behind. The
  // result isn't checked: the list is returned as it was read, whether or not the move succeeded.
  if (clearText.isString() && !clearText.stringValue().empty()) writeProfile(profile, uid, true);
  return profile;
}

// Takes the list by value and returns it, so callers can move theirs through without a copy. Only
// the one key in the gesture settings changes; the others stay.
Value withGestureSetChanged(Value profile, const char* key, Json value) {
  Json& dict = profile.mutableJson();
  // A list seeded without the gesture settings gets them here, so the setters take effect.
  if (!dict.contains(kGestureSet) || !dict[kGestureSet].is_object()) dict[kGestureSet] = Json::object();
  dict[kGestureSet][key] = std::move(value);
  return profile;
}

// A property list holds no null: a null in a channel from the server is left out. The channel is
// read where it lies; only what is kept is built.
Json withoutNulls(const Value& value) {
  // Works through nested dictionaries and lists. A null element is dropped and later ones move up,
  // so [1, null, 2] becomes [1, 2]; a dictionary with nothing but nulls stays as an empty one.
  if (value.isObject()) {
    Json out = Json::object();
    value.forEachEntry([&](const std::string& key, const Value& member) {
      if (!member.isNull()) out[key] = withoutNulls(member);
    });
    return out;
  }
  if (value.isArray()) {
    Json out = Json::array();
    value.forEachElement([&](const Value& element) {
      if (!element.isNull()) out.push_back(withoutNulls(element));
    });
    return out;
  }
  return value.json();
}

std::shared_ptr<NewsItem> defaultNewsItem() {
  auto item = std::make_shared<NewsItem>();
  item->id = Value(kDefaultChannelId);
  item->name = Value("推荐");
  item->url = Value(platform::DeploySettings::shared()->string("newsSite") + "/news/module?channelid=2");
  return item;
}

}  // namespace

// --- Settings list

void SettingProfileManager::createSettingProfileWithUserId(const std::string& userId) {
  // An existing list is left alone, so this can be called at each login. If the bundle has no
  // usable seed, writeProfile() refuses the nil value and no file is made.
  if (!getSettingProfileWithUid(userId).isNil()) return;
  writeProfile(getSettingProfile(), userId, false);
}

std::filesystem::path SettingProfileManager::getSettingProfilePathWith(const std::string& userId) {
  return platform::Home::documents() / ("SettingProfile" + MD5Encryption(userId) + ".plist");
}

Value SettingProfileManager::getSettingProfileWithUid(const std::string& uid) {
  // The file must be read before the keychain: this read may move a clear password from the file
  // into the keychain, where the next step looks for it.
  Value profile = readStoredProfile(uid);
  if (profile.isNil()) return profile;
  const std::string passWord = storedPatternHash(uid);
  if (!passWord.empty()) profile = withGestureSetChanged(std::move(profile), kGesturePassWord, passWord);
  return profile;
}

Value SettingProfileManager::getSettingProfile() {
  auto path = platform::Bundle::main()->pathForResource("SettingProfile", "plist");
  if (!path) return Value();
  Value seed = PropertyList::read(*path);
  return seed.isObject() ? seed : Value();
}

bool SettingProfileManager::writeSettingProFileWithSettingProfile(const Value& profile, const std::string& uid) {
  return writeProfile(profile, uid, true);
}

bool SettingProfileManager::getIsGesturePassWordOnWithUserId(const std::string& userId) {
  return getSettingProfileWithUid(userId)[kGestureSet][kGestureOn].boolValue();
}

bool SettingProfileManager::setIsGesturePassWordOnWith(bool isOn, const std::string& WithUserUid) {
  Value profile = getSettingProfileWithUid(WithUserUid);
  if (profile.isNil()) return false;
  // The list read above carries the hash, so writing it back saves the same record to the keychain
  // and the password survives a change of the switch.
  return writeSettingProFileWithSettingProfile(withGestureSetChanged(std::move(profile), kGestureOn, isOn),
                                               WithUserUid);
}

std::optional<std::string> SettingProfileManager::getGesturePassWordWith(const std::string& uid) {
  return getSettingProfileWithUid(uid)[kGestureSet][kGesturePassWord].string();
}

bool SettingProfileManager::isGesturePassWord(const std::string& passWord, const std::string& uid) {
  const auto stored = getGesturePassWordWith(uid);
  // With no stored password nothing matches, not even an empty pattern, so an unset lock can't be
  // opened by entering nothing.
  return stored && !stored->empty() && !passWord.empty() && patternMatches(passWord, *stored);
}

bool SettingProfileManager::saveGesturePassWord(const std::string& passWord, const std::string& WithUid) {
  Value profile = getSettingProfileWithUid(WithUid);
  if (profile.isNil()) return false;
  // The pattern goes into the list in the clear only in memory; writeProfile() hashes it into the
  // keychain and blanks it before the file is written. An empty pattern removes the user's
  // keychain item.
  return writeSettingProFileWithSettingProfile(withGestureSetChanged(std::move(profile), kGesturePassWord, passWord),
                                               WithUid);
}

// --- User defaults

std::optional<platform::Date> SettingProfileManager::getGesturePassWordLastDateByUid(const std::string& uid) {
  return platform::UserDefaults::standard()->dateForKey(uid + "gestureDate");
}

void SettingProfileManager::setGesturePassWordDateByUid(const std::string& uid, std::optional<platform::Date> Date) {
  auto defaults = platform::UserDefaults::standard();
  if (Date)
    defaults->setDate(*Date, uid + "gestureDate");
  else
    defaults->removeObjectForKey(uid + "gestureDate");
}

void SettingProfileManager::saveDeviceTokenWithUid(const std::string& uid, const std::string& DeviceToken) {
  platform::UserDefaults::standard()->setString(DeviceToken + "&" + uid, kDeviceTokenKey);
}

std::optional<std::string> SettingProfileManager::getDeviceTokenWithUid(const std::string& uid) {
  auto stored = platform::UserDefaults::standard()->stringForKey(kDeviceTokenKey);
  if (!stored) return std::nullopt;
  // Cuts at the first "&", so "abc&42" gives "abc". Text without an "&" is returned whole.
  return stored->substr(0, stored->find('&'));
}

void SettingProfileManager::setNewsItemsWarn(bool warn) {
  platform::UserDefaults::standard()->setBool(warn, kNewsWarnKey);
}

bool SettingProfileManager::isNewItems() { return platform::UserDefaults::standard()->boolForKey(kNewsWarnKey); }

// --- News channels

std::filesystem::path SettingProfileManager::getNewsItemsPathWithFileName(const std::string& fileName) {
  return platform::Home::root() / "Documents" / (fileName + ".plist");
}

std::optional<AllNewsItems> SettingProfileManager::getAllNewsItems() {
  const Value stored = PropertyList::readStored(getNewsItemsPathWithFileName(kAllNewsFile));
  AllNewsItems result;
  // The default is built in memory and not written, so setNewsItemsWithVersion() still sees that
  // no list was stored and applies its rule for the first update.
  if (!stored.isObject()) {
    result.version = "0";
    result.allItems.push_back(defaultNewsItem());
    return result;
  }
  const Value items = stored["allItems"];
  if (items.isNil()) return std::nullopt;
  result.version = stored["version"].stringValue();
  result.allItems = recordsFromArray<NewsItem>(items, NonDictionary::Skip);
  return result;
}

Value SettingProfileManager::getSelectedNewsItems() {
  const auto path = getNewsItemsPathWithFileName(kSelectedNewsFile);
  Value stored = PropertyList::readStored(path);
  if (stored.isObject()) return stored;
  Value chosen(Json{{std::to_string(kDefaultChannelId), kDefaultChannelId}});
  // If this write is refused, the default is still returned, and the next call finds nothing
  // stored and tries again.
  keepList(chosen, path, true);
  return chosen;
}

void SettingProfileManager::setNewsItemsWithVersion(const std::string& version, const Value& ItemArr) {
  // The old list has to be read before the new one replaces it at the end, as its ids decide which
  // channels are new.
  const Value stored = PropertyList::readStored(getNewsItemsPathWithFileName(kAllNewsFile));
  std::set<long long> storedIds;
  const bool hasStoredList = stored.isObject();
  const Value storedItems = stored["allItems"];
  if (hasStoredList) {
    storedItems.forEachElement([&](const Value& channel) {
      if (channel.isObject()) storedIds.insert(channel["id"].intValue());
    });
  }

  Json channels = Json::array();
  bool anyNew = false;
  ItemArr.forEachElement([&](const Value& given) {
    if (!given.isObject()) return;
    Json channel = withoutNulls(given);
    const long long id = given["id"].intValue();
    // On the first update every channel but the default one is new. Later, a channel is new when
    // its id wasn't stored: with 2 and 5 stored, a list of 2, 5 and 9 marks only 9. A stored list
    // without channels makes them all new, the default included. A mark from an earlier update
    // isn't carried over.
    bool isNew;
    if (!hasStoredList)
      isNew = id != kDefaultChannelId;
    else
      isNew = storedIds.empty() || !storedIds.count(id);
    channel["isNewItem"] = isNew;
    anyNew = anyNew || isNew;
    channels.push_back(std::move(channel));
  });
  // The warning is only raised here; an update without new channels leaves an earlier warning
  // standing.
  if (anyNew) setNewsItemsWarn(true);

  const Value chosen = PropertyList::readStored(getNewsItemsPathWithFileName(kSelectedNewsFile));
  Json keptChoice = Json::object();
  chosen.forEachEntry([&](const std::string&, const Value& chosenId) {
    const long long id = chosenId.intValue();
    ItemArr.forEachElement([&](const Value& channel) {
      if (!channel.isObject()) return;
      const Value channelId = channel["id"];
      // The key is rebuilt from the channel in the new list, not taken from the old choice. With 2
      // and 5 chosen and 2 and 9 offered, {"2": 2} remains.
      if (channelId.intValue() == id) keptChoice[channelId.stringValue()] = channelId.intValue();
    });
  });
  // When no chosen channel is left in the new list, the file of chosen channels stays as it was
  // instead of becoming empty.
  if (!keptChoice.empty()) {
    keepList(Value(std::move(keptChoice)), getNewsItemsPathWithFileName(kSelectedNewsFile), true);
  }

  keepList(Value(Json{{"version", version}, {"allItems", std::move(channels)}}),
           getNewsItemsPathWithFileName(kAllNewsFile), true);
}

// Clears the marks on the stored channels. The warning in user defaults is separate and has to be
// cleared with setNewsItemsWarn().
void SettingProfileManager::setAllNewsItemsStatusIsOldItem() {
  const auto path = getNewsItemsPathWithFileName(kAllNewsFile);
  Value stored = PropertyList::readStored(path);
  if (!stored.isObject()) return;
  Json& dict = stored.mutableJson();
  if (dict.contains("allItems") && dict["allItems"].is_array()) {
    for (auto& channel : dict["allItems"]) {
      if (channel.is_object()) channel["isNewItem"] = false;
    }
  }
  keepList(stored, path, true);
}

void SettingProfileManager::setSelectedNewsItemsWithDict(const Value& dict) {
  if (!dict.isObject() || dict.count() == 0) return;
  const auto path = getNewsItemsPathWithFileName(kSelectedNewsFile);
  std::error_code ignored;
  // The error code overload keeps a failed removal from throwing; the write below goes ahead
  // either way.
  std::filesystem::remove(path, ignored);
  keepList(Value(withoutNulls(dict)), path, true);
}

}  // namespace vorn

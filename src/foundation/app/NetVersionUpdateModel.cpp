/*
 * Compares the app's version with the one the server reports and prepares the texts of the update
 * alert. The app's version is dotted while the server's may be a dot-less number, so both are
 * turned into lists of parts before they are compared. Reply fields land in members through the
 * property table; hasNewVersion and releaseNotes read those members, so they are of use only after
 * a reply.
 */
#include "foundation/app/NetVersionUpdateModel.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/HandleHelp.h"
#include "platform/core/Json.h"

namespace vorn {

namespace {

std::string withoutDots(std::string text) {
  std::erase(text, '.');
  return text;
}

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The numbers of a dotted version ("2.10.0" gives 2, 10, 0); none when a part is no number.
std::optional<std::vector<long long>> dottedParts(const std::string& text) {
  std::vector<long long> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // An empty part, as in "2..1" or "2.1.", fails allDigits and rejects the whole text. The limit
    // of nine digits keeps std::stoll within range.
    if (!allDigits(part) || part.size() > 9) return std::nullopt;
    parts.push_back(std::stoll(part));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// -1, 0, 1 as a is older than, the same as, or newer than b, part by part (missing parts 0).
int compareParts(std::vector<long long> a, std::vector<long long> b) {
  // Padding both to the longer length makes 3.0 equal to 3.0.0. The first differing part decides,
  // so 2.10 is newer than 2.9.
  const std::size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// The parts of the server's version: a dotted text by its parts, a whole number (or a text of
// digits) as hundreds, tens and units; none for anything else.
std::optional<std::vector<long long>> latestParts(const platform::Value& latest) {
  long long number = -1;
  if (auto text = latest.string()) {
    if (text->find('.') != std::string::npos) return dottedParts(*text);
    if (!allDigits(*text) || text->size() > 15) return std::nullopt;
    number = std::stoll(*text);
  } else if (latest.isNumber()) {
    const double value = latest.doubleValue();
    // The range is tested before the casts, as converting a double too large for long long is
    // undefined. The last test turns away fractions such as 12.5.
    if (value < 0 || value > 1e15 || value != static_cast<double>(static_cast<long long>(value))) return std::nullopt;
    number = static_cast<long long>(value);
  } else {
    return std::nullopt;
  }
  // The first part may exceed one digit: 1240 becomes 12, 4, 0, while 30 becomes 0, 3, 0.
  return std::vector<long long>{number / 100, number / 10 % 10, number % 10};
}

}  // namespace

void NetVersionUpdateModel::configMutablePamas() {
  method = "zamet.cbo.mobileVersion.get";
  vers = "1.0";
  feild = "";
}

const platform::PropertyTable& NetVersionUpdateModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetVersionUpdateModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("UpdateUrl", &NetVersionUpdateModel::UpdateUrl)
                                                   .add("IsForce", &NetVersionUpdateModel::IsForce)
                                                   .add("LatestVersion", &NetVersionUpdateModel::LatestVersion)
                                                   .add("Info", &NetVersionUpdateModel::Info);
  return table;
}

std::string NetVersionUpdateModel::getNowVer() { return withoutDots(HandleHelp::getAppVer()); }

platform::Value NetVersionUpdateModel::getParaInfo() {
  return platform::Json{{"Device", "2"}, {"CurrentVersion", getNowVer()}};
}

void NetVersionUpdateModel::getVerssionInfoSuccess(CallBack success, CallBack fairlure) {
  modelLoadInfoWithPamaInfo(getParaInfo(), std::move(success), std::move(fairlure));
}

bool NetVersionUpdateModel::hasNewVersion() const { return isNewerVersion(LatestVersion, HandleHelp::getAppVer()); }

bool NetVersionUpdateModel::isNewerVersion(const platform::Value& latest, const std::string& current) {
  auto latestVersion = latestParts(latest);
  auto currentVersion = dottedParts(current);
  // If either side cannot be read the answer is false, so an odd reply announces no update.
  return latestVersion && currentVersion && compareParts(*latestVersion, *currentVersion) > 0;
}

std::string NetVersionUpdateModel::versionTitle(const platform::Value& latestVersion) {
  if (auto text = latestVersion.string(); text && text->find('.') != std::string::npos) return *text;
  // The same split as in latestParts, so the title agrees with the comparison: 1240 reads
  // "12.4.0".
  const long long version = latestVersion.intValue();
  return std::to_string(version / 100) + "." + std::to_string(version % 100 / 10) + "." + std::to_string(version % 10);
}

std::string NetVersionUpdateModel::releaseNotes() const {
  std::string info = Info.stringValue();
  // The search is for a backslash followed by the letter n. Each hit shrinks to one character, so
  // resuming at at + 1 steps just past the new line break.
  for (std::size_t at = info.find("\\n"); at != std::string::npos; at = info.find("\\n", at + 1)) {
    info.replace(at, 2, "\n");
  }
  return info;
}

std::string NetVersionUpdateModel::storeAddress(const std::string& updateUrl) {
  // The last "//" counts, so "a//b//c" keeps "c"; without one the whole text follows the scheme.
  const auto slashes = updateUrl.rfind("//");
  return "itms-apps://" + (slashes == std::string::npos ? updateUrl : updateUrl.substr(slashes + 2));
}

}  // namespace vorn

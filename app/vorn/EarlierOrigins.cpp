/*
 * Keeps a list, in the home folder, of the origins the local marketplace has had, and maps old
 * ones to this run's. takeOver reads the list, pairs earlier origins with the current one of the
 * same kind and adds the new ones; its result is what current takes to rewrite a single address.
 */
#include "vorn/EarlierOrigins.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Home.h"

namespace vorn::cli {

namespace {

constexpr const char* kServerKind = "server";
constexpr const char* kPicturesKind = "pictures";

}  // namespace

std::filesystem::path EarlierOrigins::file(const std::filesystem::path& home) { return home / "marketplace-origins"; }

// A missing file reads as an empty list, so a first run gets no replacements and just writes its
// own origins.
std::vector<EarlierOrigins::Replacement> EarlierOrigins::takeOver(const std::filesystem::path& home,
                                                                  const std::string& server,
                                                                  const std::string& pictures) {
  std::string text;
  platform::readFile(file(home), text);
  std::vector<std::pair<std::string, std::string>> known;  // kind, origin
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto space = line.find(' ');
    // A line without a space has no origin and is skipped; it is also gone once the file is
    // rewritten.
    if (space == std::string::npos) continue;
    known.emplace_back(line.substr(0, space), line.substr(space + 1));
  }
  std::vector<Replacement> replacements;
  for (const auto& [kind, origin] : known) {
    // An unknown kind maps to an empty string and so gives no replacement, though its line is kept
    // when the file is rewritten.
    const std::string& now = kind == kServerKind ? server : kind == kPicturesKind ? pictures : std::string();
    if (!now.empty() && origin != now) replacements.emplace_back(origin, now);
  }
  bool added = false;
  // Compares kind and origin together, so a server and a pictures entry with the same origin are
  // both kept, and an origin seen before is not listed twice.
  for (const auto& entry : {std::pair<std::string, std::string>{kServerKind, server}, {kPicturesKind, pictures}}) {
    if (entry.second.empty() || std::find(known.begin(), known.end(), entry) != known.end()) continue;
    known.push_back(entry);
    added = true;
  }
  if (added) {
    std::string out;
    for (const auto& [kind, origin] : known) out += kind + " " + origin + "\n";
    // Lost, it costs only the pictures of the next run: the run goes on.
    platform::writeFileAtomically(file(home), out);
  }
  return replacements;
}

std::string EarlierOrigins::current(const std::string& address, const std::vector<Replacement>& replacements) {
  for (const auto& [earlier, now] : replacements) {
    if (address.compare(0, earlier.size(), earlier) != 0) continue;
    // Looks at the character after the match: an earlier origin ending in :80 does not match an
    // address with :8080, where the next character is 8. An address that ends with the origin
    // counts as followed by a slash.
    const char next = address.size() > earlier.size() ? address[earlier.size()] : '/';
    if (next == '/' || next == '?' || next == '#') return now + address.substr(earlier.size());
  }
  return address;
}

}  // namespace vorn::cli

#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vorn::cli {

// The addresses the local marketplace had in the earlier runs on a home folder. It draws free
// ports each run, while the app keeps what it was told (a home page layout, the launch
// advertisement) with the addresses of its pictures: those name a marketplace that no longer
// listens, and stand for the one of this run. Kept in the home (marketplace-origins), one
// "server ORIGIN" or "pictures ORIGIN" a line; --fresh forgets them.
class EarlierOrigins {
 public:
  // An earlier origin and the one of this run that stands for it now.
  using Replacement = std::pair<std::string, std::string>;

  static std::filesystem::path file(const std::filesystem::path& home);
  // Notes this run's origins of the server and its pictures (an empty one is no origin) and
  // returns the earlier ones, each with this run's of its kind.
  static std::vector<Replacement> takeOver(const std::filesystem::path& home, const std::string& server,
                                           const std::string& pictures);
  // The address with an earlier origin replaced by this run's (only a whole origin: not one whose
  // port merely begins alike); the address itself otherwise.
  static std::string current(const std::string& address, const std::vector<Replacement>& replacements);
};

}  // namespace vorn::cli

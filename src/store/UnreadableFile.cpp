#include "store/UnreadableFile.h"

#include <cmath>
#include <string>

#include "platform/core/Date.h"

namespace vorn {

std::optional<std::filesystem::path> setAsideUnreadableFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto stamp = std::to_string(static_cast<long long>(std::floor(platform::Date::now().timeIntervalSince1970())));
  std::filesystem::path aside = file;
  aside += ".unreadable-" + stamp;
  std::filesystem::rename(file, aside, ec);
  if (ec) return std::nullopt;
  for (const char* companion : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path from = file, to = aside;
    from += companion;
    to += companion;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
  }
  return aside;
}

}  // namespace vorn

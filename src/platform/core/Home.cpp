#include "platform/core/Home.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace platform {

namespace {
std::mutex gHomeMutex;
std::filesystem::path& rootSlot() {
  static std::filesystem::path root = std::filesystem::absolute("vorn-home");
  return root;
}

std::filesystem::path ensure(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return p;
}
}  // namespace

void Home::setRoot(const std::filesystem::path& root) {
  std::lock_guard lock(gHomeMutex);
  rootSlot() = std::filesystem::absolute(root);
}

std::filesystem::path Home::root() {
  std::lock_guard lock(gHomeMutex);
  return ensure(rootSlot());
}

std::filesystem::path Home::documents() { return ensure(root() / "Documents"); }
std::filesystem::path Home::library() { return ensure(root() / "Library"); }
std::filesystem::path Home::caches() { return ensure(root() / "Library" / "Caches"); }
std::filesystem::path Home::preferences() { return ensure(root() / "Library" / "Preferences"); }
std::filesystem::path Home::tmp() { return ensure(root() / "tmp"); }

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool readFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  bytes = ss.str();
  return true;
}

}  // namespace platform

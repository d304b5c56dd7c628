#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// System sounds: short sounds made from a file and played by id, and the vibration. Nothing is
// heard here; every play is kept (the vibration as "vibrate", a file's sound by its file name)
// so that tests can read it. Reset by resetAll(). Main run loop only.
class SystemSound {
 public:
  static constexpr unsigned kVibrate = 4095;

  // A sound id for the file; none when there is no such file.
  static std::optional<unsigned> createWithFile(const std::filesystem::path& file);
  static void play(unsigned soundId);
  // Releases an id made by createWithFile (harmless for others).
  static void dispose(unsigned soundId);
  static std::vector<std::string> played();
};

}  // namespace platform

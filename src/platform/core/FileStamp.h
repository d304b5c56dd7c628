#pragma once

#include <filesystem>
#include <sys/types.h>
#include <time.h>

namespace platform {

// What a file is at one moment, from stat: a file written since (by anyone, atomically or not)
// differs in device, inode, size or times. A missing file has a stamp of its own.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileStamp of(const std::filesystem::path& path);
  bool operator==(const FileStamp& other) const;
};

}  // namespace platform

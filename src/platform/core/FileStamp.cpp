/*
 * Takes a file's stamp with one stat() call and compares stamps field by field, times to the
 * nanosecond.
 */
#include "platform/core/FileStamp.h"

#include <sys/stat.h>

namespace platform {

namespace {
bool same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
}  // namespace

FileStamp FileStamp::of(const std::filesystem::path& path) {
  FileStamp stamp;
  struct stat st {};
  // Any failure of stat(), not just a missing file, gives the default stamp, and two such stamps
  // are equal.
  if (::stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = st.st_mtim;
  stamp.changed = st.st_ctim;
  return stamp;
}

bool FileStamp::operator==(const FileStamp& other) const {
  return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
         same(modified, other.modified) && same(changed, other.changed);
}

}  // namespace platform

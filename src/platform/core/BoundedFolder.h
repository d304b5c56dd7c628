#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// A folder of files kept within a bound of bytes, the least recently used going first: a cache on
// the disk. It knows what the folder holds from its listing, read when first needed (the files'
// sizes, and their times for the order in which earlier runs used them), and after that from what
// its owner tells it; it reads no file's bytes. Main run loop only.
class BoundedFolder {
 public:
  // The folder is where `folder` says when the listing is read; only the files whose names
  // `counted` takes are counted and ever removed.
  BoundedFolder(std::filesystem::path (*folder)(), bool (*counted)(std::string_view name));

  std::uint64_t bytes();
  std::size_t count();
  // The file was used: it goes last, in this run and (by its file's time) the next.
  void used(const std::string& name);
  // The owner wrote the file, `bytes` long: used now.
  void wrote(const std::string& name, std::uint64_t bytes);
  // The owner removed the file.
  void removed(const std::string& name);
  // Room for `incoming` more bytes within `limit`: the least recently used files are removed first,
  // none of those `staying` names (asked only when a file must go; none: nothing may go, the owner
  // cannot tell what must stay). A file the disk refuses to remove stays counted.
  void makeRoom(std::uint64_t incoming, std::uint64_t limit,
                const std::function<std::optional<std::set<std::string>>()>& staying);
  // Forgets what it knew (the folder was emptied, or partly): the listing is read again when next
  // needed.
  void reread() { files_.reset(); }

 private:
  struct File {
    std::uint64_t bytes = 0;
    std::uint64_t used = 0;
  };
  std::map<std::string, File>& files();

  std::filesystem::path (*folder_)();
  bool (*counted_)(std::string_view name);
  std::optional<std::map<std::string, File>> files_;
  std::uint64_t bytes_ = 0;
  std::uint64_t lastUse_ = 0;
};

}  // namespace platform

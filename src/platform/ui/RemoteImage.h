#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace ui {

enum class ImageCacheType { None = 0, Disk = 1, Memory = 2 };

// The remote-image facility: pictures by address with a memory cache and a disk cache (under
// Library/Caches/com.vorn.images, one file a picture). A picture in the memory cache comes at
// once; one on disk on the next loop turn; any other is fetched: from the bytes tests (or the
// app's start-up) registered for the address, else from the fetcher installed for real
// addresses, else it fails as not found. A fetch reports its progress (half, then all of the
// bytes) and ends on the main run loop after the response's delay; the picture is kept in both
// caches. Bytes that are no picture fail, and so do more than Image::kMaxDataBytes (a fetcher
// stops its download there). An address without "://" is no address: nothing is fetched and the
// load fails. Main run loop only.
class RemoteImages {
 public:
  // The memory cache lets go of the least recently used pictures once their bytes pass its
  // limit, this unless set.
  static constexpr std::size_t kMemoryBytes = std::size_t{32} << 20;

  using Progress = std::function<void(long long receivedSize, long long expectedSize)>;
  using Completion = std::function<void(std::shared_ptr<Image> image, const std::string& error,
                                        ImageCacheType cacheType, const std::string& url)>;
  using FetchDone = std::function<void(bool ok, const std::string& bytes, const std::string& error)>;
  using Fetcher = std::function<void(const std::string& url, FetchDone done)>;

  // What an address answers.
  static void setResponse(const std::string& url, std::string bytes, double delay = 0);
  static void setFailure(const std::string& url, std::string error, double delay = 0);
  static void setFetcher(Fetcher fetcher);
  // The fetcher installed (none: real addresses are not fetched).
  static Fetcher fetcher();
  // Every address fetched (not served from a cache), in order.
  static const std::vector<std::string>& fetched();

  // Starts a load; the id cancels it (a cancelled load calls nothing).
  static std::uint64_t load(const std::string& url, Progress progress, Completion completion);
  static void cancel(std::uint64_t id);

  static std::shared_ptr<Image> imageFromMemoryCache(const std::string& url);
  // Also puts it into the memory cache.
  static std::shared_ptr<Image> imageFromDiskCache(const std::string& url);
  static bool diskImageExists(const std::string& url);
  static void storeImage(const std::string& url, const std::string& bytes);
  static void removeImage(const std::string& url);
  static void clearMemory();
  // The bytes the memory cache holds.
  static std::size_t memoryBytes();
  static void setMemoryLimit(std::size_t bytes);
  // Empties the disk cache; false when the folder could not be removed.
  static bool clearDisk();
  static std::uint64_t diskSize();
  static std::size_t diskCount();
  static std::filesystem::path cacheFolder();
  static std::filesystem::path cachePath(const std::string& url);

  // A minimal PNG of that pixel size (its signature and header), for tests and stand-in pictures.
  static std::string pngBytes(unsigned width, unsigned height);

 private:
  // Into both caches.
  static void keep(const std::string& url, const std::shared_ptr<Image>& image);
};

}  // namespace ui

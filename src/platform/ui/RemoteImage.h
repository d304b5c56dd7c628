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

class View;

enum class ImageCacheType { None = 0, Disk = 1, Memory = 2 };

// The remote-image facility: pictures by address with a memory cache and a disk cache (under
// Library/Caches/com.vorn.images, one file a picture). A picture in the memory cache comes at
// once; one on disk on the next loop turn; any other is fetched when a download's turn comes
// (platform::http::PictureTransfers, which bounds how many run at once): from the bytes tests
// registered for the address, else from the fetcher installed for real addresses, else it fails
// as not found. A fetch reports its progress (half, then all of the bytes) and ends on the main
// run loop after the response's delay; the picture is kept in both caches. Bytes that are no
// picture fail, and so do more than Image::kMaxDataBytes (a fetcher stops its download there).
// An address without "://" is no address: nothing is fetched and the load fails.
//
// The memory cache is where the remote pictures' bytes live: the images it hands out hold them
// only while it keeps them (Image::imageWithHeldData), so that what the pictures hold together
// stays within its limit however many views show them. Past the limit it lets go of the least
// recently used pictures that no view shows on the screen (a picture just come for a view off the
// screen among them); a picture on view, whoever set it on its view, is never let go: when those
// on view alone pass the limit, they are kept as their views show them (decoded to the views'
// size by the reducer the painter installs) and their views are given the smaller picture. An
// image whose bytes went draws as missing, and a view that asked for it with `showAgain` asks
// again once it comes on the screen, whatever brought it there (a scroll, a window, being shown
// again, its frame or one of its superviews'). The disk cache is bounded as well (kDiskBytes),
// the least recently used files going first, never one on view or the one being written; its
// size is known from the folder's listing. Main run loop only.
class RemoteImages {
 public:
  // The memory cache lets go of pictures once their bytes pass its limit, this unless set (a
  // picture alone stays, whatever its size: none is larger than Image::kMaxDataBytes).
  static constexpr std::size_t kMemoryBytes = std::size_t{32} << 20;
  // The disk cache lets go of its least recently used files past this (eight of the largest
  // pictures, hundreds of ordinary ones), this unless set.
  static constexpr std::uint64_t kDiskBytes = std::uint64_t{128} << 20;
  // Makes a picture's bytes smaller: PNG or JPEG bytes decoded to at most width x height pixels,
  // as PNG bytes; empty when it cannot.
  using Reducer = std::string (*)(const std::string& bytes, std::uint32_t width, std::uint32_t height);

  using Progress = std::function<void(long long receivedSize, long long expectedSize)>;
  using Completion = std::function<void(std::shared_ptr<Image> image, const std::string& error,
                                        ImageCacheType cacheType, const std::string& url)>;
  using FetchDone = std::function<void(bool ok, std::string bytes, std::string error)>;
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
  // A load for the view that shows the picture: while the view lies on the screen its download
  // goes before others and its picture is let go last; once its picture is let go, `showAgain`
  // runs when the view comes on the screen. A load asked later for the same view replaces it, and
  // one whose view is gone before its download's turn is dropped.
  static std::uint64_t load(const std::string& url, Progress progress, Completion completion,
                            const std::shared_ptr<View>& view, std::function<void()> showAgain);
  static void cancel(std::uint64_t id);
  // Views may have come on the screen (a scroll view scrolled, a view came into a window or was
  // shown again): on the next loop turn, those whose pictures were let go and that lie on the
  // screen now ask for them again.
  static void viewsMoved();

  // A picture a library downloaded into a file (the messaging library's), held by the memory
  // cache as a remote one is and named `name`: read from the file when the cache holds it no
  // longer. None when the file cannot be read, is larger than a picture may be, or holds none.
  static std::shared_ptr<Image> imageAtPath(const std::string& path, const std::string& name);

  static std::shared_ptr<Image> imageFromMemoryCache(const std::string& url);
  // Also puts it into the memory cache.
  static std::shared_ptr<Image> imageFromDiskCache(const std::string& url);
  static bool diskImageExists(const std::string& url);
  static void storeImage(const std::string& url, const std::string& bytes);
  static void removeImage(const std::string& url);
  static void clearMemory();
  // The bytes the memory cache holds: every remote picture's.
  static std::size_t memoryBytes();
  static void setMemoryLimit(std::size_t bytes);
  static void setDiskLimit(std::uint64_t bytes);
  // Installed by the painter (none: pictures on view are kept whole).
  static void setReducer(Reducer reduce);
  // Empties the disk cache; false when the folder could not be removed.
  static bool clearDisk();
  // What the disk cache holds, by its index (read from the folder's listing when first asked).
  static std::uint64_t diskSize();
  static std::size_t diskCount();
  static std::filesystem::path cacheFolder();
  static std::filesystem::path cachePath(const std::string& url);

  // A minimal PNG of that pixel size (its signature and header), for tests and stand-in pictures.
  static std::string pngBytes(unsigned width, unsigned height);

};

}  // namespace ui

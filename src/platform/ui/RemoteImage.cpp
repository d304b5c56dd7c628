#include "platform/ui/RemoteImage.h"

#include <algorithm>
#include <cstdio>
#include <list>
#include <map>
#include <set>
#include <system_error>

#include "platform/core/Home.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/http/PictureTransfers.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

using platform::http::PictureTransfers;

static_assert(Image::kMaxDataBytes == PictureTransfers::kMaxBytes, "a picture's download stops where a picture may end");

struct Response {
  bool ok = true;
  std::shared_ptr<const std::string> bytes;
  std::string error;
  double delay = 0;
};

// Whether a view lies on the screen, where a user sees it.
bool liesOnScreen(const View& view) { return view.window() && view.isVisibleOnScreen() && onScreenRect(view); }

// The memory cache: the bytes of the pictures by address (and the images that hold them), the
// least recently used let go first once their bytes pass its limit, those shown on the screen
// last; a picture alone stays, whatever its size.
class MemoryCache {
 public:
  using Shown = std::function<bool(const std::string& url)>;

  std::shared_ptr<Image> find(const std::string& url) {
    auto it = index_.find(url);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->image;
  }

  void keep(const std::string& url, std::shared_ptr<const std::string> bytes, std::shared_ptr<Image> image,
            const Shown& shown) {
    remove(url);
    bytes_ += bytes->size();
    entries_.push_front(Entry{url, std::move(bytes), std::move(image)});
    index_[url] = entries_.begin();
    trim(shown);
  }

  void setLimit(std::size_t bytes, const Shown& shown) {
    limit_ = bytes;
    trim(shown);
  }

  void remove(const std::string& url) {
    auto it = index_.find(url);
    if (it == index_.end()) return;
    bytes_ -= it->second->bytes->size();
    entries_.erase(it->second);
    index_.erase(it);
  }

  void clear() {
    entries_.clear();
    index_.clear();
    bytes_ = 0;
  }

  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::string url;
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<Image> image;
  };

  // Past the limit: the least recently used picture no view shows on the screen goes first; the one
  // just kept (the most recent) only when every other one shows, and only when it shows not
  // itself; else the least recently used.
  void trim(const Shown& shown) {
    auto onScreen = [&shown](const Entry& entry) { return shown && shown(entry.url); };
    while (bytes_ > limit_ && entries_.size() > 1) {
      auto letGo = std::prev(entries_.end());
      while (letGo != entries_.begin() && onScreen(*letGo)) --letGo;
      if (letGo == entries_.begin() && onScreen(*letGo)) letGo = std::prev(entries_.end());
      remove(letGo->url);
    }
  }

  std::list<Entry> entries_;  // the most recently used first
  std::map<std::string, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
  std::size_t limit_ = RemoteImages::kMemoryBytes;
};

// A view that asked for a picture, with what it was given.
struct Watch {
  std::weak_ptr<View> view;
  std::string url;
  std::shared_ptr<Image> given;
  std::function<void()> showAgain;
};

struct RemoteState {
  std::map<std::string, Response> responses;
  RemoteImages::Fetcher fetcher;
  std::vector<std::string> fetched;
  MemoryCache memory;
  std::set<std::uint64_t> live;
  std::uint64_t next = 0;
  std::map<const View*, Watch> watches;
  std::size_t pruneAt = 64;
  bool showPosted = false;
};

std::shared_ptr<RemoteState> state() { return platform::sharedInstance<RemoteState>(); }

// Whether a view that asked for the picture lies on the screen.
bool shownOnScreen(const RemoteState& s, const std::string& url) {
  for (const auto& [key, watch] : s.watches) {
    if (watch.url != url) continue;
    if (auto view = watch.view.lock(); view && liesOnScreen(*view)) return true;
  }
  return false;
}

MemoryCache::Shown shownTest(const std::shared_ptr<RemoteState>& s) {
  return [raw = s.get()](const std::string& url) { return shownOnScreen(*raw, url); };
}

// FNV-1a: a stable file name for an address on every machine.
std::string keyOf(const std::string& url) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : url) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

bool isAddress(const std::string& url) { return url.find("://") != std::string::npos && url.find("://") > 0; }

// The picture in the bytes, kept in the memory cache under `key` (and on disk, unless it came
// from there); none when the bytes are no picture.
std::shared_ptr<Image> keep(const std::string& key, std::shared_ptr<const std::string> bytes, const std::string& source,
                            bool toDisk) {
  auto image = Image::imageWithHeldData(bytes, 1.0, source);
  if (!image) return nullptr;
  if (toDisk) platform::writeFileAtomically(RemoteImages::cachePath(key), *bytes);
  auto s = state();
  s->memory.keep(key, std::move(bytes), image, shownTest(s));
  return image;
}

// The picture in a file, no larger than a picture may be.
std::shared_ptr<const std::string> readPicture(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  std::string bytes;
  if (ec || size > Image::kMaxDataBytes || !platform::readFile(path, bytes)) return nullptr;
  return std::make_shared<const std::string>(std::move(bytes));
}

using End = std::function<void(std::shared_ptr<Image> image, const std::string& error, ImageCacheType type)>;

// What a load does once its download's turn came: the caches first (the picture may have come
// meanwhile, for another view), else the fetch. The turn is let go once the bytes are dealt with.
void fetch(const std::shared_ptr<RemoteState>& s, std::uint64_t id, const std::string& url,
           const RemoteImages::Progress& progress, const End& end, const std::shared_ptr<PictureTransfers::Turn>& turn) {
  if (auto image = s->memory.find(url)) {
    turn->release();
    end(image, {}, ImageCacheType::Memory);
    return;
  }
  if (RemoteImages::diskImageExists(url)) {
    auto image = RemoteImages::imageFromDiskCache(url);
    turn->release();
    if (image) {
      end(image, {}, ImageCacheType::Disk);
    } else {
      end(nullptr, "the cached picture cannot be read", ImageCacheType::None);
    }
    return;
  }
  s->fetched.push_back(url);
  std::weak_ptr<RemoteState> weak = s;
  auto arrived = [weak, id, url, progress, end, turn](bool ok, const std::shared_ptr<const std::string>& bytes,
                                                       const std::string& error) {
    auto st = weak.lock();
    if (!st || !st->live.count(id)) {
      turn->release();
      return;
    }
    if (!ok || !bytes) {
      turn->release();
      end(nullptr, error.empty() ? "the picture could not be loaded" : error, ImageCacheType::None);
      return;
    }
    // A server sends any size: more than a picture may take is refused unread, and not kept.
    if (bytes->size() > Image::kMaxDataBytes) {
      turn->release();
      end(nullptr, "the picture is larger than a picture may be", ImageCacheType::None);
      return;
    }
    const auto total = static_cast<long long>(bytes->size());
    if (progress) {
      progress(total / 2, total);
      if (!st->live.count(id)) {
        turn->release();
        return;
      }
      progress(total, total);
    }
    auto image = keep(url, bytes, url, true);
    // Its bytes are the memory cache's now: the next download may start.
    turn->release();
    if (!image) {
      end(nullptr, "the data is no picture", ImageCacheType::None);
      return;
    }
    end(image, {}, ImageCacheType::None);
  };
  if (auto it = s->responses.find(url); it != s->responses.end()) {
    const Response r = it->second;
    // Each answer brings bytes of its own, as a download does.
    auto deliver = [arrived, r] {
      arrived(r.ok, r.bytes ? std::make_shared<const std::string>(*r.bytes) : nullptr, r.error);
    };
    if (r.delay > 0) {
      platform::RunLoop::main().post_delayed(r.delay, deliver);
    } else {
      platform::RunLoop::main().post(deliver);
    }
  } else if (s->fetcher) {
    s->fetcher(url, [arrived](bool ok, std::string bytes, std::string error) {
      // Fetchers may answer from any thread; the answer is handled on the main run loop.
      auto held = std::make_shared<const std::string>(std::move(bytes));
      platform::RunLoop::main().post([arrived, ok, held, error = std::move(error)] { arrived(ok, held, error); });
    });
  } else {
    platform::RunLoop::main().post([arrived] { arrived(false, nullptr, "not found"); });
  }
}

}  // namespace

void RemoteImages::setResponse(const std::string& url, std::string bytes, double delay) {
  state()->responses[url] = {true, std::make_shared<const std::string>(std::move(bytes)), {}, delay};
}

void RemoteImages::setFailure(const std::string& url, std::string error, double delay) {
  state()->responses[url] = {false, {}, std::move(error), delay};
}

void RemoteImages::setFetcher(Fetcher fetcher) { state()->fetcher = std::move(fetcher); }

RemoteImages::Fetcher RemoteImages::fetcher() { return state()->fetcher; }

const std::vector<std::string>& RemoteImages::fetched() { return state()->fetched; }

void RemoteImages::cancel(std::uint64_t id) { state()->live.erase(id); }

std::uint64_t RemoteImages::load(const std::string& url, Progress progress, Completion completion) {
  return load(url, std::move(progress), std::move(completion), nullptr, nullptr);
}

std::uint64_t RemoteImages::load(const std::string& url, Progress progress, Completion completion,
                                 const std::shared_ptr<View>& view, std::function<void()> showAgain) {
  auto s = state();
  const std::uint64_t id = ++s->next;
  s->live.insert(id);
  std::weak_ptr<View> weakView = view;
  if (view) {
    s->watches[view.get()] = Watch{view, url, nullptr, std::move(showAgain)};
    if (s->watches.size() > s->pruneAt) {
      std::erase_if(s->watches, [](const auto& entry) { return entry.second.view.expired(); });
      s->pruneAt = std::max<std::size_t>(64, s->watches.size() * 2);
    }
  }
  End end = [id, url, completion, weakView](std::shared_ptr<Image> image, const std::string& error, ImageCacheType type) {
    auto st = state();
    if (!st->live.erase(id)) return;
    if (auto shown = weakView.lock(); shown && image) {
      auto it = st->watches.find(shown.get());
      if (it != st->watches.end() && it->second.url == url && it->second.view.lock() == shown) it->second.given = image;
    }
    if (completion) completion(std::move(image), error, type, url);
  };
  if (!isAddress(url)) {
    platform::RunLoop::main().post([end] { end(nullptr, "not an address", ImageCacheType::None); });
    return id;
  }
  if (auto image = imageFromMemoryCache(url)) {
    end(image, {}, ImageCacheType::Memory);
    return id;
  }
  if (diskImageExists(url)) {
    platform::RunLoop::main().post([end, url] {
      auto image = imageFromDiskCache(url);
      if (image) {
        end(image, {}, ImageCacheType::Disk);
      } else {
        end(nullptr, "the cached picture cannot be read", ImageCacheType::None);
      }
    });
    return id;
  }
  std::weak_ptr<RemoteState> weak = s;
  const bool forView = view != nullptr;
  PictureTransfers::wait(
      [weak, id, url, progress, end, weakView, forView](const std::shared_ptr<PictureTransfers::Turn>& turn) {
        auto st = weak.lock();
        if (!st || !st->live.count(id)) return;
        // Nobody is left to show it.
        if (forView && weakView.expired()) {
          st->live.erase(id);
          return;
        }
        fetch(st, id, url, progress, end, turn);
      },
      [weakView] {
        auto shown = weakView.lock();
        return shown && liesOnScreen(*shown);
      });
  return id;
}

void RemoteImages::viewsMoved() {
  auto s = state();
  if (s->showPosted) return;
  const bool letGo = std::any_of(s->watches.begin(), s->watches.end(), [](const auto& entry) {
    return entry.second.given && entry.second.showAgain && entry.second.given->isLetGo();
  });
  if (!letGo) return;
  s->showPosted = true;
  std::weak_ptr<RemoteState> weak = s;
  platform::RunLoop::main().post([weak] {
    auto st = weak.lock();
    if (!st) return;
    st->showPosted = false;
    std::vector<std::function<void()>> again;
    for (auto it = st->watches.begin(); it != st->watches.end();) {
      auto view = it->second.view.lock();
      if (!view) {
        it = st->watches.erase(it);
        continue;
      }
      Watch& watch = it->second;
      if (watch.given && watch.showAgain && watch.given->isLetGo() && liesOnScreen(*view)) {
        watch.given.reset();  // asked once, until it is given again
        again.push_back(watch.showAgain);
      }
      ++it;
    }
    for (const auto& show : again) show();
  });
}

std::shared_ptr<Image> RemoteImages::imageAtPath(const std::string& path, const std::string& name) {
  if (path.empty()) return nullptr;
  const std::string key = "file://" + path;
  if (auto image = imageFromMemoryCache(key)) return image;
  auto bytes = readPicture(path);
  return bytes ? keep(key, std::move(bytes), name, false) : nullptr;
}

std::shared_ptr<Image> RemoteImages::imageFromMemoryCache(const std::string& url) { return state()->memory.find(url); }

std::shared_ptr<Image> RemoteImages::imageFromDiskCache(const std::string& url) {
  auto bytes = readPicture(cachePath(url));
  return bytes ? keep(url, std::move(bytes), url, false) : nullptr;
}

bool RemoteImages::diskImageExists(const std::string& url) {
  std::error_code ec;
  return std::filesystem::is_regular_file(cachePath(url), ec);
}

void RemoteImages::storeImage(const std::string& url, const std::string& bytes) {
  if (bytes.size() > Image::kMaxDataBytes) return;
  keep(url, std::make_shared<const std::string>(bytes), url, true);
}

void RemoteImages::removeImage(const std::string& url) {
  state()->memory.remove(url);
  std::error_code ec;
  std::filesystem::remove(cachePath(url), ec);
}

void RemoteImages::clearMemory() { state()->memory.clear(); }

std::size_t RemoteImages::memoryBytes() { return state()->memory.bytes(); }

void RemoteImages::setMemoryLimit(std::size_t bytes) {
  auto s = state();
  s->memory.setLimit(bytes, shownTest(s));
}

bool RemoteImages::clearDisk() {
  std::error_code ec;
  std::filesystem::remove_all(cacheFolder(), ec);
  return !ec;
}

std::uint64_t RemoteImages::diskSize() {
  std::uint64_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(cacheFolder(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  }
  return total;
}

std::size_t RemoteImages::diskCount() {
  std::size_t count = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(cacheFolder(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) ++count;
  }
  return count;
}

std::filesystem::path RemoteImages::cacheFolder() { return platform::Home::caches() / "com.vorn.images"; }

std::filesystem::path RemoteImages::cachePath(const std::string& url) { return cacheFolder() / (keyOf(url) + ".img"); }

std::string RemoteImages::pngBytes(unsigned width, unsigned height) {
  std::string b("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [&](unsigned v) {
    b.push_back(static_cast<char>((v >> 24) & 0xFF));
    b.push_back(static_cast<char>((v >> 16) & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
    b.push_back(static_cast<char>(v & 0xFF));
  };
  be32(13);
  b += "IHDR";
  be32(width);
  be32(height);
  b += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  be32(0);                                      // the chunk's check value is not read here
  return b;
}

}  // namespace ui

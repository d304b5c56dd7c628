#include "platform/ui/RemoteImage.h"

#include <cstdio>
#include <list>
#include <map>
#include <set>
#include <system_error>

#include "platform/core/Home.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace ui {

namespace {

struct Response {
  bool ok = true;
  // Shared by the loads it answers: a picture's bytes are not copied for each.
  std::shared_ptr<const std::string> bytes;
  std::string error;
  double delay = 0;
};

// The memory cache: pictures by address, the least recently used let go first once their bytes
// pass its limit (the one just kept stays, whatever its size).
class MemoryCache {
 public:
  std::shared_ptr<Image> find(const std::string& url) {
    auto it = index_.find(url);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->second;
  }

  void keep(const std::string& url, std::shared_ptr<Image> image) {
    remove(url);
    bytes_ += image->data().size();
    entries_.emplace_front(url, std::move(image));
    index_[url] = entries_.begin();
    trim();
  }

  void setLimit(std::size_t bytes) {
    limit_ = bytes;
    trim();
  }

  void remove(const std::string& url) {
    auto it = index_.find(url);
    if (it == index_.end()) return;
    bytes_ -= it->second->second->data().size();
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
  using Entry = std::pair<std::string, std::shared_ptr<Image>>;

  void trim() {
    while (bytes_ > limit_ && entries_.size() > 1) remove(entries_.back().first);
  }

  std::list<Entry> entries_;  // the most recently used first
  std::map<std::string, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
  std::size_t limit_ = RemoteImages::kMemoryBytes;
};

struct RemoteState {
  std::map<std::string, Response> responses;
  RemoteImages::Fetcher fetcher;
  std::vector<std::string> fetched;
  MemoryCache memory;
  std::set<std::uint64_t> live;
  std::uint64_t next = 0;
};

std::shared_ptr<RemoteState> state() { return platform::sharedInstance<RemoteState>(); }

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
  auto s = state();
  const std::uint64_t id = ++s->next;
  s->live.insert(id);
  auto end = [id, url, completion](std::shared_ptr<Image> image, const std::string& error, ImageCacheType type) {
    auto st = state();
    if (!st->live.erase(id)) return;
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
  s->fetched.push_back(url);
  auto arrived = [id, url, progress, end](bool ok, const std::string& bytes, const std::string& error) {
    if (!state()->live.count(id)) return;
    if (!ok) {
      end(nullptr, error.empty() ? "the picture could not be loaded" : error, ImageCacheType::None);
      return;
    }
    // A server sends any size: more than a picture may take is refused unread, and not kept.
    if (bytes.size() > Image::kMaxDataBytes) {
      end(nullptr, "the picture is larger than a picture may be", ImageCacheType::None);
      return;
    }
    const auto total = static_cast<long long>(bytes.size());
    if (progress) {
      progress(total / 2, total);
      if (!state()->live.count(id)) return;
      progress(total, total);
    }
    auto image = Image::imageWithData(bytes, 1.0, url);
    if (!image) {
      end(nullptr, "the data is no picture", ImageCacheType::None);
      return;
    }
    keep(url, image);
    end(image, {}, ImageCacheType::None);
  };
  if (auto it = s->responses.find(url); it != s->responses.end()) {
    const Response r = it->second;
    auto deliver = [arrived, r] {
      static const std::string kNone;
      arrived(r.ok, r.bytes ? *r.bytes : kNone, r.error);
    };
    if (r.delay > 0) {
      platform::RunLoop::main().post_delayed(r.delay, deliver);
    } else {
      platform::RunLoop::main().post(deliver);
    }
  } else if (s->fetcher) {
    s->fetcher(url, [arrived](bool ok, const std::string& bytes, const std::string& error) {
      // Fetchers may answer from any thread; the answer is handled on the main run loop.
      platform::RunLoop::main().post([arrived, ok, bytes, error] { arrived(ok, bytes, error); });
    });
  } else {
    platform::RunLoop::main().post([arrived] { arrived(false, {}, "not found"); });
  }
  return id;
}

std::shared_ptr<Image> RemoteImages::imageFromMemoryCache(const std::string& url) { return state()->memory.find(url); }

std::shared_ptr<Image> RemoteImages::imageFromDiskCache(const std::string& url) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(cachePath(url), ec);
  std::string bytes;
  if (ec || size > Image::kMaxDataBytes || !platform::readFile(cachePath(url), bytes)) return nullptr;
  auto image = Image::imageWithData(bytes, 1.0, url);
  if (image) state()->memory.keep(url, image);
  return image;
}

bool RemoteImages::diskImageExists(const std::string& url) {
  std::error_code ec;
  return std::filesystem::is_regular_file(cachePath(url), ec);
}

void RemoteImages::storeImage(const std::string& url, const std::string& bytes) {
  if (bytes.size() > Image::kMaxDataBytes) return;
  if (auto image = Image::imageWithData(bytes, 1.0, url)) keep(url, image);
}

void RemoteImages::keep(const std::string& url, const std::shared_ptr<Image>& image) {
  state()->memory.keep(url, image);
  platform::writeFileAtomically(cachePath(url), image->data());
}

void RemoteImages::removeImage(const std::string& url) {
  state()->memory.remove(url);
  std::error_code ec;
  std::filesystem::remove(cachePath(url), ec);
}

void RemoteImages::clearMemory() { state()->memory.clear(); }

std::size_t RemoteImages::memoryBytes() { return state()->memory.bytes(); }

void RemoteImages::setMemoryLimit(std::size_t bytes) { state()->memory.setLimit(bytes); }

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

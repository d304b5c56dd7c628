#include "platform/ui/RemoteImage.h"

#include <cstdio>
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
  std::string bytes;
  std::string error;
  double delay = 0;
};

struct RemoteState {
  std::map<std::string, Response> responses;
  RemoteImages::Fetcher fetcher;
  std::vector<std::string> fetched;
  std::map<std::string, std::shared_ptr<Image>> memory;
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
  state()->responses[url] = {true, std::move(bytes), {}, delay};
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
    storeImage(url, bytes);
    end(image, {}, ImageCacheType::None);
  };
  if (auto it = s->responses.find(url); it != s->responses.end()) {
    const Response r = it->second;
    auto deliver = [arrived, r] { arrived(r.ok, r.bytes, r.error); };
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

std::shared_ptr<Image> RemoteImages::imageFromMemoryCache(const std::string& url) {
  auto s = state();
  auto it = s->memory.find(url);
  return it == s->memory.end() ? nullptr : it->second;
}

std::shared_ptr<Image> RemoteImages::imageFromDiskCache(const std::string& url) {
  std::string bytes;
  if (!platform::readFile(cachePath(url), bytes)) return nullptr;
  auto image = Image::imageWithData(bytes, 1.0, url);
  if (image) state()->memory[url] = image;
  return image;
}

bool RemoteImages::diskImageExists(const std::string& url) {
  std::error_code ec;
  return std::filesystem::is_regular_file(cachePath(url), ec);
}

void RemoteImages::storeImage(const std::string& url, const std::string& bytes) {
  auto image = Image::imageWithData(bytes, 1.0, url);
  if (!image) return;
  state()->memory[url] = image;
  platform::writeFileAtomically(cachePath(url), bytes);
}

void RemoteImages::removeImage(const std::string& url) {
  state()->memory.erase(url);
  std::error_code ec;
  std::filesystem::remove(cachePath(url), ec);
}

void RemoteImages::clearMemory() { state()->memory.clear(); }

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

#include "platform/ui/RemoteImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/core/BoundedFolder.h"
#include "platform/core/Home.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/http/PictureTransfers.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/Screen.h"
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

// What a picture shown on the screen needs: the views that show it there (to be given it anew
// when it is kept smaller), and the most pixels one of them shows it at.
struct Shower {
  std::shared_ptr<View> view;
  std::function<void(const std::shared_ptr<Image>&)> give;
};
struct OnView {
  std::vector<Shower> showers;
  Size points;  // the largest view's size
};

// The pictures on view now: by the bytes a view on the screen draws (whoever gave it them: a load
// for the view or anyone who set the image), and by the address a view on the screen asked for
// (its picture may be on its way to it).
struct Showing {
  std::map<const std::string*, OnView> byBytes;
  std::map<std::string, OnView> byUrl;

  const OnView* of(const std::string& url, const std::string* bytes) const {
    if (auto it = byBytes.find(bytes); it != byBytes.end()) return &it->second;
    if (auto it = byUrl.find(url); it != byUrl.end()) return &it->second;
    return nullptr;
  }
};

void noteShown(OnView& on, const View& view) {
  on.points.width = std::max(on.points.width, view.bounds().width());
  on.points.height = std::max(on.points.height, view.bounds().height());
}

using Give = std::function<void(const std::shared_ptr<Image>&)>;
using Visit = std::function<void(const std::shared_ptr<View>& view, const std::shared_ptr<Image>& image, Give give)>;

// Each picture a view on the screen draws (or any view of the windows, `everywhere`), with how to
// give the view another in its place: image views and buttons draw them, whatever their kind
// below that.
void visitShown(const std::shared_ptr<View>& view, const Visit& visit, bool everywhere) {
  if (!everywhere && !view->isVisibleOnScreen()) return;
  auto shown = [&](const std::shared_ptr<Image>& image, Give give) {
    if (image && (everywhere || onScreenRect(*view))) visit(view, image, std::move(give));
  };
  if (auto imageView = std::dynamic_pointer_cast<ImageView>(view)) {
    shown(imageView->image(), [imageView](const std::shared_ptr<Image>& image) { imageView->setImage(image); });
    shown(imageView->highlightedImage(),
          [imageView](const std::shared_ptr<Image>& image) { imageView->setHighlightedImage(image); });
  } else if (auto button = std::dynamic_pointer_cast<Button>(view)) {
    for (ControlState state : {ControlStates::Normal, ControlStates::Highlighted, ControlStates::Disabled,
                               ControlStates::Selected}) {
      shown(button->imageForState(state),
            [button, state](const std::shared_ptr<Image>& image) { button->setImage(image, state); });
      shown(button->backgroundImageForState(state),
            [button, state](const std::shared_ptr<Image>& image) { button->setBackgroundImage(image, state); });
    }
  }
  for (const auto& sub : view->subviews()) visitShown(sub, visit, everywhere);
}

void visitScreen(const Visit& visit, bool everywhere = false) {
  for (const auto& window : Window::windows()) visitShown(window, visit, everywhere);
}

// The memory cache: the bytes of the pictures by address (and the images that hold them), the
// least recently used not on view let go first once their bytes pass its limit (a picture alone
// stays, whatever its size). One on view is never let go: when those on view alone pass the
// limit, they are kept as their views show them, decoded to their size.
class MemoryCache {
 public:
  struct Entry {
    std::string url;
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<Image> image;
    bool reduced = false;
  };

  std::shared_ptr<Image> find(const std::string& url) {
    auto it = index_.find(url);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->image;
  }

  void keep(const std::string& url, std::shared_ptr<const std::string> bytes, std::shared_ptr<Image> image) {
    remove(url);
    bytes_ += bytes->size();
    entries_.push_front(Entry{url, std::move(bytes), std::move(image)});
    index_[url] = entries_.begin();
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
  std::size_t limit() const { return limit_; }
  void setLimit(std::size_t bytes) { limit_ = bytes; }
  bool over() const { return bytes_ > limit_ && entries_.size() > 1; }
  std::list<Entry>& entries() { return entries_; }

  // The entry's picture kept as its smaller bytes (the same picture, for the same room).
  void replace(Entry& entry, std::shared_ptr<const std::string> bytes, std::shared_ptr<Image> image) {
    bytes_ = bytes_ - entry.bytes->size() + bytes->size();
    entry.bytes = std::move(bytes);
    entry.image = std::move(image);
    entry.reduced = true;
  }

 private:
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

// The disk cache's files: its pictures' (a temporary of a write is none).
bool isCacheFile(std::string_view name) { return name.ends_with(".img"); }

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
  // The images the cache handed out, by the key and name they were kept by: one a view shows
  // after its bytes were let go is read again for it, whoever set it there.
  struct Handed {
    std::weak_ptr<Image> image;
    std::string key;
    std::string name;
  };
  std::map<const Image*, Handed> handed;
  std::size_t handedPruneAt = 64;
  // The picture being read again for a view on the screen: on view before the view has it.
  std::string giving;
  platform::BoundedFolder disk{&RemoteImages::cacheFolder, &isCacheFile};
  std::uint64_t diskLimit = RemoteImages::kDiskBytes;
};

std::shared_ptr<RemoteState> state() { return platform::sharedInstance<RemoteState>(); }

// Some picture was let go since the views were last looked at: a view moving may show it. Kept
// apart from the state, so that a view's frame changing costs one test (and makes no state while
// the platform is being reset); left set by a reset, it costs one look at the views.
bool& someLetGo() {
  static bool letGo = false;
  return letGo;
}

RemoteImages::Reducer& reducer() {
  static RemoteImages::Reducer installed = nullptr;
  return installed;
}

void hand(RemoteState& s, const std::shared_ptr<Image>& image, const std::string& key, const std::string& name) {
  s.handed[image.get()] = {image, key, name};
  if (s.handed.size() > s.handedPruneAt) {
    std::erase_if(s.handed, [](const auto& entry) { return entry.second.image.expired(); });
    s.handedPruneAt = std::max<std::size_t>(64, s.handed.size() * 2);
  }
}

Showing showing(const RemoteState& s) {
  Showing result;
  visitScreen([&result](const std::shared_ptr<View>& view, const std::shared_ptr<Image>& image, Give give) {
    const auto bytes = image->sharedData();
    if (!bytes) return;
    OnView& on = result.byBytes[bytes.get()];
    on.showers.push_back({view, std::move(give)});
    noteShown(on, *view);
  });
  for (const auto& [key, watch] : s.watches) {
    auto view = watch.view.lock();
    if (!view || !liesOnScreen(*view)) continue;
    OnView& on = result.byUrl[watch.url];
    on.showers.push_back({view, nullptr});
    noteShown(on, *view);
  }
  return result;
}

// The picture kept as its views on the screen show it: decoded to the device pixels of the largest
// (covering it whatever the view's content mode fits it by), the same size in points. None when it
// cannot be made smaller.
std::shared_ptr<const std::string> reducedBytes(const MemoryCache::Entry& entry, const OnView& on) {
  const auto pixels = Image::pixelSizeOfData(*entry.bytes);
  if (!reducer() || !pixels || pixels->width <= 0 || pixels->height <= 0) return nullptr;
  const double scale = Screen::mainScreen().scale();
  const double factor = std::min(
      1.0, std::max(on.points.width * scale / pixels->width, on.points.height * scale / pixels->height));
  const auto width = static_cast<std::uint32_t>(std::max(1.0, std::ceil(pixels->width * factor)));
  const auto height = static_cast<std::uint32_t>(std::max(1.0, std::ceil(pixels->height * factor)));
  std::string smaller = reducer()(*entry.bytes, width, height);
  // Bytes the decoder cannot read (or past its bounds) draw as their placeholder, whole or not: of
  // them, only their pixel size is kept (a server sends any bytes, for every picture of a screen).
  if (smaller.empty())
    smaller = RemoteImages::pngBytes(static_cast<unsigned>(pixels->width), static_cast<unsigned>(pixels->height));
  if (smaller.size() >= entry.bytes->size()) return nullptr;
  return std::make_shared<const std::string>(std::move(smaller));
}

// Past the limit: the least recently used pictures not on view go; then, while those on view
// alone pass it, they are kept smaller, the least recently used first, and the views that show
// them are given the smaller one. A picture on view that cannot be made smaller stays whole.
void trimMemory(RemoteState& s) {
  MemoryCache& memory = s.memory;
  if (memory.bytes() <= memory.limit()) return;
  const Showing shown = showing(s);
  auto& entries = memory.entries();
  bool letGo = false;
  for (auto it = entries.end(); it != entries.begin() && memory.over();) {
    --it;
    if (it->url == s.giving || shown.of(it->url, it->bytes.get())) continue;
    const std::string url = it->url;
    it = std::next(it);
    memory.remove(url);
    letGo = true;
  }
  for (auto it = entries.end(); it != entries.begin() && memory.bytes() > memory.limit();) {
    --it;
    const OnView* on = shown.of(it->url, it->bytes.get());
    if (!on || it->reduced) continue;
    auto smaller = reducedBytes(*it, *on);
    it->reduced = true;  // tried once: it is not decoded again at each trim
    if (!smaller) continue;
    auto image = Image::imageWithHeldData(smaller, 1.0, it->image->source());
    if (!image) continue;
    image = image->withSize(it->image->size(), it->image->scale());
    if (auto handed = s.handed.find(it->image.get()); handed != s.handed.end())
      hand(s, image, handed->second.key, handed->second.name);
    const auto old = it->bytes;  // held until its views are given the new one
    memory.replace(*it, std::move(smaller), image);
    if (auto byBytes = shown.byBytes.find(old.get()); byBytes != shown.byBytes.end()) {
      for (const auto& shower : byBytes->second.showers) {
        shower.give(image);
        if (auto watch = s.watches.find(shower.view.get()); watch != s.watches.end() && watch->second.given &&
                                                             watch->second.given->sharedData() == old)
          watch->second.given = image;
      }
    }
  }
  if (letGo) {
    // A view that shows one of them may come on the screen, or be on it without its cache's word.
    someLetGo() = true;
    RemoteImages::viewsMoved();
  }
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

std::string fileNameOf(const std::string& url) { return RemoteImages::cachePath(url).filename().string(); }

// A picture on disk was used: it goes last, in this run and (by its file's time) the next.
void touchDisk(RemoteState& s, const std::string& url) { s.disk.used(fileNameOf(url)); }

// Room for `incoming` more bytes within the disk's limit: the least recently used files go first,
// not those of pictures on view nor the one being written.
void makeDiskRoom(RemoteState& s, std::uint64_t incoming, const std::string& writing) {
  s.disk.makeRoom(incoming, s.diskLimit, [&s, &writing] {
    std::set<std::string> staying{writing};
    const Showing shown = showing(s);
    for (const auto& [url, on] : shown.byUrl) staying.insert(fileNameOf(url));
    for (auto& entry : s.memory.entries()) {
      if (shown.byBytes.count(entry.bytes.get())) staying.insert(fileNameOf(entry.url));
    }
    return std::optional(std::move(staying));
  });
}

// The picture's bytes written to the disk cache within its limit; false when the disk refused
// them (the memory cache still has them, and a later load downloads them again).
bool writeDisk(RemoteState& s, const std::string& url, const std::string& bytes) {
  const std::string name = fileNameOf(url);
  makeDiskRoom(s, bytes.size(), name);
  if (!platform::writeFileAtomically(RemoteImages::cachePath(url), bytes)) return false;
  s.disk.wrote(name, bytes.size());
  return true;
}

// The picture in the bytes, kept in the memory cache under `key` (and on disk, unless it came
// from there), as the cache keeps it (smaller, when its views on the screen and the others
// pass the limit); none when the bytes are no picture. The same picture come again (two loads
// of one address at once) leaves the one the cache holds, which views may show, unless it is
// `replaced` (a picture stored anew).
std::shared_ptr<Image> keep(const std::string& key, std::shared_ptr<const std::string> bytes, const std::string& source,
                            bool toDisk, bool replaced = false) {
  auto s = state();
  if (!replaced) {
    if (auto held = s->memory.find(key)) return held;
  }
  auto image = Image::imageWithHeldData(bytes, 1.0, source);
  if (!image) return nullptr;
  if (toDisk) writeDisk(*s, key, *bytes);
  hand(*s, image, key, source);
  s->memory.keep(key, std::move(bytes), image);
  trimMemory(*s);
  if (auto kept = s->memory.find(key)) return kept;
  return image;
}

// A picture a view on the screen shows after its bytes were let go, read again from the memory
// cache, the disk cache or its file and given to the view. One only a download brings again
// comes through the view's own load (`showAgain`).
void giveAgain(RemoteState& s, const std::shared_ptr<Image>& image, const Give& give) {
  auto it = s.handed.find(image.get());
  if (it == s.handed.end() || it->second.image.lock() != image) return;
  const auto handed = it->second;
  s.giving = handed.key;
  std::shared_ptr<Image> again;
  if (handed.key.starts_with("file://")) {
    again = RemoteImages::imageAtPath(handed.key.substr(7), handed.name);
  } else if (!(again = RemoteImages::imageFromMemoryCache(handed.key)) && RemoteImages::diskImageExists(handed.key)) {
    again = RemoteImages::imageFromDiskCache(handed.key);
  }
  s.giving.clear();
  if (again && !again->isLetGo()) give(again);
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
  // A file the disk refuses to read (or that holds no picture) is downloaded again, not lost.
  if (RemoteImages::diskImageExists(url)) {
    if (auto image = RemoteImages::imageFromDiskCache(url)) {
      turn->release();
      end(image, {}, ImageCacheType::Disk);
      return;
    }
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
  std::weak_ptr<RemoteState> weak = s;
  const bool forView = view != nullptr;
  auto download = [weak, id, url, progress, end, weakView, forView] {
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
  };
  if (diskImageExists(url)) {
    platform::RunLoop::main().post([end, url, download] {
      if (auto image = imageFromDiskCache(url)) {
        end(image, {}, ImageCacheType::Disk);
      } else {
        download();  // the disk refused it: the file stays, the picture comes from the server
      }
    });
    return id;
  }
  download();
  return id;
}

void RemoteImages::viewsMoved() {
  // Cheap when nothing was let go: every view's frame tells it.
  if (!someLetGo()) return;
  auto s = state();
  if (s->showPosted) return;
  s->showPosted = true;
  std::weak_ptr<RemoteState> weak = s;
  platform::RunLoop::main().post([weak] {
    auto st = weak.lock();
    if (!st) return;
    st->showPosted = false;
    std::vector<std::function<void()>> again;
    bool waiting = false;
    for (auto it = st->watches.begin(); it != st->watches.end();) {
      auto view = it->second.view.lock();
      if (!view) {
        it = st->watches.erase(it);
        continue;
      }
      Watch& watch = it->second;
      if (watch.given && watch.showAgain && watch.given->isLetGo()) {
        if (liesOnScreen(*view)) {
          watch.given.reset();  // asked once, until it is given again
          again.push_back(watch.showAgain);
        } else {
          waiting = true;
        }
      }
      ++it;
    }
    for (const auto& show : again) show();
    // What views show without having asked for it through a load of theirs (a picture from a
    // file, set on a button), and what the loads above found at once.
    std::vector<std::pair<std::shared_ptr<Image>, Give>> shownLetGo;
    visitScreen(
        [&shownLetGo, &waiting](const std::shared_ptr<View>& view, const std::shared_ptr<Image>& image, Give give) {
          if (!image->isLetGo()) return;
          if (liesOnScreen(*view)) {
            shownLetGo.emplace_back(image, std::move(give));
          } else {
            waiting = true;
          }
        },
        true);
    for (const auto& [image, give] : shownLetGo) giveAgain(*st, image, give);
    someLetGo() = waiting;
  });
}

std::shared_ptr<Image> RemoteImages::imageAtPath(const std::string& path, const std::string& name) {
  if (path.empty()) return nullptr;
  const std::string key = "file://" + path;
  if (auto image = imageFromMemoryCache(key)) return image;
  auto bytes = readPicture(path);
  return bytes ? keep(key, std::move(bytes), name, false) : nullptr;
}

std::shared_ptr<Image> RemoteImages::imageFromMemoryCache(const std::string& url) {
  auto s = state();
  auto image = s->memory.find(url);
  if (image) touchDisk(*s, url);
  return image;
}

std::shared_ptr<Image> RemoteImages::imageFromDiskCache(const std::string& url) {
  auto bytes = readPicture(cachePath(url));
  if (!bytes) return nullptr;
  touchDisk(*state(), url);
  return keep(url, std::move(bytes), url, false);
}

bool RemoteImages::diskImageExists(const std::string& url) {
  std::error_code ec;
  return std::filesystem::is_regular_file(cachePath(url), ec);
}

void RemoteImages::storeImage(const std::string& url, const std::string& bytes) {
  if (bytes.size() > Image::kMaxDataBytes) return;
  keep(url, std::make_shared<const std::string>(bytes), url, true, true);
}

void RemoteImages::removeImage(const std::string& url) {
  auto s = state();
  s->memory.remove(url);
  someLetGo() = true;
  std::error_code ec;
  std::filesystem::remove(cachePath(url), ec);
  if (!ec) s->disk.removed(fileNameOf(url));
}

void RemoteImages::clearMemory() {
  auto s = state();
  s->memory.clear();
  someLetGo() = true;
}

std::size_t RemoteImages::memoryBytes() { return state()->memory.bytes(); }

void RemoteImages::setMemoryLimit(std::size_t bytes) {
  auto s = state();
  s->memory.setLimit(bytes);
  trimMemory(*s);
}

void RemoteImages::setDiskLimit(std::uint64_t bytes) {
  auto s = state();
  s->diskLimit = bytes;
  makeDiskRoom(*s, 0, {});
}

void RemoteImages::setReducer(Reducer reduce) { reducer() = reduce; }

bool RemoteImages::clearDisk() {
  auto s = state();
  std::error_code ec;
  std::filesystem::remove_all(cacheFolder(), ec);
  s->disk.reread();  // what is left, if anything, is read again
  return !ec;
}

std::uint64_t RemoteImages::diskSize() { return state()->disk.bytes(); }

std::size_t RemoteImages::diskCount() { return state()->disk.count(); }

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

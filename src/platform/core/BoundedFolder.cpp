/*
 * Keeps a ledger of the counted files in one folder, with their sizes and order of use, and
 * deletes the least recently used when space is needed. The folder is listed once, on first need;
 * after that the ledger follows only what used, wrote and removed report, so callers must report
 * their own changes. A rising counter, lastUse_, ranks the files within a run, and modification
 * times carry the order to the next.
 */
#include "platform/core/BoundedFolder.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

BoundedFolder::BoundedFolder(std::filesystem::path (*folder)(), bool (*counted)(std::string_view name))
    : folder_(folder), counted_(counted) {}

// Read from the folder's listing when first needed: a run knows what the folder holds from its start.
std::map<std::string, BoundedFolder::File>& BoundedFolder::files() {
  if (files_) return *files_;
  // Set before the listing, so a folder that can't be read counts as empty and is not listed
  // again.
  files_.emplace();
  bytes_ = 0;
  struct Found {
    std::string name;
    std::uint64_t bytes;
    std::filesystem::file_time_type time;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder_(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code fileEc;
    std::string name = it->path().filename().string();
    if (!counted_(name) || !it->is_regular_file(fileEc)) continue;
    const auto bytes = it->file_size(fileEc);
    if (fileEc) continue;
    const auto time = it->last_write_time(fileEc);
    // A file whose time can't be read ranks as the oldest, so it is among the first to go.
    found.push_back({std::move(name), bytes, fileEc ? std::filesystem::file_time_type::min() : time});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
  for (const auto& file : found) {
    (*files_)[file.name] = {file.bytes, ++lastUse_};
    bytes_ += file.bytes;
  }
  return *files_;
}

std::uint64_t BoundedFolder::bytes() {
  files();
  return bytes_;
}

std::size_t BoundedFolder::count() { return files().size(); }

void BoundedFolder::used(const std::string& name) {
  auto& all = files();
  auto it = all.find(name);
  if (it == all.end()) return;
  it->second.used = ++lastUse_;
  std::error_code ec;  // a disk that refuses it keeps the older time: the order of this run holds
  std::filesystem::last_write_time(folder_() / name, std::filesystem::file_time_type::clock::now(), ec);
}

void BoundedFolder::wrote(const std::string& name, std::uint64_t bytes) {
  auto& all = files();
  // A rewritten file's old size comes off first: with 1000 bytes held, 300 rewritten as 500 gives
  // 1200.
  if (auto it = all.find(name); it != all.end()) bytes_ -= it->second.bytes;
  all[name] = {bytes, ++lastUse_};
  bytes_ += bytes;
}

void BoundedFolder::removed(const std::string& name) {
  if (!files_) return;  // the listing, when read, will not have it
  auto it = files_->find(name);
  if (it == files_->end()) return;
  bytes_ -= it->second.bytes;
  files_->erase(it);
}

void BoundedFolder::makeRoom(std::uint64_t incoming, std::uint64_t limit,
                             const std::function<std::optional<std::set<std::string>>()>& staying) {
  auto& all = files();
  if (bytes_ + incoming <= limit) return;
  // Asked only once room is short; no answer means nothing is deleted. With limit 1000, 900 held
  // and 200 incoming, removing 60 leaves 1040, so the next oldest goes too.
  const auto stay = staying();
  if (!stay) return;
  // Names are copied out because removed() erases from the map being walked here.
  std::vector<std::pair<std::uint64_t, std::string>> order;
  for (const auto& [name, file] : all) {
    if (!stay->count(name)) order.emplace_back(file.used, name);
  }
  std::sort(order.begin(), order.end());
  const auto folder = folder_();
  for (const auto& [used, name] : order) {
    if (bytes_ + incoming <= limit) break;
    std::error_code ec;
    std::filesystem::remove(folder / name, ec);
    // A file that can't be deleted stays counted, so the total may still exceed the limit at the
    // end.
    if (ec) continue;
    removed(name);
  }
}

}  // namespace platform

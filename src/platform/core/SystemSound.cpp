/*
 * Sound ids map to file names in one shared record, which also holds the log of plays: creating
 * adds an entry, playing looks it up and appends to the log, disposing removes the entry.
 */
#include "platform/core/SystemSound.h"

#include <map>
#include <memory>

#include "platform/core/Reset.h"

namespace platform {

namespace {

struct Sounds {
  std::map<unsigned, std::string> files;
  unsigned nextId = 1;
  std::vector<std::string> played;
};

std::shared_ptr<Sounds> sounds() { return sharedInstance<Sounds>(); }

}  // namespace

std::optional<unsigned> SystemSound::createWithFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  auto s = sounds();
  // Ids count up and are not handed out again after dispose(), so playing a disposed id records
  // nothing.
  const unsigned id = s->nextId++;
  s->files[id] = file.filename().string();
  return id;
}

void SystemSound::play(unsigned soundId) {
  auto s = sounds();
  if (soundId == kVibrate) {
    s->played.push_back("vibrate");
  } else if (auto it = s->files.find(soundId); it != s->files.end()) {
    s->played.push_back(it->second);
  }
}

void SystemSound::dispose(unsigned soundId) { sounds()->files.erase(soundId); }

std::vector<std::string> SystemSound::played() { return sounds()->played; }

}  // namespace platform

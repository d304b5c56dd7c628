#include "platform/outside/InstantMessaging.h"
#include "platform/outside/InstantMessagingInternal.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/BoundedFolder.h"
#include "platform/core/Home.h"
#include "platform/core/Reset.h"

namespace platform::outside {

using namespace messaging;

namespace {

// The client's own files: it names them itself (a temporary of a write is none).
bool isPictureFile(std::string_view name) { return !name.empty() && fileNameOf(std::string(name)) == name; }

// The pictures' folder, within its bound.
struct PictureFiles {
  BoundedFolder folder{&picturesFolder, &isPictureFile};
  std::uint64_t limit = LocalInstantMessaging::kFilesBytes;
};

std::shared_ptr<PictureFiles> pictureFiles() { return sharedInstance<PictureFiles>(); }

// What must stay: the pictures of the messages still to be sent (what the installed client keeps
// for this run among them), and the one being written.
std::optional<std::set<std::string>> picturesStaying(const std::string& writing) {
  const auto client = LocalInstantMessaging::installed();
  auto staying = client ? client->picturesToSend() : keptPictureFiles();
  if (staying) staying->insert(writing);
  return staying;
}

}  // namespace

namespace messaging {

void makeRoomForPicture(const std::filesystem::path& file, std::uint64_t bytes) {
  auto files = pictureFiles();
  const std::string name = file.filename().string();
  files->folder.makeRoom(bytes, files->limit, [&name] { return picturesStaying(name); });
}

void wrotePicture(const std::filesystem::path& file, std::uint64_t bytes) {
  pictureFiles()->folder.wrote(file.filename().string(), bytes);
}

bool writePicture(const std::filesystem::path& file, const std::string& bytes) {
  makeRoomForPicture(file, bytes.size());
  if (!writeFileAtomically(file, bytes)) return false;
  wrotePicture(file, bytes.size());
  return true;
}

void usedPicture(const std::filesystem::path& file) { pictureFiles()->folder.used(file.filename().string()); }

}  // namespace messaging

void LocalInstantMessaging::setFilesLimit(std::uint64_t bytes) {
  auto files = pictureFiles();
  files->limit = bytes;
  files->folder.makeRoom(0, bytes, [] { return picturesStaying({}); });
}

bool LocalInstantMessaging::clearCachedFiles() {
  // Without knowing which pictures are still to be sent, none goes.
  const auto staying = picturesToSend();
  if (!staying) return false;
  const auto folder = picturesFolder();
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return !ec;
  std::vector<std::filesystem::path> going;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (!staying->count(it->path().filename().string())) going.push_back(it->path());
  }
  bool cleared = !ec;
  for (const auto& file : going) {
    std::error_code removeEc;
    std::filesystem::remove(file, removeEc);
    cleared = cleared && !removeEc;
  }
  pictureFiles()->folder.reread();
  return cleared;
}

}  // namespace platform::outside

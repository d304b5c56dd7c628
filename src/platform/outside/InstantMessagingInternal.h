#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/JsonFwd.h"
#include "platform/outside/InstantMessaging.h"

// What the local messaging client's own sources share; nothing else includes it.
// InstantMessagingAnswers.cpp reads and writes messages as the service has them,
// InstantMessagingPictures.cpp keeps pictures on the device, InstantMessagingFiles.cpp within
// their bound.
namespace platform::outside::messaging {

// Only letters, digits, '-' and '_' reach a file name, so nothing the service sends can leave
// the pictures' folder.
std::string fileNameOf(const std::string& text);
std::filesystem::path picturesFolder();
// Where the device keeps the picture at a service address: the last part of its path.
std::filesystem::path localFileFor(const std::string& remotePath, bool thumbnail);
// Writes a picture of the pictures' folder within the folder's bound: the least recently used
// files make room, never one a message still to be sent needs. False when the disk refused it.
bool writePicture(const std::filesystem::path& file, const std::string& bytes);
// The two halves of writePicture, for a picture written elsewhere (by the worker): room made for it
// before, and it counted once written.
void makeRoomForPicture(const std::filesystem::path& file, std::uint64_t bytes);
void wrotePicture(const std::filesystem::path& file, std::uint64_t bytes);
// A picture of the pictures' folder was used: it goes last.
void usedPicture(const std::filesystem::path& file);
// The names of the pictures' files the messages kept on the device (of every account) are sent
// again from; none when the disk would not read them.
std::optional<std::set<std::string>> keptPictureFiles();
// Gives a picture body its size (points) and its thumbnail's, which keeps the picture's
// proportions inside a square of LocalInstantMessaging::kThumbnailSide.
void sizePicture(IMMessageBody& body, double width, double height);

std::string textAt(const Value& item, const char* key);
// A message as the service sends it; none for anything that is not one.
std::shared_ptr<IMMessage> messageFrom(const Value& item);
// A message as the client hands it to the service, pictures still to be sent included.
Json messageJson(const IMMessage& message);
// The ids of messages, as a request tells them.
Json idsJson(const std::set<std::string>& ids);

}  // namespace platform::outside::messaging

namespace platform::outside {

// The pictures of a message on their way to the device as they came: written once, by the worker
// or by the client as the run ends, whichever comes first (the other finds them done). Any thread:
// the files never change, the rest is the lock's.
struct LocalInstantMessaging::Originals {
  struct Picture {
    std::filesystem::path file;
    std::shared_ptr<const std::string> bytes;  // shared with whoever else has them, never changed
    bool written = false;
  };
  std::mutex mutex;
  bool done = false;
  std::vector<Picture> pictures;

  // Writes each one not written yet; a no-op once done.
  void write();
};

}  // namespace platform::outside

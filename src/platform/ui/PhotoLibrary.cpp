#include "platform/ui/PhotoLibrary.h"

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Image.h"

namespace ui {

namespace {

struct Album {
  PhotoAuthorizationStatus status = PhotoAuthorizationStatus::Authorized;
  std::vector<std::shared_ptr<Image>> images;
  std::vector<std::shared_ptr<Image>> photos;
  // The bytes of both, held.
  std::vector<std::shared_ptr<const std::string>> bytes;
  std::optional<std::string> nextFailure;
};

// Dropped by resetAll, so each test starts with an empty album and the permission given.
Album& album() { return *platform::sharedInstance<Album>(); }

}  // namespace

PhotoAuthorizationStatus PhotoLibrary::authorizationStatus() { return album().status; }

void PhotoLibrary::setAuthorizationStatus(PhotoAuthorizationStatus status) { album().status = status; }

void PhotoLibrary::writeImageToSavedPhotosAlbum(const std::shared_ptr<Image>& image,
                                                std::function<void(std::optional<std::string> error)> completion) {
  std::optional<std::string> error = std::move(album().nextFailure);
  album().nextFailure.reset();
  if (!error && !image) error = "no image";
  if (!error) {
    album().images.push_back(image);
    // The album keeps the picture's bytes: a remote picture's would go with the memory cache's room.
    album().bytes.push_back(image->sharedData());
  }
  platform::RunLoop::main().post([completion = std::move(completion), error] {
    if (completion) completion(error);
  });
}

const std::vector<std::shared_ptr<Image>>& PhotoLibrary::savedImages() { return album().images; }

std::vector<std::shared_ptr<Image>> PhotoLibrary::photos() {
  auto all = album().photos;
  all.insert(all.end(), album().images.begin(), album().images.end());
  return all;
}

void PhotoLibrary::addPhoto(const std::shared_ptr<Image>& image) {
  if (image) {
    album().photos.push_back(image);
    album().bytes.push_back(image->sharedData());
  }
}

void PhotoLibrary::failNextWrite(const std::string& error) { album().nextFailure = error; }

}  // namespace ui

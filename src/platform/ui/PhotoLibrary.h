#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Image;

// The phone's photo album, as far as the app uses it: the user's permission and saving a
// picture into the saved-photos album. Here the album is a list that tests and `vorn` read;
// tests set the permission and can make the next write fail. Main run loop only.
enum class PhotoAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class PhotoLibrary {
 public:
  static PhotoAuthorizationStatus authorizationStatus();
  static void setAuthorizationStatus(PhotoAuthorizationStatus status);

  // Saves the picture; `completion` runs on a later turn with the error text, none on success.
  static void writeImageToSavedPhotosAlbum(const std::shared_ptr<Image>& image,
                                           std::function<void(std::optional<std::string> error)> completion);
  // The pictures saved so far.
  static const std::vector<std::shared_ptr<Image>>& savedImages();
  // The album's pictures as a picker lists them: those the phone had (addPhoto), then those
  // saved since.
  static std::vector<std::shared_ptr<Image>> photos();
  // A picture the phone's album holds (tests, `vorn`).
  static void addPhoto(const std::shared_ptr<Image>& image);
  // The next write fails with this text.
  static void failNextWrite(const std::string& error);
};

}  // namespace ui

/*
 * Passes the lookup straight to the remote pictures' code and keeps no state.
 */
#include "chat/ChatPictures.h"

#include "platform/ui/RemoteImage.h"

namespace vorn {

std::shared_ptr<ui::Image> ChatPictures::pictureAtPath(const std::string& path, const std::string& name) {
  return ui::RemoteImages::imageAtPath(path, name);
}

}  // namespace vorn

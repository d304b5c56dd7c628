#include "chat/ChatPictures.h"

#include "platform/core/Home.h"
#include "platform/ui/Image.h"

namespace vorn {

std::shared_ptr<ui::Image> ChatPictures::pictureAtPath(const std::string& path, const std::string& name) {
  std::string bytes;
  if (path.empty() || !platform::readFile(path, bytes)) return nullptr;
  return ui::Image::imageWithData(bytes, 1.0, name);
}

}  // namespace vorn

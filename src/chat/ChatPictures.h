#pragma once

#include <memory>
#include <string>
#include "platform/ui/Forward.h"

namespace vorn {

// Pictures of the chat as the device keeps them. Main run loop only.
class ChatPictures {
 public:
  // The picture in the file (PNG, JPEG or GIF), shown by `name` (the body's display name: the
  // file's own name changes from device to device); none when there is no such file, it is larger
  // than a picture may be or it is no picture. Its bytes are held by the remote pictures' memory
  // cache, within its bound: once let go it draws as missing, until it is asked for again.
  static std::shared_ptr<ui::Image> pictureAtPath(const std::string& path, const std::string& name);
};

}  // namespace vorn

#include "platform/core/Pasteboard.h"

#include "platform/core/Reset.h"

namespace platform {

std::shared_ptr<Pasteboard> Pasteboard::general() { return sharedInstance<Pasteboard>(); }

}  // namespace platform

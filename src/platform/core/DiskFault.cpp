/*
 * Sorts an errno value by a plain switch, which never yields unopenable.
 */
#include "platform/core/DiskFault.h"

#include <cerrno>

namespace platform {

DiskFault diskFaultOfErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DiskFault::full;
    case EIO:
      return DiskFault::failing;
    default:
      return DiskFault::none;
  }
}

}  // namespace platform

#pragma once

namespace platform {

// Why the disk refused a file operation, as far as the user is told apart: a disk with no room
// (or no file entry) left, which freeing some space mends; a disk that fails to read or write; a
// file the system does not let be opened.
enum class DiskFault {
  none,
  full,
  failing,
  unopenable,
};

// The fault a system error of a refused file operation names: full for no room, no file entry or
// no quota left (ENOSPC, EDQUOT) and for a file past the size the system allows (EFBIG), failing
// for an I/O error (EIO); none for any other, which says nothing of the disk.
DiskFault diskFaultOfErrno(int error);

}  // namespace platform

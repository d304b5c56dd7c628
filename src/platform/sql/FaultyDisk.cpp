#include "platform/sql/FaultyDisk.h"

#include <atomic>
#include <filesystem>
#include <mutex>

#include <sqlite3.h>

namespace platform::sql {

namespace {

// What the layer does now; read by every connection's thread.
struct Faults {
  std::atomic<bool> active{false};
  std::atomic<int> writesLeft{-1};  // -1: no limit
  std::atomic<bool> ioError{false};
  std::atomic<std::int64_t> room{-1};  // bytes the files may still grow by; -1: no limit
  std::atomic<int> writesDone{0};
  std::atomic<int> failuresGiven{0};
};

Faults& faults() {
  static Faults state;
  return state;
}

sqlite3_vfs* gReal = nullptr;  // the layer it passes to: SQLite's default when first made

// Whether this write is refused; counts it either way.
bool refuseWrite() {
  auto& f = faults();
  if (!f.active.load()) return false;
  int left = f.writesLeft.load();
  while (left > 0 && !f.writesLeft.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 0) {
    ++f.failuresGiven;
    return true;
  }
  ++f.writesDone;
  return false;
}

// Truncations and syncs fail only on a failing disk, and only once writes do.
bool refuseOther() {
  auto& f = faults();
  if (!f.active.load() || !f.ioError.load() || f.writesLeft.load() != 0) return false;
  ++f.failuresGiven;
  return true;
}

// Takes `bytes` of the room left; false (nothing taken) when there is not that much.
bool takeRoom(std::int64_t bytes) {
  auto& f = faults();
  std::int64_t left = f.room.load();
  while (true) {
    if (left < 0 || bytes <= 0) return true;
    if (left < bytes) return false;
    if (f.room.compare_exchange_weak(left, left - bytes)) return true;
  }
}

void giveRoom(std::int64_t bytes) {
  auto& f = faults();
  std::int64_t left = f.room.load();
  while (left >= 0 && bytes > 0 && !f.room.compare_exchange_weak(left, left + bytes)) {
  }
}

struct File {
  sqlite3_file base;
  sqlite3_file* real;  // SQLite's own file, in the memory right after this one
  bool deleteOnClose;  // a temporary file, whose bytes its closing gives back
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
const sqlite3_io_methods* io(sqlite3_file* file) { return real(file)->pMethods; }

std::int64_t sizeOf(sqlite3_file* f) {
  sqlite3_int64 size = 0;
  return io(f)->xFileSize(real(f), &size) == SQLITE_OK ? size : 0;
}

int fileClose(sqlite3_file* f) {
  if (reinterpret_cast<File*>(f)->deleteOnClose && faults().active.load()) giveRoom(sizeOf(f));
  return io(f)->xClose(real(f));
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return io(f)->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  const int refusal = faults().ioError.load() ? SQLITE_IOERR_WRITE : SQLITE_FULL;
  if (refuseWrite()) return refusal;
  if (faults().active.load() && !takeRoom(offset + amount - sizeOf(f))) {
    ++faults().failuresGiven;
    return refusal;
  }
  return io(f)->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (refuseOther()) return SQLITE_IOERR_TRUNCATE;
  const std::int64_t before = faults().active.load() ? sizeOf(f) : 0;
  const int rc = io(f)->xTruncate(real(f), size);
  if (rc == SQLITE_OK && before > size) giveRoom(before - size);
  return rc;
}
int fileSync(sqlite3_file* f, int flags) {
  if (refuseOther()) return SQLITE_IOERR_FSYNC;
  return io(f)->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return io(f)->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return io(f)->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return io(f)->xUnlock(real(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return io(f)->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return io(f)->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return io(f)->xSectorSize(real(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return io(f)->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return io(f)->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) { return io(f)->xShmLock(real(f), offset, n, flags); }
void fileShmBarrier(sqlite3_file* f) { io(f)->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return io(f)->xShmUnmap(real(f), deleteFlag); }
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return io(f)->xFetch(real(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return io(f)->xUnfetch(real(f), offset, page); }

// The methods of a file whose own methods are of version 1, 2 or 3: the later ones only when
// SQLite's file has them.
const sqlite3_io_methods* methodsFor(int version) {
  static const sqlite3_io_methods kMethods[3] = {
      {1, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
       fileCheckReservedLock, fileControl, fileSectorSize, fileDeviceCharacteristics, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr},
      {2, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
       fileCheckReservedLock, fileControl, fileSectorSize, fileDeviceCharacteristics, fileShmMap, fileShmLock,
       fileShmBarrier, fileShmUnmap, nullptr, nullptr},
      {3, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
       fileCheckReservedLock, fileControl, fileSectorSize, fileDeviceCharacteristics, fileShmMap, fileShmLock,
       fileShmBarrier, fileShmUnmap, fileFetch, fileUnfetch},
  };
  return &kMethods[version >= 3 ? 2 : version == 2 ? 1 : 0];
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<File*>(file);
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  shim->real->pMethods = nullptr;
  shim->deleteOnClose = (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
  const int rc = gReal->xOpen(gReal, name, shim->real, flags, outFlags);
  // SQLite closes a file whose methods are set, also after a failed open.
  shim->base.pMethods = shim->real->pMethods ? methodsFor(shim->real->pMethods->iVersion) : nullptr;
  return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
  std::error_code ec;
  const auto size = faults().active.load() ? std::filesystem::file_size(name, ec) : 0;
  const int rc = gReal->xDelete(gReal, name, syncDir);
  if (rc == SQLITE_OK && !ec) giveRoom(static_cast<std::int64_t>(size));
  return rc;
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return gReal->xFullPathname(gReal, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { gReal->xDlError(gReal, size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return gReal->xDlSym(gReal, handle, symbol); }
void vfsDlClose(sqlite3_vfs*, void* handle) { gReal->xDlClose(gReal, handle); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return gReal->xRandomness(gReal, size, out); }
int vfsSleep(sqlite3_vfs*, int microseconds) { return gReal->xSleep(gReal, microseconds); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out) { return gReal->xGetLastError(gReal, size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

// Made and registered once: connections opened through it point at it until they close.
sqlite3_vfs* faultyVfs() {
  static sqlite3_vfs vfs = [] {
    gReal = sqlite3_vfs_find(nullptr);
    sqlite3_vfs made{};
    made.iVersion = 2;
    made.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    made.mxPathname = gReal->mxPathname;
    made.zName = "vorn-faulty-disk";
    made.xOpen = vfsOpen;
    made.xDelete = vfsDelete;
    made.xAccess = vfsAccess;
    made.xFullPathname = vfsFullPathname;
    made.xDlOpen = vfsDlOpen;
    made.xDlError = vfsDlError;
    made.xDlSym = vfsDlSym;
    made.xDlClose = vfsDlClose;
    made.xRandomness = vfsRandomness;
    made.xSleep = vfsSleep;
    made.xCurrentTime = vfsCurrentTime;
    made.xGetLastError = vfsGetLastError;
    made.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    return made;
  }();
  return &vfs;
}

std::mutex gRegistration;

}  // namespace

FaultyDisk::FaultyDisk() {
  std::lock_guard lock(gRegistration);
  heal();
  faults().writesDone = 0;
  faults().failuresGiven = 0;
  sqlite3_vfs_register(faultyVfs(), 1);
  faults().active = true;
}

FaultyDisk::~FaultyDisk() {
  std::lock_guard lock(gRegistration);
  faults().active = false;
  sqlite3_vfs_register(gReal, 1);
}

void FaultyDisk::failWritesAfter(int writes, Failure failure) {
  faults().ioError = failure == Failure::ioError;
  faults().writesLeft = writes < 0 ? 0 : writes;
}

void FaultyDisk::leaveRoom(std::int64_t bytes, Failure failure) {
  faults().ioError = failure == Failure::ioError;
  faults().room = bytes < 0 ? 0 : bytes;
}

void FaultyDisk::heal() {
  faults().writesLeft = -1;
  faults().room = -1;
}

int FaultyDisk::writesDone() const { return faults().writesDone.load(); }

int FaultyDisk::failuresGiven() const { return faults().failuresGiven.load(); }

}  // namespace platform::sql

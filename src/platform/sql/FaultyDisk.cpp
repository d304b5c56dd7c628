#include "platform/sql/FaultyDisk.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>

#include <sqlite3.h>

namespace platform::sql {

namespace {

// What the layer refuses of one kind of operation.
struct Budget {
  std::atomic<int> left{-1};  // operations that still go through; -1: no limit
  std::atomic<bool> once{false};
  std::atomic<bool> ioError{false};
  std::atomic<int> done{0};
};

// What the layer does now; read by every connection's thread.
struct Faults {
  std::atomic<bool> active{false};
  Budget budgets[4];
  std::atomic<std::int64_t> room{-1};  // bytes the files may still grow by; -1: no limit
  std::atomic<bool> roomIoError{false};
  std::atomic<int> failuresGiven{0};
};

Faults& faults() {
  static Faults state;
  return state;
}

Budget& budget(FaultyDisk::Operation operation) { return faults().budgets[static_cast<int>(operation)]; }

sqlite3_vfs* gReal = nullptr;  // the layer it passes to: SQLite's default when first made

// Whether this operation is refused; counts it either way.
bool refuse(FaultyDisk::Operation operation) {
  auto& f = faults();
  if (!f.active.load()) return false;
  auto& b = budget(operation);
  int left = b.left.load();
  while (left > 0 && !b.left.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 0) {
    if (b.once.load()) b.left = -1;
    ++f.failuresGiven;
    return true;
  }
  ++b.done;
  return false;
}

// Truncations and syncs fail only on a failing disk, and only while writes do.
bool refuseOther() {
  auto& f = faults();
  const auto& writes = budget(FaultyDisk::Operation::write);
  if (!f.active.load() || !writes.ioError.load() || writes.left.load() != 0) return false;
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

// What the system would have said of a refusal (SQLite reads it back as the error behind its
// answer): no room or file entry left, or an I/O error.
int withErrno(bool ioError, int code) {
  errno = ioError ? EIO : ENOSPC;
  return code;
}

// A refusal for lack of room, counted.
int refusedForRoom(int full, int failing) {
  ++faults().failuresGiven;
  const bool ioError = faults().roomIoError.load();
  return withErrno(ioError, ioError ? failing : full);
}

struct File {
  sqlite3_file base;
  sqlite3_file* real;  // SQLite's own file, in the memory right after this one
  bool deleteOnClose;  // a temporary file, whose bytes its closing gives back
  // The name it was opened by, which SQLite keeps until the file is closed: for a database, its
  // log's index lies beside it as "<name>-shm".
  const char* name;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
const sqlite3_io_methods* io(sqlite3_file* file) { return real(file)->pMethods; }

std::int64_t sizeOf(sqlite3_file* f) {
  sqlite3_int64 size = 0;
  return io(f)->xFileSize(real(f), &size) == SQLITE_OK ? size : 0;
}

// The log's index beside a database, which SQLite's own layer grows and removes with writes of
// its own (not through this layer's): its size on the disk, 0 when there is none.
std::filesystem::path indexOf(sqlite3_file* f) {
  const char* name = reinterpret_cast<File*>(f)->name;
  return std::filesystem::path(std::string(name ? name : "") + "-shm");
}
std::int64_t sizeOnDisk(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

int fileClose(sqlite3_file* f) {
  if (reinterpret_cast<File*>(f)->deleteOnClose && faults().active.load()) giveRoom(sizeOf(f));
  return io(f)->xClose(real(f));
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  if (refuse(FaultyDisk::Operation::read)) return withErrno(true, SQLITE_IOERR_READ);
  return io(f)->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (refuse(FaultyDisk::Operation::write)) {
    const bool ioError = budget(FaultyDisk::Operation::write).ioError.load();
    return withErrno(ioError, ioError ? SQLITE_IOERR_WRITE : SQLITE_FULL);
  }
  if (faults().active.load() && !takeRoom(offset + amount - sizeOf(f))) return refusedForRoom(SQLITE_FULL, SQLITE_IOERR_WRITE);
  return io(f)->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (refuseOther()) return withErrno(true, SQLITE_IOERR_TRUNCATE);
  const std::int64_t before = faults().active.load() ? sizeOf(f) : 0;
  const int rc = io(f)->xTruncate(real(f), size);
  if (rc == SQLITE_OK && before > size) giveRoom(before - size);
  return rc;
}
int fileSync(sqlite3_file* f, int flags) {
  if (refuseOther()) return withErrno(true, SQLITE_IOERR_FSYNC);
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
  if (refuse(FaultyDisk::Operation::map)) {
    const bool ioError = budget(FaultyDisk::Operation::map).ioError.load();
    return withErrno(ioError, ioError ? SQLITE_IOERR_SHMMAP : SQLITE_IOERR_SHMSIZE);
  }
  if (!faults().active.load()) return io(f)->xShmMap(real(f), page, size, extend, out);
  // SQLite grows the index a region at a time by writing its last bytes (a full disk refuses
  // them), and the first connection of a file cuts it short first.
  const auto index = indexOf(f);
  const std::int64_t before = sizeOnDisk(index);
  const std::int64_t wanted = static_cast<std::int64_t>(page + 1) * size;
  const std::int64_t taken = extend && before < wanted ? wanted - before : 0;
  if (!takeRoom(taken)) return refusedForRoom(SQLITE_IOERR_SHMSIZE, SQLITE_IOERR_SHMMAP);
  const int rc = io(f)->xShmMap(real(f), page, size, extend, out);
  const std::int64_t grown = sizeOnDisk(index) - before;
  if (grown < taken) giveRoom(taken - grown);
  else takeRoom(grown - taken);
  return rc;
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) { return io(f)->xShmLock(real(f), offset, n, flags); }
void fileShmBarrier(sqlite3_file* f) { io(f)->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
  const auto index = indexOf(f);
  const std::int64_t before = faults().active.load() ? sizeOnDisk(index) : 0;
  const int rc = io(f)->xShmUnmap(real(f), deleteFlag);
  std::error_code ec;
  if (before > 0 && !std::filesystem::exists(index, ec)) giveRoom(before);
  return rc;
}
// No page is handed out mapped: every read goes through fileRead, where it is counted.
int fileFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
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
  shim->name = name;
  shim->base.pMethods = nullptr;
  if (refuse(FaultyDisk::Operation::open))
    return withErrno(budget(FaultyDisk::Operation::open).ioError.load(), SQLITE_CANTOPEN);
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
  for (auto& b : faults().budgets) b.done = 0;
  faults().failuresGiven = 0;
  sqlite3_vfs_register(faultyVfs(), 1);
  faults().active = true;
}

FaultyDisk::~FaultyDisk() {
  std::lock_guard lock(gRegistration);
  faults().active = false;
  sqlite3_vfs_register(gReal, 1);
}

void FaultyDisk::failAfter(Operation operation, int count, Failure failure, bool once) {
  auto& b = budget(operation);
  b.ioError = failure == Failure::ioError;
  b.once = once;
  b.left = count < 0 ? 0 : count;
}

void FaultyDisk::failWritesAfter(int writes, Failure failure) { failAfter(Operation::write, writes, failure); }

void FaultyDisk::leaveRoom(std::int64_t bytes, Failure failure) {
  faults().roomIoError = failure == Failure::ioError;
  faults().room = bytes < 0 ? 0 : bytes;
}

void FaultyDisk::heal() {
  for (auto& b : faults().budgets) b.left = -1;
  faults().room = -1;
}

int FaultyDisk::done(Operation operation) const { return budget(operation).done.load(); }

int FaultyDisk::writesDone() const { return done(Operation::write); }

int FaultyDisk::failuresGiven() const { return faults().failuresGiven.load(); }

}  // namespace platform::sql

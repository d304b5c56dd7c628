#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace vorn::test {

// How a run in a small filesystem ended.
struct SmallFilesystemRun {
  bool mounted = false;  // false: the machine lets no test mount one, `why` says why
  std::string why;
  bool held = false;  // every check of the run held
};

// Runs `work` on a real filesystem that fills up: a tmpfs of `bytes` mounted at `folder` (made
// when missing) in a mount namespace of a child process of its own (with a user namespace of its
// own where the process is not privileged), which nothing else on the machine sees; with `entries`
// (when not 0) the most files and folders it holds. The run's checks are GoogleTest's as
// anywhere: a failure prints as ever, and makes the run not held. The child ends when `work`
// returns, without a destructor or anything of the test after it. The child has only the thread
// that calls this: the test runs it with no other thread (a lock one held would stay held), and
// what needs threads (a marketplace) the child starts itself.
inline SmallFilesystemRun inSmallFilesystem(const std::filesystem::path& folder, std::size_t bytes,
                                            const std::function<void()>& work, std::size_t entries = 0) {
  SmallFilesystemRun run;
  int pipe[2];
  if (::pipe(pipe) != 0) {
    run.why = std::string("no pipe: ") + std::strerror(errno);
    return run;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    const auto cannot = [&](const std::string& what) {
      const std::string why = what + ": " + std::strerror(errno);
      (void)!::write(pipe[1], why.data(), why.size());
      ::_exit(77);
    };
    const auto writeProc = [](const char* path, const std::string& text) {
      std::ofstream out(path);
      out << text;
      return static_cast<bool>(out.flush());
    };
    if (::unshare(CLONE_NEWNS) != 0) {
      const auto uid = ::getuid();
      const auto gid = ::getgid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) cannot("no mount namespace of its own");
      if (!writeProc("/proc/self/setgroups", "deny") ||
          !writeProc("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
          !writeProc("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        cannot("no user of its own in its user namespace");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) cannot("its mounts are not its own");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (entries > 0) options += ",nr_inodes=" + std::to_string(entries);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) cannot("no tmpfs");
    ::close(pipe[1]);
    work();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(pipe[1]);
  if (child < 0) {
    ::close(pipe[0]);
    run.why = std::string("no child process: ") + std::strerror(errno);
    return run;
  }
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) run.why.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.mounted = !(WIFEXITED(status) && WEXITSTATUS(status) == 77);
  run.held = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Fills the filesystem of `folder` with a file there ("filler") so that `bytes` are left free
// (a whole number of its blocks); false when it does not have that much free.
inline bool leaveFree(const std::filesystem::path& folder, std::size_t bytes) {
  const auto filler = folder / "filler";
  std::error_code ec;
  std::filesystem::remove(filler, ec);
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return false;
  const std::size_t free = static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
  if (free < bytes) return false;
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool filled = free == bytes || ::posix_fallocate(fd, 0, static_cast<off_t>(free - bytes)) == 0;
  ::close(fd);
  return filled && ::statvfs(folder.c_str(), &fs) == 0 && static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize == bytes;
}

// Gives the filesystem its room back (see leaveFree).
inline void removeFiller(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove(folder / "filler", ec);
}

// Takes every file entry (inode) the filesystem of `folder` has left, with empty files in a folder
// of its own ("entries"), so that no file can be made there while room is left; false when it
// could not tell it took them all.
inline bool useUpFileEntries(const std::filesystem::path& folder) {
  const auto entries = folder / "entries";
  std::error_code ec;
  std::filesystem::create_directory(entries, ec);
  for (int i = 0;; ++i) {
    const int fd = ::open((entries / std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == ENOSPC;
    ::close(fd);
  }
}

// Gives the filesystem its file entries back (see useUpFileEntries).
inline void giveBackFileEntries(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder / "entries", ec);
}

}  // namespace vorn::test

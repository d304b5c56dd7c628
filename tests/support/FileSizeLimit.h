#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace vorn::test {

// While it lives, no file of the process may grow past `bytes`: a write beyond fails (EFBIG) after
// writing what fits, as on a disk that has just filled up. The signal the system sends with such
// a write is ignored meanwhile. Files already larger keep their bytes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &signalBefore_);
    rlimit limited = before_;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    ::sigaction(SIGXFSZ, &signalBefore_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  struct sigaction signalBefore_ {};
};

}  // namespace vorn::test

#include "vorn/LocalMarketplace.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vorn::cli {

namespace {

// The marketplace runs as a program of its own (vorn-sim), so that vorn itself loads no server
// library: a run against --server starts faster. It is started with the first free port and
// says its address on its first line.
constexpr int kStartTimeoutMs = 15000;

pid_t& child() {
  static pid_t pid = 0;
  return pid;
}

std::string readFirstLine(int fd, std::string& error) {
  std::string line;
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, kStartTimeoutMs);
    if (polled == 0) {
      error = "no address within " + std::to_string(kStartTimeoutMs / 1000) + " s";
      return {};
    }
    if (polled < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return {};
    }
    char c = 0;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = "it ended before it said its address";
      return {};
    }
    if (c == '\n') return line;
    line.push_back(c);
  }
}

}  // namespace

std::string startLocalMarketplace(const std::string&, std::string& error) {
  stopLocalMarketplace();
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("the local marketplace did not start: ") + std::strerror(errno);
    return {};
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("the local marketplace did not start: ") + std::strerror(errno);
    ::close(out[0]);
    ::close(out[1]);
    return {};
  }
  if (pid == 0) {
    // It ends with vorn, however vorn ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    ::dup2(out[1], STDOUT_FILENO);
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, STDIN_FILENO);
    ::execl(VORN_SIM_PROGRAM, VORN_SIM_PROGRAM, "--port", "0", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  child() = pid;
  std::string why;
  std::string address = readFirstLine(out[0], why);
  ::close(out[0]);
  if (address.rfind("http://", 0) != 0) {
    error = "the local marketplace did not start: " + (why.empty() ? "it said \"" + address + "\"" : why);
    stopLocalMarketplace();
    return {};
  }
  return address;
}

void stopLocalMarketplace() {
  const pid_t pid = std::exchange(child(), 0);
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void advanceLocalMarketplace(double seconds) {
  if (auto& m = marketplace()) m->advanceClock(seconds);
}

}  // namespace vorn::cli

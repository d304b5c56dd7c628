#include "vorn/LocalMarketplace.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vorn::cli {

namespace {

// The marketplace runs as a program of its own (vorn-sim), so that vorn itself loads no server
// library: a run against --server starts faster. It is started with the first free port and
// says its address on its first line; after that it takes clock moves on its input, one a line,
// and answers each with "ok" once made, so that the next request sees the moved clock.
constexpr int kStartTimeoutMs = 15000;
constexpr int kAnswerTimeoutMs = 5000;

struct Child {
  pid_t pid = 0;
  int input = -1;   // what vorn writes to it
  int output = -1;  // what it says
};

Child& child() {
  static Child instance;
  return instance;
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::string readLine(int fd, int timeoutMs, std::string& error) {
  std::string line;
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, timeoutMs);
    if (polled == 0) {
      error = "no answer within " + std::to_string(timeoutMs / 1000) + " s";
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
      error = "it ended before it answered";
      return {};
    }
    if (c == '\n') return line;
    line.push_back(c);
  }
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

std::string startLocalMarketplace(const std::string&, std::string& error) {
  stopLocalMarketplace();
  int out[2];
  int in[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("the local marketplace did not start: ") + std::strerror(errno);
    return {};
  }
  if (::pipe2(in, O_CLOEXEC) != 0) {
    error = std::string("the local marketplace did not start: ") + std::strerror(errno);
    ::close(out[0]);
    ::close(out[1]);
    return {};
  }
  // A marketplace that ended must not end vorn when vorn next tells it the time.
  ::signal(SIGPIPE, SIG_IGN);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("the local marketplace did not start: ") + std::strerror(errno);
    for (int fd : {out[0], out[1], in[0], in[1]}) ::close(fd);
    return {};
  }
  if (pid == 0) {
    // It ends with vorn, however vorn ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(in[0], STDIN_FILENO);
    ::execl(VORN_SIM_PROGRAM, VORN_SIM_PROGRAM, "--port", "0", "--clock-input", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(in[0]);
  Child& c = child();
  c = Child{pid, in[1], out[0]};
  std::string why;
  std::string address = readLine(c.output, kStartTimeoutMs, why);
  if (address.rfind("http://", 0) != 0) {
    error = "the local marketplace did not start: " + (why.empty() ? "it said \"" + address + "\"" : why);
    stopLocalMarketplace();
    return {};
  }
  return address;
}

void stopLocalMarketplace() {
  Child c = std::exchange(child(), Child{});
  closeFd(c.input);
  closeFd(c.output);
  if (c.pid <= 0) return;
  ::kill(c.pid, SIGTERM);
  int status = 0;
  while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
  }
}

void advanceLocalMarketplace(double seconds) {
  Child& c = child();
  if (c.pid <= 0 || c.input < 0) return;
  char line[64];
  std::snprintf(line, sizeof line, "%.17g\n", seconds);
  std::string why;
  if (!writeAll(c.input, line) || readLine(c.output, kAnswerTimeoutMs, why) != "ok") {
    // The marketplace is gone or stuck: its clock stays, and later requests say what is wrong.
    std::fprintf(stderr, "vorn: the local marketplace did not move its clock%s%s\n", why.empty() ? "" : ": ",
                 why.c_str());
    closeFd(c.input);
  }
}

}  // namespace vorn::cli

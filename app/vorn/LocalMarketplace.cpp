#include "vorn/LocalMarketplace.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>
#include <utility>

namespace vorn::cli {

namespace {

// The marketplace runs as a program of its own (vorn-sim), so that vorn itself loads no server
// library: a run against --server starts faster. It is started with the first free port and
// says its address on its first line. Its clock is moved with the app's through one number in
// memory both share: each move is in place before the next request, at no cost per move.
constexpr int kStartTimeoutMs = 15000;
constexpr int kClockFd = 3;  // where the marketplace finds the shared clock
constexpr int kControlFd = 4;  // where it reads the questions of its holds, and answers them
// A question of holds waits for the requests let go to be answered: the marketplace's own work.
constexpr int kAnswerTimeoutMs = 20000;
constexpr int kStateDamaged = 3;  // vorn-sim's exit status for a damaged state file (set aside)
static_assert(std::atomic<double>::is_always_lock_free, "the shared clock must work between processes");

struct Child {
  pid_t pid = 0;
  std::atomic<double>* clockOffset = nullptr;  // seconds the marketplace's clock is past its start
  double clockStart = 0;
  int control = -1;  // vorn's end of the control socket
};

Child& child() {
  static Child instance;
  return instance;
}

// A line the marketplace says, within `timeoutMs`; empty, with the reason, when none comes.
std::string readLine(int fd, std::string& error, int timeoutMs = kStartTimeoutMs) {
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

std::string& picturesOrigin() {
  static std::string origin;
  return origin;
}

std::string failed(const char* what) { return std::string("the local marketplace did not start: ") + what; }

// Ends the marketplace program, if one runs, and says how it ended (a wait status; 0 for none).
int endChild() {
  Child c = std::exchange(child(), Child{});
  int status = 0;
  if (c.pid > 0) {
    ::kill(c.pid, SIGTERM);
    while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (c.clockOffset) ::munmap(c.clockOffset, sizeof(std::atomic<double>));
  if (c.control >= 0) ::close(c.control);
  return status;
}

}  // namespace

std::filesystem::path marketplaceStateFile(const std::filesystem::path& home) { return home / "marketplace.sqlite"; }

std::filesystem::path marketplaceCertificateFolder(const std::filesystem::path& home) { return home / "marketplace-tls"; }

std::string startLocalMarketplace(const LocalMarketplaceOptions& options, std::string& authorities, std::string& error) {
  stopLocalMarketplace();
  const int clock = ::memfd_create("vorn-clock", MFD_CLOEXEC);
  void* shared = MAP_FAILED;
  if (clock >= 0 && ::ftruncate(clock, sizeof(std::atomic<double>)) == 0)
    shared = ::mmap(nullptr, sizeof(std::atomic<double>), PROT_READ | PROT_WRITE, MAP_SHARED, clock, 0);
  if (shared == MAP_FAILED) {
    error = failed(std::strerror(errno));
    if (clock >= 0) ::close(clock);
    return {};
  }
  auto* offset = new (shared) std::atomic<double>(0);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = failed(std::strerror(errno));
    ::munmap(shared, sizeof(std::atomic<double>));
    ::close(clock);
    return {};
  }
  // The control socket's end the child keeps lies above the numbers it is moved to there.
  int control[2] = {-1, -1};
  int controlChild = -1;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) == 0) {
    controlChild = ::fcntl(control[1], F_DUPFD_CLOEXEC, 10);
    ::close(control[1]);
  }
  if (controlChild < 0) {
    error = failed(std::strerror(errno));
    ::munmap(shared, sizeof(std::atomic<double>));
    for (int fd : {clock, out[0], out[1], control[0]})
      if (fd >= 0) ::close(fd);
    return {};
  }
  // Made before fork: the child only calls exec.
  const std::string clockFd = std::to_string(kClockFd);
  const std::string controlFd = std::to_string(kControlFd);
  const std::string stateFile = options.stateFile.string();
  const std::string certificateFolder = options.certificateFolder.string();
  char start[64];
  std::snprintf(start, sizeof start, "@%.6f", options.clockStart);
  std::vector<const char*> args = {VORN_SIM_PROGRAM, "--port",      "0",   "--clock-fd", clockFd.c_str(),
                                   "--control-fd",   controlFd.c_str(), "--now", start};
  if (!stateFile.empty()) args.insert(args.end(), {"--state", stateFile.c_str()});
  if (!options.timeZone.empty()) args.insert(args.end(), {"--time-zone", options.timeZone.c_str()});
  if (!certificateFolder.empty()) args.insert(args.end(), {"--certificates", certificateFolder.c_str()});
  if (options.manualClock) args.push_back("--manual-clock");
  if (!options.longTexts.empty()) args.insert(args.end(), {"--long-texts", options.longTexts.c_str()});
  args.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = failed(std::strerror(errno));
    ::munmap(shared, sizeof(std::atomic<double>));
    for (int fd : {clock, out[0], out[1], control[0], controlChild}) ::close(fd);
    return {};
  }
  if (pid == 0) {
    // It ends with vorn, however vorn ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    ::dup2(out[1], STDOUT_FILENO);
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, STDIN_FILENO);
    // The copy dup2 makes stays open across exec; a clock already at that number is kept open.
    if (clock == kClockFd) ::fcntl(clock, F_SETFD, 0);
    else ::dup2(clock, kClockFd);
    ::dup2(controlChild, kControlFd);
    ::execv(VORN_SIM_PROGRAM, const_cast<char* const*>(args.data()));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(clock);
  ::close(controlChild);
  child() = Child{pid, offset, options.clockStart, control[0]};
  std::string why;
  std::string address = readLine(out[0], why);
  // An https marketplace says next which authority signed its certificate.
  const bool secure = address.rfind("https://", 0) == 0;
  authorities = secure && why.empty() ? readLine(out[0], why) : std::string();
  // Then where it serves its pictures over plain http.
  picturesOrigin() = secure && why.empty() ? readLine(out[0], why) : std::string();
  ::close(out[0]);
  if (!why.empty() || (!secure && address.rfind("http://", 0) != 0) || (secure && authorities.empty())) {
    const int status = endChild();
    if (why.empty()) why = "it said \"" + address + "\"";
    // The marketplace has said what is damaged and where the file went; what to do is vorn's to say.
    error = WIFEXITED(status) && WEXITSTATUS(status) == kStateDamaged
                ? "the local marketplace's state file " + stateFile +
                      " is damaged: it is set aside, kept; run vorn again with --fresh to start the app and the "
                      "marketplace over together"
                : failed(why.c_str());
    return {};
  }
  return address;
}

void stopLocalMarketplace() { endChild(); }

std::string localMarketplacePicturesOrigin() { return picturesOrigin(); }

void setLocalMarketplaceClock(double secondsSince1970) {
  if (auto* offset = child().clockOffset) offset->store(secondsSince1970 - child().clockStart);
}

void advanceLocalMarketplace(double seconds) {
  if (auto* offset = child().clockOffset) offset->fetch_add(seconds);
}

std::string askLocalMarketplace(const std::string& line) {
  const int fd = child().control;
  if (fd < 0) return {};
  const std::string question = line + "\n";
  for (std::size_t sent = 0; sent < question.size();) {
    const ssize_t wrote = ::send(fd, question.data() + sent, question.size() - sent, MSG_NOSIGNAL);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return {};
    sent += static_cast<std::size_t>(wrote);
  }
  std::string error;
  return readLine(fd, error, kAnswerTimeoutMs);
}

}  // namespace vorn::cli

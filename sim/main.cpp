// vorn-sim: serves the local marketplace on 127.0.0.1 until interrupted.
#include <sys/mman.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/Marketplace.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: vorn-sim [--port N] [--data DIR] [--clock-fd FD]\n"
               "  --port N    listen on 127.0.0.1:N (0: any free port; default: the port of resources/deploy.json)\n"
               "  --data DIR  seed data folder (default: sim/data)\n"
               "  --clock-fd FD  a shared file holding the seconds another process moved the clock by\n");
}

}  // namespace

int main(int argc, char** argv) {
  int port = -1;
  vorn::sim::Marketplace::Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long value = std::strtol(argv[++i], &end, 10);
      if (!end || *end || value < 0 || value > 65535) {
        usage();
        return 2;
      }
      port = static_cast<int>(value);
    } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      options.dataDir = argv[++i];
    } else if (std::strcmp(argv[i], "--clock-fd") == 0 && i + 1 < argc) {
      // vorn moves its clock and the marketplace's together: one number in shared memory.
      char* end = nullptr;
      const long fd = std::strtol(argv[++i], &end, 10);
      void* shared = (!end || *end || fd < 0) ? MAP_FAILED
                                               : mmap(nullptr, sizeof(std::atomic<double>), PROT_READ, MAP_SHARED,
                                                      static_cast<int>(fd), 0);
      if (shared == MAP_FAILED) {
        usage();
        return 2;
      }
      options.sharedClockOffset = static_cast<const std::atomic<double>*>(shared);
    } else {
      usage();
      return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
    }
  }

  // Wait for the end signal on this thread; the server's threads must not take it. A shell
  // starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  vorn::sim::Marketplace marketplace(options);
  auto address = marketplace.start(port);
  if (!address) {
    std::fprintf(stderr, "vorn-sim: %s\n", marketplace.lastError().c_str());
    return 1;
  }
  std::printf("%s\n", address->c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&signals, &received);
  marketplace.stop();
  return 0;
}

// vorn-sim: serves the local marketplace on 127.0.0.1 until interrupted.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "sim/Marketplace.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: vorn-sim [--port N] [--data DIR] [--clock-input]\n"
               "  --port N    listen on 127.0.0.1:N (0: any free port; default: the port of resources/deploy.json)\n"
               "  --data DIR  seed data folder (default: sim/data)\n"
               "  --clock-input  read seconds to move the clock by from standard input, one a line;\n"
               "                 each move is answered with \"ok\" once made\n");
}

}  // namespace

int main(int argc, char** argv) {
  int port = -1;
  vorn::sim::Marketplace::Options options;
  bool clockInput = false;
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
    } else if (std::strcmp(argv[i], "--clock-input") == 0) {
      clockInput = true;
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

  // A driver that runs the app on a clock of its own moves the marketplace's with it. The
  // thread ends with the input; the process ends with the signal.
  if (clockInput) {
    std::thread([&marketplace] {
      std::string line;
      while (std::getline(std::cin, line)) {
        char* end = nullptr;
        const double seconds = std::strtod(line.c_str(), &end);
        if (end != line.c_str() && std::isfinite(seconds) && seconds >= 0) marketplace.advanceClock(seconds);
        std::printf("ok\n");
        std::fflush(stdout);
      }
    }).detach();
  }

  int received = 0;
  sigwait(&signals, &received);
  marketplace.stop();
  return 0;
}

// vorn: starts the app on this machine and runs commands against it.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Home.h"
#include "platform/core/RunLoop.h"

int main(int argc, char** argv) {
  std::string home = "vorn-home";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) home = argv[++i];
  }
  platform::Home::setRoot(home);
  platform::RunLoop::main().post([] { platform::RunLoop::main().stop(); });
  platform::RunLoop::main().run();
  std::printf("vorn %s\nhome: %s\n", VORN_VERSION, platform::Home::root().c_str());
  return 0;
}

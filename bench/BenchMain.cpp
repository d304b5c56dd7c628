#include <cstring>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace vorn::bench {
void refuseRequests();
}

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // --refused: the marketplace refuses the request cases, which must then fail their check.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--refused") == 0)
      vorn::bench::refuseRequests();
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The home page drawn as a picture at scale 2 (what a phone's frame draws), against one frame.
#include <benchmark/benchmark.h>

#include <sstream>

#include "BenchApp.h"
#include "platform/drive/ScreenPainter.h"
#include "sim/Marketplace.h"
#include "vorn/AppHost.h"
#include "vorn/Interpreter.h"

namespace vorn::bench {
namespace {

void BM_PaintHomePage(benchmark::State& state) {
  BenchApp app;
  sim::Marketplace marketplace;
  const auto base = marketplace.start(0);
  if (!base) {
    state.SkipWithError(marketplace.lastError().c_str());
    return;
  }
  auto host = cli::makeApp();
  std::string error;
  if (!host->start({app.home().string(), *base, 320}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::ostringstream out;
  std::ostringstream err;
  cli::Interpreter interpreter(*host, cli::ClockMode::Jump, out, err);
  interpreter.settle();
  // Past the first-run guide to the home page.
  if (!interpreter.runLine("swipe scrollView left; swipe scrollView left; swipe scrollView left; expect 首页")) {
    state.SkipWithError(err.str().c_str());
    return;
  }
  for (auto _ : state) {
    auto picture = ui::ScreenPainter::paintScreen({2, false});
    benchmark::DoNotOptimize(picture.data());
  }
  host->terminate();
  interpreter.settle();
}
BENCHMARK(BM_PaintHomePage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn::bench

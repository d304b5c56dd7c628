// Reading replies: a search page decoded and mapped, and the rows of many offers built.
#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "platform/core/Value.h"
#include "platform/http/JsonReply.h"
#include "search/SearchResultModel.h"

namespace vorn::bench {
namespace {

// One page of 15 offers, from the reply's text to its rows.
void BM_SearchPageDecodeAndMap(benchmark::State& state) {
  BenchApp app;
  const std::string text = searchReplyText(15);
  for (auto _ : state) {
    auto reply = platform::http::parseJson(text);
    auto result = SearchResultModel::resultModelWithReply(*reply);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_SearchPageDecodeAndMap)->Unit(benchmark::kMicrosecond);

// The rows of N offers from a decoded reply (the frame budget: 10,000 of them).
void BM_OfferRows(benchmark::State& state) {
  BenchApp app;
  const auto reply = platform::http::parseJson(searchReplyText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    auto result = SearchResultModel::resultModelWithReply(*reply);
    benchmark::DoNotOptimize(result);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OfferRows)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A reply nested thousands deep is read by reference: the views cost nothing however deep.
void BM_DeepReplyAccess(benchmark::State& state) {
  platform::Json tree = 1;
  for (int i = 0; i < state.range(0); ++i) {
    platform::Json level = platform::Json::object();
    level["a"] = std::move(tree);
    tree = std::move(level);
  }
  const platform::Value reply(std::move(tree));
  for (auto _ : state) {
    platform::Value v = reply;
    for (int i = 0; i < state.range(0); ++i) v = v["a"];
    benchmark::DoNotOptimize(v.intValue());
  }
}
BENCHMARK(BM_DeepReplyAccess)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorn::bench

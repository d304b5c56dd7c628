// Reading replies: a search page decoded and mapped, and the rows of many offers built from the
// search reply and from the goods list's reply, with what the list's first frame asks of them.
// Each case runs once before timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchApp.h"
#include "platform/core/Value.h"
#include "platform/http/JsonReply.h"
#include "platform/ui/Screen.h"
#include "search/SearchResultModel.h"
#include "storefront/NetRestDoSearchProductListModel.h"

namespace vorn::bench {
namespace {

// What a list's first frame asks of its rows: the table sums every row's height, then the rows
// in view give their offers to their cells. Returns the number of rows.
std::size_t firstFrame(const std::vector<std::shared_ptr<CommodityListCellConfig>>& rows) {
  double height = 0;
  for (const auto& row : rows) height += row->heightOfCell;
  benchmark::DoNotOptimize(height);
  const double screen = ui::Screen::mainScreen().bounds().height();
  double top = 0;
  for (std::size_t i = 0; i < rows.size() && top < screen; ++i) {
    benchmark::DoNotOptimize(rows[i]->model.get());
    top += rows[i]->heightOfCell;
  }
  return rows.size();
}

// One page of 15 offers, from the reply's text to its rows.
void BM_SearchPageDecodeAndMap(benchmark::State& state) {
  BenchApp app;
  const std::string text = searchReplyText(15);
  auto decodeAndMap = [&] {
    auto result = SearchResultModel::resultModelWithReply(*platform::http::parseJson(text));
    if (result && result->list) firstFrame(*result->list);
    return result;
  };
  decodeAndMap();
  for (auto _ : state) benchmark::DoNotOptimize(decodeAndMap());
}
BENCHMARK(BM_SearchPageDecodeAndMap)->Unit(benchmark::kMicrosecond);

// The rows of N offers from a decoded search reply (the frame budget: 10,000 of them).
void BM_OfferRows(benchmark::State& state) {
  BenchApp app;
  const auto reply = platform::http::parseJson(searchReplyText(static_cast<std::size_t>(state.range(0))));
  auto rows = [&]() -> std::size_t {
    auto result = SearchResultModel::resultModelWithReply(*reply);
    return result && result->list ? firstFrame(*result->list) : 0;
  };
  timeCall(state, rows);
}
BENCHMARK(BM_OfferRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The rows of N offers from a decoded reply of a game's goods list.
void BM_GoodsListRows(benchmark::State& state) {
  BenchApp app;
  const platform::Value reply(platform::Json{
      {"Status", 0}, {"BizResult", {{"OfferList", goodsListOffers(static_cast<std::size_t>(state.range(0)))}}}});
  auto rows = [&] {
    auto request = NetRestDoBaseModel::create<NetRestDoSearchProductListModel>();
    request->downFinishConfigDataWith(reply);
    return firstFrame(request->dataArray);
  };
  timeCall(state, rows);
}
BENCHMARK(BM_GoodsListRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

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

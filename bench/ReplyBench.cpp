// Reading replies: a search page decoded and mapped, and the rows of many offers built from the
// search reply and from the goods list's reply, with what the list's first frame asks of them.
// Each case runs once before timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchApp.h"
#include "foundation/widgets/CommodityListBaseCell.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "foundation/widgets/WidgetNibs.h"
#include "platform/core/Value.h"
#include "platform/http/JsonReply.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "search/SearchResultModel.h"
#include "storefront/NetRestDoSearchProductListModel.h"

namespace vorn::bench {
namespace {

using Rows = std::vector<std::shared_ptr<CommodityListCellConfig>>;

// A list of offer rows as the search results and the goods list hand them to their table: each
// row's height from its description, each cell made from the row's nib and given its offer.
class OfferRowsSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit OfferRowsSource(const Rows& rows) : rows_(rows) {}
  long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows_.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override {
    return rows_[static_cast<std::size_t>(path.row)]->tableView(table, true);
  }
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override {
    return rows_[static_cast<std::size_t>(path.row)]->heightOfCell;
  }

 private:
  const Rows& rows_;
};

// What a list's first frame asks of its rows: a new table of the screen's size takes them, sums
// every row's height and makes the cells of the rows in view, each from its nib (no cell to
// reuse yet) and laid out with its offer. Returns the number of rows; `cellsMade`, when given,
// receives the number of offer rows the frame made.
std::size_t firstFrame(const Rows& rows, std::size_t* cellsMade = nullptr) {
  auto source = std::make_shared<OfferRowsSource>(rows);
  auto table = std::make_shared<ui::TableView>(ui::Screen::mainScreen().bounds());
  table->setDataSource(source);
  table->setDelegate(source);
  table->reloadData();
  table->layoutIfNeeded();
  std::size_t made = 0;
  for (const auto& cell : table->visibleCells()) {
    cell->layoutIfNeeded();
    if (auto row = std::dynamic_pointer_cast<CommodityListBaseCell>(cell); row && row->model) ++made;
    benchmark::DoNotOptimize(cell.get());
  }
  if (cellsMade) *cellsMade = made;
  return rows.size();
}

// The rows a frame showed, as the case's "cells" counter; a frame that made none of the offers'
// rows (a nib missing) is not a measure of them.
void countCells(benchmark::State& state, const Rows& rows) {
  std::size_t made = 0;
  firstFrame(rows, &made);
  state.counters["cells"] = static_cast<double>(made);
  if (made == 0) state.SkipWithError("the frame made no offer row");
}

// One page of 15 offers, from the reply's text to its rows.
void BM_SearchPageDecodeAndMap(benchmark::State& state) {
  BenchApp app;
  registerWidgetNibs();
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
  registerWidgetNibs();
  const auto reply = platform::http::parseJson(searchReplyText(static_cast<std::size_t>(state.range(0))));
  auto rows = [&]() -> std::size_t {
    auto result = SearchResultModel::resultModelWithReply(*reply);
    return result && result->list ? firstFrame(*result->list) : 0;
  };
  timeCall(state, rows);
  if (auto result = SearchResultModel::resultModelWithReply(*reply); result && result->list) countCells(state, *result->list);
}
BENCHMARK(BM_OfferRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The rows of N offers from a decoded reply of a game's goods list.
void BM_GoodsListRows(benchmark::State& state) {
  BenchApp app;
  registerWidgetNibs();
  const platform::Value reply(platform::Json{
      {"Status", 0}, {"BizResult", {{"OfferList", goodsListOffers(static_cast<std::size_t>(state.range(0)))}}}});
  auto rows = [&] {
    auto request = NetRestDoBaseModel::create<NetRestDoSearchProductListModel>();
    request->downFinishConfigDataWith(reply);
    return firstFrame(request->dataArray);
  };
  timeCall(state, rows);
  auto request = NetRestDoBaseModel::create<NetRestDoSearchProductListModel>();
  request->downFinishConfigDataWith(reply);
  countCells(state, request->dataArray);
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

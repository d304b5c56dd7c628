/*
 * Gives benchmarks a fresh app state and made-up marketplace data of any size. The fixture sets a
 * manual clock and a home folder of its own, and takes both away at its end. The offers repeat a
 * small set read from a file, and the two shapes built on them, flat rows and a whole search
 * reply, grow with the count asked for.
 */
#include "BenchApp.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include <benchmark/benchmark.h>

#include "platform/core/Home.h"
#include "platform/core/Reset.h"
#include "platform/core/Value.h"
#include "platform/core/RunLoop.h"

namespace vorn::bench {

// What an earlier user of the process left is reset before the new clock and home are set. The
// process id and a random number in the folder's name keep runs side by side, and fixtures one
// after another, apart.
BenchApp::BenchApp() {
  platform::resetAll();
  platform::setClock(std::make_shared<platform::ManualClock>());
  std::random_device rd;
  home_ = std::filesystem::temp_directory_path() /
          ("vorn-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(home_);
  platform::Home::setRoot(home_);
}

// The app's objects go first, while their clock and home still stand. The removal takes an error
// code so that a failure does not throw out of the destructor.
BenchApp::~BenchApp() {
  platform::resetAll();
  platform::setClock(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(home_, ec);
}

void BenchApp::settle() { platform::RunLoop::main().run_pending(); }

platform::Json offers(std::size_t count) {
  // Read once per process, at the first call. A file that cannot be read or parsed gives an empty
  // array, and then the list is empty whatever the count.
  static const platform::Json seed = [] {
    std::ifstream in(std::string(VORN_SIM_DATA_DIR) + "/offers.json");
    std::stringstream text;
    text << in.rdbuf();
    return platform::parseJson(text.str()).value_or(platform::Json::array());
  }();
  platform::Json list = platform::Json::array();
  for (std::size_t i = 0; i < count && !seed.empty(); ++i) {
    // The seed is gone through in turn, with a new number for each copy: with 3 seed offers, i = 4
    // copies offer 1 and names it BN10000004.
    platform::Json offer = seed[i % seed.size()];
    offer["OfferNo"] = "BN" + std::to_string(10000000 + i);
    list.push_back(std::move(offer));
  }
  return list;
}

void timeCall(benchmark::State& state, const std::function<std::size_t()>& call) {
  // One call goes before the timed loop, so work done just once, such as reading the seed, stays
  // out of the times.
  std::size_t returned = call();
  for (auto _ : state) {
    returned = call();
    benchmark::DoNotOptimize(returned);
  }
  state.counters["returned"] = static_cast<double>(returned);
  // Needs a benchmark registered with an argument, which stands as the size.
  state.SetComplexityN(state.range(0));
}

platform::Json goodsListOffers(std::size_t count) {
  platform::Json rows = platform::Json::array();
  for (const auto& offer : offers(count)) {
    auto text = [&](const char* key) { return platform::Value(offer.value(key, platform::Json())).stringValue(); };
    // The price counts ten-thousandths and is cut, not rounded, to two decimals: 1234567 gives
    // 123, then 4567 / 1000 = 4 and 567 / 100 = 5, so "123.45".
    const long long units = platform::Value(offer.value("UnitPrice", platform::Json())).intValue();
    rows.push_back({{"Id", text("OfferNo")},
                    {"Name", text("Title")},
                    {"Price", std::to_string(units / 10000) + "." + std::to_string(units % 10000 / 1000) +
                                  std::to_string(units % 1000 / 100)},
                    {"GameName", text("GameName")},
                    {"AreaName", text("GameAreaName")},
                    {"ServerName", text("GameServerName")},
                    {"RaceName", text("GameRaceName")},
                    {"GameId", offer.value("GameRealId", platform::Json())},
                    {"AreaId", text("GameAreaRealId")},
                    {"ServerId", text("GameServerRealId")},
                    {"ImgIco", offer.value("HasImageIcon", platform::Json())},
                    {"RetrieveIco", offer.value("AccountComplete", platform::Json())},
                    {"BizofferBasicType", offer.value("BizofferBasicType", platform::Json())},
                    {"ServiceType", offer.value("TradingType", platform::Json())},
                    {"Quantity", offer.value("Quantity", platform::Json())},
                    {"UnitName", text("UnitName")},
                    {"SellerCreditGrade", text("SellerCreditGrade")}});
  }
  return rows;
}

std::string searchReplyText(std::size_t offerCount) {
  platform::Json terms = platform::Json::array();
  // Ten games with falling counts, from "101|游戏0" with 10 to "110|游戏9" with 1.
  for (int game = 0; game < 10; ++game)
    terms.push_back({{"term", std::to_string(101 + game) + "|游戏" + std::to_string(game)}, {"count", 10 - game}});
  // Total and limit both equal the count asked for, so the reply reads as one page holding
  // everything.
  const platform::Json reply = {
      {"Status", 0},
      {"BizResult",
       {{"list", offers(offerCount)},
        {"total", offerCount},
        {"offset", 1},
        {"limit", offerCount},
        {"facet", {{"total", 55}, {"missing", 0}, {"other", 0}, {"terms", terms}}}}}};
  return platform::jsonText(reply);
}

}  // namespace vorn::bench

#include "BenchApp.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/Home.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"

namespace vorn::bench {

BenchApp::BenchApp() {
  platform::resetAll();
  platform::setClock(std::make_shared<platform::ManualClock>());
  std::random_device rd;
  home_ = std::filesystem::temp_directory_path() /
          ("vorn-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(home_);
  platform::Home::setRoot(home_);
}

BenchApp::~BenchApp() {
  platform::resetAll();
  platform::setClock(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(home_, ec);
}

void BenchApp::settle() { platform::RunLoop::main().run_pending(); }

platform::Json offers(std::size_t count) {
  static const platform::Json seed = [] {
    std::ifstream in(std::string(VORN_SIM_DATA_DIR) + "/offers.json");
    std::stringstream text;
    text << in.rdbuf();
    return platform::parseJson(text.str()).value_or(platform::Json::array());
  }();
  platform::Json list = platform::Json::array();
  for (std::size_t i = 0; i < count && !seed.empty(); ++i) {
    platform::Json offer = seed[i % seed.size()];
    offer["OfferNo"] = "BN" + std::to_string(10000000 + i);
    list.push_back(std::move(offer));
  }
  return list;
}

std::string searchReplyText(std::size_t offerCount) {
  platform::Json terms = platform::Json::array();
  for (int game = 0; game < 10; ++game)
    terms.push_back({{"term", std::to_string(101 + game) + "|游戏" + std::to_string(game)}, {"count", 10 - game}});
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

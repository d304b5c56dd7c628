#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Date.h"
#include "platform/core/Json.h"

namespace benchmark {
class State;
}

namespace vorn::bench {

// A fresh app process for one benchmark: every singleton dropped, a new temporary home folder
// and a manual clock. The folder goes with the object.
class BenchApp {
 public:
  BenchApp();
  ~BenchApp();
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  const std::filesystem::path& home() const { return home_; }
  // Runs what the run loop holds.
  void settle();

 private:
  std::filesystem::path home_;
};

// Times the call after one untimed run; `call` returns how many records it gave, kept as the
// case's "returned" counter so that its growth can be set against what it returns.
void timeCall(benchmark::State& state, const std::function<std::size_t()>& call);

// The offers of the local marketplace's seed data, repeated with new offer numbers up to `count`.
platform::Json offers(std::size_t count);
// The same offers as rows of a game's goods list (the goods list's own keys).
platform::Json goodsListOffers(std::size_t count);
// A search reply as the marketplace sends it: Status 0, the offers and a facet of their games.
std::string searchReplyText(std::size_t offerCount);

}  // namespace vorn::bench

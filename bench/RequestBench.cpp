// A request through the app's client against a raw libcurl POST of the very request the client
// sent (its address, headers and signed body) to the same local endpoint, both as the client posts:
// a fresh connection each time, resuming the TLS session, trusting the authorities read once. A
// case whose reply is not Status 0 is not timed: a refused request is cheaper than a served one
// and would flatter either side.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "net/NetRestDoBaseModel.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/RunLoop.h"
#include "platform/http/HttpClient.h"
#include "platform/http/TlsTrust.h"
#include "search/NetSearchModel.h"
#include "sim/Marketplace.h"
#include "sim/Method.h"

namespace vorn::bench {
namespace {

using platform::Json;

class NetBenchSmallModel : public NetRestDoBaseModel {
 public:
  platform::Value ResultNo;
  void configMutablePamas() override {
    method = "zamet.bench.small";
    vers = "1.0";
  }
  const platform::PropertyTable& propertyTable() const override {
    static const platform::PropertyTable table = platform::PropertyTable::of<NetBenchSmallModel>()
                                                     .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                     .add("ResultNo", &NetBenchSmallModel::ResultNo);
    return table;
  }
};

// The reply's Status, or none when it is not the marketplace's envelope.
std::optional<long long> statusOf(const std::string& reply) {
  auto json = platform::parseJson(reply);
  if (!json || !json->is_object() || !(*json)["Status"].is_number_integer()) return std::nullopt;
  return (*json)["Status"].get<long long>();
}

std::string refusal(const char* who, const std::string& reply) {
  return std::string(who) + " refused, not timed: " + reply.substr(0, 200);
}

// The marketplace with a small method and one answering a page of 15 offers, and the app set on
// it. With refusals() (vorn_bench --refused), both methods answer Status 63 as to an unknown
// access token, to show that such a case fails its check instead of being timed.
class RequestBench {
 public:
  static bool& refusals() {
    static bool on = false;
    return on;
  }

  RequestBench() {
    marketplace_.start(0).value();
    marketplace_.registerMethod("zamet.bench.small", "1.0",
                                [](sim::Call&) { return sim::Reply::ok({{"ResultNo", 0}, {"ResultDescription", "ok"}}); });
    const Json page = platform::parseJson(searchReplyText(15)).value()["BizResult"];
    marketplace_.registerMethod("zamet.bench.page", "1.0", [page](sim::Call&) { return sim::Reply::ok(page); });
    if (refusals()) {
      sim::Fault refused;
      refused.status = 63;
      marketplace_.setFault("zamet.bench.small", refused);
      marketplace_.setFault("zamet.bench.page", refused);
    }
    platform::DeploySettings::shared()->setOverride("server.baseAddress", marketplace_.baseAddress());
    // Every request of the timed methods the client hands to its transport, as it was sent (not
    // the access-token exchanges around them).
    platform::http::HttpClient::shared()->setBeforeSend([this](const platform::http::HttpRequest& request) {
      if (request.body.find("zamet.bench.") != std::string::npos) sent_ = request;
    });
    platform::DeploySettings::shared()->setOverride("server.certificateAuthorities",
                                                    marketplace_.certificateAuthorities().string());
  }
  ~RequestBench() { platform::http::HttpClient::shared()->setBeforeSend(nullptr); }

  // Runs the request to its end; true when it succeeded (its reply's Status was 0).
  template <class Model>
  bool viaClient(const std::shared_ptr<Model>& request) {
    bool done = false, ok = false;
    request->modelLoadInfoWithPamaInfo(
        platform::Value(Json::object()), "",
        [&] {
          done = true;
          ok = true;
        },
        [&] { done = true; });
    platform::RunLoop::main().run_until([&] { return done; }, 10);
    return ok;
  }

  // The last request the client sent (after a warm-up run, that of the method timed).
  const platform::http::HttpRequest& sent() const { return sent_; }

  static std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  }

  // The request as the client sent it, through libcurl's easy interface on this thread.
  std::string rawPost(const platform::http::HttpRequest& request) const {
    std::string reply;
    CURL* easy = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    trust_.apply(easy, marketplace_.certificateAuthorities().string());
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &RequestBench::collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return reply;
  }

 private:
  BenchApp app_;
  sim::Marketplace marketplace_;
  platform::http::HttpRequest sent_;
  mutable platform::http::TlsTrust trust_;  // cleaned up after every handle of rawPost
};

// The untimed first request of the client, which fetches the access pair; false, with the case
// skipped, when it failed.
template <class Make>
bool clientSucceeds(benchmark::State& state, RequestBench& bench, Make make) {
  if (bench.viaClient(make())) return true;
  state.SkipWithError(refusal("the client's request", "(the failure callback ran)").c_str());
  return false;
}

// The raw POST of what the client sent, once before timing, into `reply`; false, with the case
// skipped, when the client sent nothing to post or the reply is not Status 0.
bool rawSucceeds(benchmark::State& state, RequestBench& bench, const platform::http::HttpRequest& request,
                 std::string& reply) {
  if (request.url.empty()) {
    state.SkipWithError("the client sent no request of the method: nothing to post");
    return false;
  }
  reply = bench.rawPost(request);
  if (statusOf(reply) == 0) return true;
  state.SkipWithError(refusal("the raw POST", reply).c_str());
  return false;
}

// After the timed runs: false, with the case marked, when a timed request of the client failed
// or the last raw reply was refused.
bool timedRunsSucceeded(benchmark::State& state, long long clientFailures, const std::string* lastRawReply) {
  if (clientFailures) {
    state.SkipWithError(refusal("a timed request of the client", std::to_string(clientFailures) + " failed").c_str());
    return false;
  }
  if (lastRawReply && statusOf(*lastRawReply) != 0) {
    state.SkipWithError(refusal("a timed raw POST", *lastRawReply).c_str());
    return false;
  }
  return true;
}

// The client's requests, after one untimed run that fetches the access pair; every timed run
// must succeed.
template <class Make>
void clientCase(benchmark::State& state, Make make) {
  RequestBench bench;
  if (!clientSucceeds(state, bench, make)) return;
  long long failed = 0;
  for (auto _ : state)
    if (!bench.viaClient(make())) ++failed;
  timedRunsSucceeded(state, failed, nullptr);
}

// The raw POST of what the client sent for the same method, once it succeeded; its reply must be
// Status 0 before and after the timed runs.
template <class Make>
void rawCase(benchmark::State& state, Make make) {
  RequestBench bench;
  bench.viaClient(make());
  const platform::http::HttpRequest request = bench.sent();
  std::string reply;
  if (!rawSucceeds(state, bench, request, reply)) return;
  for (auto _ : state) {
    reply = bench.rawPost(request);
    benchmark::DoNotOptimize(reply.data());
  }
  timedRunsSucceeded(state, 0, &reply);
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
}

double medianMs(std::vector<double> times) {
  if (times.empty()) return 0;
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  return times[times.size() / 2];
}

// The client's request and the raw POST of what it sent, one after the other in each iteration
// (which goes first alternating), so that both meet the same moments of a noisy machine; each
// side's median comes out as a counter. Both replies must be Status 0, as in the cases above.
template <class Make>
void pairCase(benchmark::State& state, Make make) {
  RequestBench bench;
  if (!clientSucceeds(state, bench, make)) return;
  const platform::http::HttpRequest request = bench.sent();
  std::string reply;
  if (!rawSucceeds(state, bench, request, reply)) return;
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::vector<double> client, raw;
  long long failed = 0;
  bool clientFirst = true;
  for (auto _ : state) {
    const auto timeClient = [&] {
      const auto start = Clock::now();
      if (!bench.viaClient(make())) ++failed;
      client.push_back(since(start));
    };
    const auto timeRaw = [&] {
      const auto start = Clock::now();
      reply = bench.rawPost(request);
      raw.push_back(since(start));
    };
    if (clientFirst) {
      timeClient();
      timeRaw();
    } else {
      timeRaw();
      timeClient();
    }
    clientFirst = !clientFirst;
  }
  if (!timedRunsSucceeded(state, failed, &reply)) return;
  state.counters["client_ms"] = medianMs(std::move(client));
  state.counters["raw_ms"] = medianMs(std::move(raw));
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
}

auto small() { return NetRestDoBaseModel::create<NetBenchSmallModel>(); }
auto page() {
  auto request = NetRestDoBaseModel::create<NetSearchModel>();
  request->method = "zamet.bench.page";
  return request;
}

void BM_ClientRequestSmall(benchmark::State& state) { clientCase(state, small); }
BENCHMARK(BM_ClientRequestSmall)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawCurlPostSmall(benchmark::State& state) { rawCase(state, small); }
BENCHMARK(BM_RawCurlPostSmall)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ClientRequestSearchPage(benchmark::State& state) { clientCase(state, page); }
BENCHMARK(BM_ClientRequestSearchPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawCurlPostSearchPage(benchmark::State& state) { rawCase(state, page); }
BENCHMARK(BM_RawCurlPostSearchPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RequestPairSmall(benchmark::State& state) { pairCase(state, small); }
BENCHMARK(BM_RequestPairSmall)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RequestPairSearchPage(benchmark::State& state) { pairCase(state, page); }
BENCHMARK(BM_RequestPairSearchPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// vorn_bench --refused: the request cases against a marketplace that refuses them.
void refuseRequests() { RequestBench::refusals() = true; }

}  // namespace vorn::bench

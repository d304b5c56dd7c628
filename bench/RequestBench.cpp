// A request through the app's client against a raw libcurl POST of the same signed body to the
// same local endpoint (both on a fresh connection, as the client posts).
#include <curl/curl.h>

#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "net/NetRestDoBaseModel.h"
#include "net/NetStackHandle.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/http/HttpClient.h"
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

// The marketplace with a small method and one answering a page of 15 offers, and the app set on it.
class RequestBench {
 public:
  RequestBench() {
    marketplace_.start(0).value();
    marketplace_.registerMethod("zamet.bench.small", "1.0",
                                [](sim::Call&) { return sim::Reply::ok({{"ResultNo", 0}, {"ResultDescription", "ok"}}); });
    const Json page = platform::parseJson(searchReplyText(15)).value()["BizResult"];
    marketplace_.registerMethod("zamet.bench.page", "1.0", [page](sim::Call&) { return sim::Reply::ok(page); });
    platform::DeploySettings::shared()->setOverride("server.baseAddress", marketplace_.baseAddress());
    platform::DeploySettings::shared()->setOverride("server.certificateAuthorities",
                                                    marketplace_.certificateAuthorities().string());
  }

  // Runs the request to its end.
  template <class Model>
  void viaClient(const std::shared_ptr<Model>& request) {
    bool done = false;
    request->modelLoadInfoWithPamaInfo(platform::Value(Json::object()), "", [&] { done = true; }, [&] { done = true; });
    platform::RunLoop::main().run_until([&] { return done; }, 10);
  }

  // The fields the client would send for the method, signed with the stored access pair.
  std::string body(const std::string& method) {
    viaClient(NetRestDoBaseModel::create<NetBenchSmallModel>());  // makes sure a pair is stored
    const auto pair = platform::UserDefaults::standard()->dictionaryForKey("tokenKey");
    const auto fields = NetStackHandle::getRestDoParamsWithAccessToken(
        pair["accessTokenKey"].stringValue(), pair["accessSecretKey"].stringValue(), method, "", "",
        NetStackHandle::restDoAddress(), platform::Value(Json::object()), "1.0");
    return platform::http::formEncode(fields);
  }

  static std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  }

  std::string rawPost(const std::string& body) {
    std::string reply;
    CURL* easy = curl_easy_init();
    const std::string url = NetStackHandle::restDoAddress();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_CAINFO, marketplace_.certificateAuthorities().c_str());
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &RequestBench::collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return reply;
  }

 private:
  BenchApp app_;
  sim::Marketplace marketplace_;
};

void BM_ClientRequestSmall(benchmark::State& state) {
  RequestBench bench;
  for (auto _ : state) bench.viaClient(NetRestDoBaseModel::create<NetBenchSmallModel>());
}
BENCHMARK(BM_ClientRequestSmall)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawCurlPostSmall(benchmark::State& state) {
  RequestBench bench;
  const std::string body = bench.body("zamet.bench.small");
  for (auto _ : state) benchmark::DoNotOptimize(bench.rawPost(body));
}
BENCHMARK(BM_RawCurlPostSmall)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ClientRequestSearchPage(benchmark::State& state) {
  RequestBench bench;
  for (auto _ : state) {
    auto request = NetRestDoBaseModel::create<NetSearchModel>();
    request->method = "zamet.bench.page";
    bench.viaClient(request);
    benchmark::DoNotOptimize(request->resultModel);
  }
}
BENCHMARK(BM_ClientRequestSearchPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawCurlPostSearchPage(benchmark::State& state) {
  RequestBench bench;
  const std::string body = bench.body("zamet.bench.page");
  for (auto _ : state) benchmark::DoNotOptimize(bench.rawPost(body));
}
BENCHMARK(BM_RawCurlPostSearchPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vorn::bench

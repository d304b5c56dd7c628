/*
 * Runs app requests against a local marketplace so that a test sees both sides: the callbacks that
 * ran and the calls the server logged. SetUp starts the server, points the app at it, registers
 * the echo method and installs the observer, in that order. A test then starts a request, whose
 * callbacks count into a shared Outcome, and spins the loop until one has run. Forced replies are
 * set by key on the same server.
 */
#include "NetTest.h"

#include "net/AccessPairStore.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/UserDefaults.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {

const platform::PropertyTable& NetEchoModel::propertyTable() const {
  // Built once, on the first call, on top of the base model's table. rawReply is not listed, since
  // downFinishConfigDataWith assigns it.
  static const platform::PropertyTable table = platform::PropertyTable::of<NetEchoModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("paraInfo", &NetEchoModel::paraInfo)
                                                   .add("token", &NetEchoModel::token)
                                                   .add("FeedBackResult", &NetEchoModel::FeedBackResult)
                                                   .add("ResultNo", &NetEchoModel::ResultNo);
  return table;
}

void RecordingObserver::receiveOpenAPIStatuSignal(const platform::Value& reply) {
  replies.push_back(reply);
  if (reply["Status"].intValue() == 63) AccessPairStore::forget();
}

void NetTest::SetUp() {
  AppTest::SetUp();
  std::string base;
  // A failed ASSERT returns from SetUp here, so the null marketplace is not dereferenced below.
  ASSERT_TRUE(startMarketplace(marketplace, base));
  useMarketplace(*marketplace);
  marketplace->registerMethod("zamet.test.echo", "1.0", [](sim::Call& call) {
    return sim::Reply::ok({{"paraInfo", call.paraInfo}, {"token", call.token}});
  });
  observer = std::make_shared<RecordingObserver>();
  ReplyStatusObserver::install(observer);
}

void NetTest::TearDown() {
  marketplace.reset();
  AppTest::TearDown();
}

std::shared_ptr<Outcome> NetTest::start(const std::shared_ptr<NetRestDoBaseModel>& request,
                                        const platform::Value& params, bool quiet) {
  // Both callbacks share ownership of the counts, so one that runs late still has somewhere to
  // count.
  auto outcome = std::make_shared<Outcome>();
  auto success = [outcome] { ++outcome->successes; };
  auto failure = [outcome] { ++outcome->failures; };
  if (quiet) {
    request->modelLoadInfoWithPamaInfo(params, "", success, failure);
  } else {
    request->modelLoadInfoWithPamaInfo(params, success, failure);
  }
  return outcome;
}

std::shared_ptr<Outcome> NetTest::run(const std::shared_ptr<NetRestDoBaseModel>& request,
                                      const platform::Value& params, bool quiet) {
  auto outcome = start(request, params, quiet);
  // A timeout records a test failure but still returns the outcome, with both counts at 0.
  EXPECT_TRUE(runUntil([&] { return outcome->done(); })) << "no callback ran";
  return outcome;
}

std::vector<sim::RequestRecord> NetTest::received(const std::string& endpoint, const std::string& method) const {
  std::vector<sim::RequestRecord> out;
  for (auto& record : marketplace->requestLog())
    if (record.endpoint == endpoint && (method.empty() || record.method == method)) out.push_back(record);
  return out;
}

platform::Value NetTest::storedPair() const { return AccessPairStore::stored(); }

void NetTest::fault(sim::Fault fault, const std::string& key) { marketplace->setFault(key, std::move(fault)); }

sim::Fault NetTest::status(int status, int times) {
  sim::Fault fault;
  fault.status = status;
  fault.times = times;
  return fault;
}

// Sets the HTTP code, where status() sets the envelope's Status.
sim::Fault NetTest::http(int code, int times) {
  sim::Fault fault;
  fault.httpStatus = code;
  fault.times = times;
  return fault;
}

}  // namespace vorn::test

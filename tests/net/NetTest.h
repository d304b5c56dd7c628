#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/AccessPairStore.h"
#include "net/NetRestDoBaseModel.h"
#include "net/ReplyStatusObserver.h"
#include "platform/core/Json.h"
#include "sim/Marketplace.h"
#include "sim/Method.h"
#include "support/AppTest.h"

namespace vorn::test {

// A request of the test method "zamet.test.echo", which answers what it was given.
class NetEchoModel : public NetRestDoBaseModel {
 public:
  platform::Value paraInfo;
  platform::Value token;
  platform::Value FeedBackResult;
  platform::Value ResultNo;
  platform::Value rawReply;  // the whole last reply, as a subclass may read it

  void configMutablePamas() override {
    method = "zamet.test.echo";
    vers = "1.0";
  }
  void downFinishConfigDataWith(const platform::Value& reply) override {
    NetRestDoBaseModel::downFinishConfigDataWith(reply);
    rawReply = reply;
  }
  const platform::PropertyTable& propertyTable() const override;
};

// Stands in for the global coordinator: keeps every reply and, as the coordinator does,
// blanks the stored access pair on Status 63.
class RecordingObserver : public ReplyStatusObserver {
 public:
  void receiveOpenAPIStatuSignal(const platform::Value& reply) override;
  std::vector<platform::Value> replies;
};

// What one start of a request led to.
struct Outcome {
  int successes = 0;
  int failures = 0;
  bool done() const { return successes + failures > 0; }
};

// The local marketplace on a free loopback port with the app pointed at it, the test echo
// method registered, and a stand-in coordinator installed.
class NetTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the request (loud or quiet) with callbacks that count into the returned outcome.
  std::shared_ptr<Outcome> start(const std::shared_ptr<NetRestDoBaseModel>& request,
                                 const platform::Value& params = platform::Value(), bool quiet = false);
  // Starts and runs the loop until a callback ran; false when none did in time.
  std::shared_ptr<Outcome> run(const std::shared_ptr<NetRestDoBaseModel>& request,
                               const platform::Value& params = platform::Value(), bool quiet = false);

  // The requests the marketplace received at that endpoint (and, for rest.do, of that method).
  std::vector<sim::RequestRecord> received(const std::string& endpoint, const std::string& method = "") const;
  // The stored access pair record.
  platform::Value storedPair() const;
  // A forced reply for the echo method.
  void fault(sim::Fault fault, const std::string& key = "zamet.test.echo");
  static sim::Fault status(int status, int times = -1);
  static sim::Fault http(int code, int times = -1);

  std::unique_ptr<sim::Marketplace> marketplace;
  std::shared_ptr<RecordingObserver> observer;
};

}  // namespace vorn::test

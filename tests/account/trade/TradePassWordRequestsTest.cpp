/*
 * Sends the trade-password requests to the simulated marketplace and checks both what goes out and
 * what is read back. A static builder turns method, code and password into a parameter dictionary,
 * run() from the base fixture sends it and counts successes and failures, and the reply is then
 * read from the request's own fields. A refused code still counts as a success there, and the
 * verdict sits in ResultNo. The session token is copied into a request when it is made, so logIn()
 * has to come first.
 */
#include <string>

#include "account/SecurityTest.h"
#include "account/requests/NetTradePassWordGetSMSModel.h"
#include "account/requests/NetTradePassWordSetLockTimeGetModel.h"
#include "account/trade/NetTradePassWordSetModel.h"
#include "account/requests/NetTradePassWordUserSettingModel.h"
#include "account/requests/NetTradePassWordValSMSModel.h"
#include "foundation/HandleHelp.h"
#include "platform/core/DeploySettings.h"
#include "sim/methods/SecurityMethods.h"

namespace vorn::test {
namespace {

class TradePassWordRequestsTest : public SecurityTest {
 protected:
  template <class T>
  std::shared_ptr<T> make() {
    auto request = NetRestDoBaseModel::create<T>();
    request->pamaToken = token();
    return request;
  }
  // A secret as the server reads it: deciphered under the timestamp sent beside it.
  static std::string plain(const platform::Value& params, const char* key) {
    const std::string stamp = params["TimeStamp"].stringValue();
    // The key is the configured letters plus the last four digits of the stamp, so 1768435200
    // would add 5200. The stamp needs at least four characters, because a shorter one makes the
    // subtraction wrap and substr throw.
    const std::string letters = platform::DeploySettings::shared()->string("paymentCodeKey");
    return HandleHelp::decryptionStr(params[key].stringValue(), letters + stamp.substr(stamp.size() - 4))
        .value_or("<none>");
  }
  // Checks a code (0 SMS, 1 trade password) and returns the reply's ResultNo and description.
  std::pair<long long, std::string> check(long long method, const std::string& code) {
    auto request = make<NetTradePassWordValSMSModel>();
    auto outcome = run(request, NetTradePassWordValSMSModel::getPamaDictWithValType(method, code));
    EXPECT_EQ(outcome->successes, 1);
    return {request->ResultNo.intValue(), request->ResultDescription.stringValue()};
  }
};

TEST_F(TradePassWordRequestsTest, ParametersEncipherEachSecretWithTheTimestampSentBesideThem) {
  clock().advance(12345);
  const auto set = NetTradePassWordSetModel::getPamaDictWithValType(1, "token-abc", "246810");
  EXPECT_EQ(set["ValidateMethod"].json(), 1);
  EXPECT_EQ(set["TimeStamp"].stringValue(),
            std::to_string(static_cast<long long>(platform::Date::now().timeIntervalSince1970())));
  EXPECT_EQ(plain(set, "ValidateCode"), "token-abc");
  EXPECT_EQ(plain(set, "NewPassword"), "246810");
  EXPECT_NE(set["ValidateCode"].stringValue(), "token-abc");

  const auto check = NetTradePassWordValSMSModel::getPamaDictWithValType(0, "1234");
  EXPECT_EQ(check["ValidateMethod"].json(), 0);
  EXPECT_EQ(plain(check, "ValidateCode"), "1234");
  EXPECT_EQ(check.count(), 3u);

  // A missing value leaves its key out.
  const auto partial = NetTradePassWordSetModel::getPamaDictWithValType(1, std::nullopt, "246810");
  EXPECT_TRUE(partial["ValidateCode"].isNil());
  EXPECT_EQ(plain(partial, "NewPassword"), "246810");
}

TEST_F(TradePassWordRequestsTest, IsSetReadsTheTopLevelBizResultOnlyFromASuccessfulReply) {
  logIn("10001");
  auto buyer = make<NetTradePassWordUserSettingModel>();
  EXPECT_EQ(run(buyer, platform::Value())->successes, 1);
  EXPECT_TRUE(buyer->BizResult.boolValue());

  logIn("10002");
  auto seller = make<NetTradePassWordUserSettingModel>();
  EXPECT_EQ(run(seller, platform::Value())->successes, 1);
  // isBool() tells a false sent by the server from a result that was left empty.
  EXPECT_TRUE(seller->BizResult.isBool());
  EXPECT_FALSE(seller->BizResult.boolValue());

  // The canned body says true, but the 3 beside it makes the request fail, and the body is then
  // not copied into BizResult.
  answer("zamet.security.issetpasswordforappbasic.get", true, 3);
  auto refused = make<NetTradePassWordUserSettingModel>();
  EXPECT_EQ(run(refused, platform::Value())->failures, 1);
  EXPECT_TRUE(refused->BizResult.isNil());
}

TEST_F(TradePassWordRequestsTest, LockTimeIsANumberOrStaysEmpty) {
  logIn();
  struct Case {
    const char* biz;
    bool empty;
    long long seconds;
  };
  // A zero and an empty lockTime both give 0 from intValue(), so isNil() has to tell them apart.
  // The quoted 30 is a string and is not converted.
  const Case cases[] = {{"30", false, 30}, {"0", false, 0}, {"null", true, 0}, {"\"30\"", true, 0}, {"{}", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.biz);
    answer("zamet.security.locktime.get", *platform::parseJson(c.biz));
    auto request = make<NetTradePassWordSetLockTimeGetModel>();
    EXPECT_EQ(run(request, platform::Value())->successes, 1);
    EXPECT_EQ(request->lockTime.isNil(), c.empty);
    EXPECT_EQ(request->lockTime.intValue(), c.seconds);
  }
}

TEST_F(TradePassWordRequestsTest, AnSmsCheckLeadsToANewPasswordAndFiveMissesLockIt) {
  logIn("10002");
  auto sms = make<NetTradePassWordGetSMSModel>();
  EXPECT_EQ(run(sms, platform::Value())->successes, 1);
  EXPECT_EQ(sms->ResultNo.intValue(), 0);
  const std::string code = sim::lastTradePasswordSmsCode(*marketplace, "10002");
  ASSERT_EQ(code.size(), 6u);

  // The wrong guess switches to 111111 if the real code happens to be 000000, so it cannot match.
  EXPECT_EQ(check(0, "000000" == code ? "111111" : "000000").first, 1);
  // On acceptance the description carries a token instead of a message, and setting the password
  // below needs it as its validation code.
  const auto [accepted, validation] = check(0, code);
  ASSERT_EQ(accepted, 0);
  EXPECT_EQ(check(0, code).first, 1) << "an SMS code counts once";

  auto set = make<NetTradePassWordSetModel>();
  EXPECT_EQ(run(set, NetTradePassWordSetModel::getPamaDictWithValType(1, validation, "246810"))->successes, 1);
  EXPECT_EQ(set->ResultNo.intValue(), 0);
  EXPECT_EQ(set->ResultDescption.stringValue(), "设置成功");
  EXPECT_EQ(check(1, "246810").first, 0);

  // Misses one to four answer 1 and the fifth, sent after the loop, locks. The two refused SMS
  // codes above do not bring the lock nearer.
  for (int miss = 1; miss < 5; ++miss) EXPECT_EQ(check(1, "111111").first, 1) << miss;
  const auto locked = check(1, "111111");
  EXPECT_NE(locked.first, 0);
  // Under a lock the description holds the remaining seconds as bare text, which the entry screen
  // turns into its countdown.
  EXPECT_EQ(locked.second, std::to_string(sim::kTradePasswordLockSeconds));
  EXPECT_NE(check(1, "246810").first, 0) << "the right password waits for the lock too";

  auto lock = make<NetTradePassWordSetLockTimeGetModel>();
  EXPECT_EQ(run(lock, platform::Value())->successes, 1);
  EXPECT_GT(lock->lockTime.intValue(), 0);
  EXPECT_LE(lock->lockTime.intValue(), sim::kTradePasswordLockSeconds);
}

TEST_F(TradePassWordRequestsTest, WithoutALoginTheServerRefusesEveryCall) {
  auto request = make<NetTradePassWordUserSettingModel>();
  EXPECT_EQ(run(request, platform::Value())->failures, 1);
  EXPECT_TRUE(request->BizResult.isNil());
}

}  // namespace
}  // namespace vorn::test

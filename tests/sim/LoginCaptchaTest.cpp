// Wrong passwords as the marketplace counts them: per user name and device, lifted by a login of
// that user by any way, lapsing after a while; the captcha they ask for follows the client that
// asks for login tokens, and its picture and text are served while its token stands.
#include <functional>
#include <utility>
#include <vector>

#include "MethodFixture.h"
#include "platform/render/Picture.h"
#include "sim/CaptchaPicture.h"
#include "sim/MarketplaceState.h"
#include "sim/SeedTimes.h"
#include "sim/methods/AccountMethods.h"
#include "sim/methods/LoginCaptcha.h"

namespace vorn::test {
namespace {

using nlohmann::json;

constexpr const char* kWrongPassword = "用户名或密码错误";

class LoginCaptchaTest : public MethodTest {
 protected:
  // The lapses are told to the second on a clock that moves only when a test moves it, started at
  // a part of a second as the real clock is.
  void SetUp() override {
    MethodTest::SetUp();
    sim::Marketplace::Options options;
    options.manualClock = true;
    options.clockStart = sim::seed::kSeedMoment + 0.75;
    restartMarketplace(options);
    access = exchange();
  }
  struct Token {
    std::string token, key, captcha;  // captcha: the picture's address, "" when none is demanded
  };
  json callAs(const Pair& client, const std::string& method, const json& para, const std::string& token = "") {
    RestDoInput input = restInput(client, method, para.dump());
    input.token = token;
    return envelope(callRest(input))["BizResult"];
  }
  Token loginToken(const Pair& client) {
    const json validation = callAs(client, "zamet.passport.request", json::object())["Validation"];
    return {validation.value("Token", ""), validation.value("PasswordKey", ""), validation.value("Captcha", "")};
  }
  // The sign-in's ResultData.
  json signIn(const Pair& client, const Token& token, const std::string& name, const std::string& password,
              const std::string& device, const std::string& captcha = "") {
    json para = {{"userName", name},
                 {"password", sim::account::passwordDigest(password, token.key)},
                 {"validationToken", token.token},
                 {"validateValue", captcha}};
    if (!device.empty()) para["facilityId"] = device;
    return callAs(client, "zamet.passport.facility.signin", para, token.token)["ResultData"];
  }
  json signIn(const Pair& client, const std::string& name, const std::string& password, const std::string& device) {
    return signIn(client, loginToken(client), name, password, device);
  }
  void miss(const Pair& client, const std::string& name, const std::string& device, int times) {
    for (int i = 0; i < times; ++i) {
      const json refused = signIn(client, name, "Wrong#2026", device);
      ASSERT_EQ(refused["ResultNo"], -2);
      ASSERT_EQ(refused["ResultDescription"], kWrongPassword);
    }
  }
  // The number of the token's captcha, as its picture's address gives it.
  static std::string numberOf(const Token& token) {
    const std::string path = token.captcha.substr(token.captcha.find("/images/"));
    return path.substr(std::string("/images/captcha-").size(), path.size() - 20);
  }
  // What the captcha of the token reads, as its page shows it.
  std::string captchaOf(const Token& token) {
    auto page = get("/captcha/" + numberOf(token));
    return page.statusCode == 200 ? json::parse(page.body, nullptr, false).value("Captcha", "") : "";
  }
  // The stamp the marketplace's state was made with.
  std::string stamp() {
    std::string made;
    marketplace->withState([&](sim::MarketplaceState& state) { made = state.collection("captchas")["Stamp"].dump(); });
    return made;
  }
};

TEST_F(LoginCaptchaTest, ThreeMissesAskThatUserOnThatDeviceForACaptchaAndNobodyElse) {
  const Pair phone = access, otherPhone = exchange();
  miss(phone, "buyer01", "DEV-A", sim::captcha::kMissesBeforeCaptcha);

  // The phone that missed gets tokens with a captcha; another phone does not.
  const Token shown = loginToken(phone);
  EXPECT_EQ(shown.captcha, origin() + "/images/captcha-" + stamp() + "-1.png");
  EXPECT_EQ(loginToken(otherPhone).captcha, "");
  EXPECT_EQ(signIn(phone, shown, "buyer01", "Buyer#2026", "DEV-A")["ResultNo"], -408);
  EXPECT_EQ(signIn(phone, shown, "buyer01", "Buyer#2026", "DEV-A", "0000x")["ResultNo"], -409);

  // That user from that device on a token that came without one: told, and the next token shows it.
  const json asked = signIn(otherPhone, "buyer01", "Buyer#2026", "DEV-A");
  EXPECT_EQ(asked["ResultNo"], -2);
  EXPECT_EQ(asked["ResultDescription"], "请输入验证码");
  EXPECT_FALSE(asked.value("IsQuickSignInUser", true));
  EXPECT_FALSE(loginToken(otherPhone).captcha.empty());

  // Another user logs in from that phone and device without typing it, and the phone's next token
  // asks for none.
  EXPECT_EQ(signIn(phone, shown, "seller02", "Seller#2026", "DEV-A")["ResultNo"], 0);
  // The user who missed, from another device, is not asked.
  const Token elsewhere = loginToken(phone);
  EXPECT_EQ(elsewhere.captcha, "");
  EXPECT_EQ(signIn(phone, elsewhere, "buyer01", "Buyer#2026", "DEV-B")["ResultNo"], 0);
}

TEST_F(LoginCaptchaTest, TheCaptchaReadOffItsPageLogsInAndEndsTheMisses) {
  miss(access, "buyer01", "DEV-A", sim::captcha::kMissesBeforeCaptcha);
  const Token shown = loginToken(access);
  const std::string captcha = captchaOf(shown);
  std::string kept;
  marketplace->withState([&](sim::MarketplaceState& state) { kept = sim::account::captchaOf(state, shown.token); });
  EXPECT_EQ(captcha, kept);
  ASSERT_EQ(captcha.size(), 4u);
  EXPECT_EQ(signIn(access, shown, "buyer01", "Buyer#2026", "DEV-A", captcha)["ResultNo"], 0);
  EXPECT_EQ(captchaOf(shown), "") << "a used token's captcha is gone";

  // The count starts again: two misses ask for nothing.
  miss(access, "buyer01", "DEV-A", sim::captcha::kMissesBeforeCaptcha - 1);
  EXPECT_EQ(loginToken(access).captcha, "");
}

TEST_F(LoginCaptchaTest, ALoginOfTheUserByAnyWayLiftsItsMisses) {
  struct Case {
    const char* way;
    std::function<int()> logIn;  // its ResultNo
  };
  const Case cases[] = {
      {"SMS quick login",
       [this] {
         const std::string token = callAs(access, "zamet.passport.facility.quicklogonsendsms.post",
                                            {{"ReSend", false}, {"Mobile", "13800000001"}})["Token"];
         std::string code;
         marketplace->withState(
             [&](sim::MarketplaceState& state) { code = sim::account::lastSmsCode(state, "13800000001").value_or(""); });
         return callAs(access, "zamet.passport.facility.quicksignin", {{"ValidateValue", code}, {"ValidationToken", token}})
             .value("ResultNo", -99);
       }},
      {"WeChat", [this] {
         return callAs(access, "zamet.passport.facility.3rdpartysignin", {{"Category", "wechat"}, {"AuthCode", "WX-OPEN-10001"}})
             .value("ResultNo", -99);
       }},
      {"password with the captcha", [this] {
         const Token shown = loginToken(access);
         return signIn(access, shown, "buyer01", "Buyer#2026", "DEV-A", captchaOf(shown)).value("ResultNo", -99);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    miss(access, "buyer01", "DEV-A", sim::captcha::kMissesBeforeCaptcha);
    ASSERT_FALSE(loginToken(access).captcha.empty());
    EXPECT_EQ(c.logIn(), 0);
    const Token plain = loginToken(access);
    EXPECT_EQ(plain.captcha, "");
    EXPECT_EQ(signIn(access, plain, "buyer01", "Buyer#2026", "DEV-A")["ResultNo"], 0);
  }
}

TEST_F(LoginCaptchaTest, MissesLapseFifteenMinutesAfterTheLast) {
  miss(access, "buyer01", "DEV-A", sim::captcha::kMissesBeforeCaptcha - 1);
  marketplace->advanceClock(sim::captcha::kMissesLapse);
  Pair phone = exchange();
  miss(phone, "buyer01", "DEV-A", 1);
  EXPECT_EQ(loginToken(phone).captcha, "") << "the earlier two lapsed: one miss stands";

  miss(phone, "buyer01", "DEV-A", sim::captcha::kMissesBeforeCaptcha - 1);
  marketplace->advanceClock(sim::captcha::kMissesLapse - 0.5);
  phone = exchange();  // the access token lapsed meanwhile
  EXPECT_EQ(signIn(phone, "buyer01", "Buyer#2026", "DEV-A")["ResultDescription"], "请输入验证码")
      << "half a second before the last miss is fifteen minutes old";
  marketplace->advanceClock(0.5);
  EXPECT_EQ(loginToken(phone).captcha, "");
  EXPECT_EQ(signIn(phone, "buyer01", "Buyer#2026", "DEV-A")["ResultNo"], 0);
}

TEST_F(LoginCaptchaTest, ThePictureShowsTheDigitsWhileItsTokenStands) {
  miss(access, "buyer01", "DEV-A", sim::captcha::kMissesBeforeCaptcha);
  const Token shown = loginToken(access);
  auto picture = getUrl(shown.captcha);
  ASSERT_EQ(picture.statusCode, 200);
  std::string error;
  const auto drawn = ui::Picture::fromPngData(picture.body, &error);
  ASSERT_TRUE(drawn) << error;
  EXPECT_EQ(drawn->width(), sim::kCaptchaPictureWidth);
  EXPECT_EQ(drawn->height(), sim::kCaptchaPictureHeight);
  // The digits are drawn dark on a light ground, in strokes across the picture.
  std::size_t dark = 0;
  for (int y = 0; y < drawn->height(); ++y)
    for (int x = 0; x < drawn->width(); ++x) {
      const std::uint32_t p = drawn->pixel(x, y);
      if (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 3 * 120) ++dark;
    }
  EXPECT_GT(dark, 500u);
  // The same captcha makes the same picture; other digits another.
  EXPECT_EQ(sim::captchaPicture(captchaOf(shown), numberOf(shown), error), picture.body);
  EXPECT_NE(sim::captchaPicture("0000", numberOf(shown), error), picture.body);

  EXPECT_EQ(get("/images/captcha-" + stamp() + "-99.png").statusCode, 404);
  EXPECT_EQ(get("/captcha/" + stamp() + "-99").statusCode, 404);
  EXPECT_EQ(get("/images/captcha-1.png").statusCode, 404) << "a number without the stamp is none";
  marketplace->advanceClock(sim::account::kLoginTokenLifetime + 1);
  EXPECT_EQ(getUrl(shown.captcha).statusCode, 404) << "a lapsed token's captcha is gone";
}

// A captcha is kept once, as the number of its token, whose record holds its digits and age: the
// captchas of tokens refreshed or given up, and the tokens themselves, go once they lapse, as the
// next token is handed out; those that stand are still served.
TEST_F(LoginCaptchaTest, LapsedTokensAndTheirCaptchasGoAsTheNextIsMade) {
  // Every token asks for one, whoever asks and whenever.
  marketplace->withState([](sim::MarketplaceState& state) { sim::account::demandCaptcha(state, true); });
  std::vector<Token> refreshed;
  for (int i = 0; i < 4; ++i) refreshed.push_back(loginToken(access));
  auto kept = [this] {
    std::pair<std::size_t, std::size_t> sizes;
    marketplace->withState([&](sim::MarketplaceState& state) {
      const json& standing = state.collection("captchas")["Standing"];
      for (const auto& [number, token] : standing.items()) EXPECT_TRUE(token.is_string()) << number << ": " << token;
      sizes = {standing.size(), state.collection(sim::account::kLoginTokens).size()};
    });
    return sizes;
  };
  EXPECT_EQ(kept().first, 4u);
  for (const auto& token : refreshed) EXPECT_EQ(captchaOf(token).size(), 4u) << "each stands until it lapses";

  marketplace->advanceClock(sim::account::kLoginTokenLifetime / 2);
  access = exchange();  // the access token lapsed meanwhile
  const Token later = loginToken(access);
  marketplace->advanceClock(sim::account::kLoginTokenLifetime / 2 + 1);
  access = exchange();
  const Token last = loginToken(access);
  EXPECT_EQ(kept(), std::make_pair(std::size_t{2}, std::size_t{2})) << "the first four lapsed";
  EXPECT_EQ(captchaOf(refreshed.front()), "");
  EXPECT_EQ(captchaOf(later).size(), 4u);
  EXPECT_EQ(signIn(access, last, "buyer01", "Buyer#2026", "DEV-A", captchaOf(last))["ResultNo"], 0);
  EXPECT_EQ(kept(), std::make_pair(std::size_t{1}, std::size_t{1})) << "the login used its token up";
}

// A captcha's number carries a stamp of the state, made as the state is: a marketplace that starts
// over (its state not kept, or set aside as damaged) never shows a captcha at an address of an
// earlier one, which the app may keep a picture of; started at the same moment (--now) it shows
// the same addresses, so that a run repeats. A state kept goes on with its stamp and its count.
TEST_F(LoginCaptchaTest, AStateStartedOverShowsItsCaptchasAtAddressesOfItsOwn) {
  sim::Marketplace::Options options;
  // The first picture's address (its path) on a marketplace started so.
  auto firstPicture = [&](double start) {
    options.clockStart = start;
    restartMarketplace(options);
    access = exchange();
    marketplace->withState([](sim::MarketplaceState& state) { sim::account::demandCaptcha(state, true); });
    const Token shown = loginToken(access);
    EXPECT_EQ(getUrl(shown.captcha).statusCode, 200) << shown.captcha;
    return shown.captcha.substr(shown.captcha.find("/images/"));
  };
  const std::string first = firstPicture(sim::seed::kSeedMoment);
  EXPECT_TRUE(first.ends_with("-1.png")) << first;
  EXPECT_EQ(firstPicture(sim::seed::kSeedMoment), first) << "the same start, the same addresses";
  const std::string later = firstPicture(sim::seed::kSeedMoment + 3600);
  EXPECT_TRUE(later.ends_with("-1.png")) << later;
  EXPECT_NE(later, first);
  EXPECT_EQ(get(first).statusCode, 404) << "the earlier state's picture is not another captcha's";

  // Kept in a state file: the next run goes on with the state's stamp and count.
  options.stateFile = home() / "state" / "marketplace.sqlite";
  const std::string kept = firstPicture(sim::seed::kSeedMoment + 7200);
  const std::string next = firstPicture(sim::seed::kSeedMoment + 10800);
  EXPECT_EQ(next, kept.substr(0, kept.size() - std::string("1.png").size()) + "2.png");
}

}  // namespace
}  // namespace vorn::test

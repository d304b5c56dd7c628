#include <filesystem>
#include <fstream>

#include "MarketplaceFixture.h"

namespace vorn::test {
namespace {

class MarketplaceLifecycle : public AppTest {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& text) {
    auto path = home() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(MarketplaceLifecycle, ServesUnderTheBasePathOfTheDeployment) {
  sim::Marketplace marketplace;
  auto base = marketplace.start(0);
  ASSERT_TRUE(base) << marketplace.lastError();
  EXPECT_EQ(*base, "http://127.0.0.1:" + std::to_string(marketplace.port()) + "/openapi/");
  EXPECT_EQ(marketplace.restAddress(), *base + "rest.do");
  EXPECT_EQ(marketplace.requestAddress(), *base + "request.do");
  EXPECT_EQ(marketplace.accessAddress(), *base + "access.do");
  EXPECT_GT(marketplace.port(), 0);
  EXPECT_TRUE(marketplace.isRunning());

  std::optional<platform::http::HttpResponse> other;
  platform::http::HttpClient::shared()->postForm("http://127.0.0.1:" + std::to_string(marketplace.port()) + "/rest.do",
                                                 {}, 5, [&](const auto& r) { other = r; });
  ASSERT_TRUE(runUntil([&] { return other.has_value(); }));
  EXPECT_EQ(other->statusCode, 404);
}

TEST_F(MarketplaceLifecycle, StoppedMarketplaceRefusesConnections) {
  sim::Marketplace marketplace;
  ASSERT_TRUE(marketplace.start(0));
  std::string url = marketplace.requestAddress();
  marketplace.stop();
  marketplace.stop();
  EXPECT_FALSE(marketplace.isRunning());
  std::optional<platform::http::HttpResponse> result;
  platform::http::HttpClient::shared()->postForm(url, {}, 5, [&](const auto& r) { result = r; });
  ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->statusCode, 0);
  EXPECT_FALSE(marketplace.start(0));  // a marketplace serves once
}

TEST_F(MarketplaceLifecycle, TakenPortIsReported) {
  sim::Marketplace first, second;
  ASSERT_TRUE(first.start(0));
  EXPECT_FALSE(second.start(first.port()));
  EXPECT_NE(second.lastError().find(std::to_string(first.port())), std::string::npos);
}

TEST_F(MarketplaceLifecycle, UnreadableSettingsOrDataStopTheStart) {
  auto deploy = std::filesystem::path(VORN_RESOURCES_DIR) / "deploy.json";
  struct Case {
    const char* name;
    sim::Marketplace::Options options;
  };
  const Case cases[] = {
      {"no data folder", {home() / "nothing", deploy}},
      {"data file not JSON", {write("bad/users.json", "[{").parent_path(), deploy}},
      {"no deploy file", {{}, home() / "none.json"}},
      {"deploy file without key", {{}, write("deploy.json", R"({"server":{"baseAddress":"http://x/"}})")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Marketplace marketplace(c.options);
    EXPECT_FALSE(marketplace.start(0));
    EXPECT_FALSE(marketplace.lastError().empty());
    EXPECT_FALSE(marketplace.isRunning());
  }
}

TEST_F(MarketplaceLifecycle, OtherDataFolderAndBasePath) {
  auto data = write("data/users.json", R"([{"UserID":"1","UserName":"u","Password":"p","Phone":"1"}])").parent_path();
  auto deploy = write("deploy.json", R"({"server":{"baseAddress":"http://127.0.0.1:1/api/v2","restPath":"r.do",
    "requestPath":"q.do","accessPath":"a.do"},"signingKey":"k"})");
  sim::Marketplace marketplace({data, deploy});
  auto base = marketplace.start(0);
  ASSERT_TRUE(base) << marketplace.lastError();
  EXPECT_EQ(*base, "http://127.0.0.1:" + std::to_string(marketplace.port()) + "/api/v2/");
  EXPECT_EQ(marketplace.restAddress(), *base + "r.do");
  marketplace.withState([](sim::MarketplaceState& state) {
    EXPECT_NE(state.userByName("u"), nullptr);
    EXPECT_TRUE(state.collection("games").empty());
  });
}

TEST_F(MarketplaceLifecycle, StopEndsWaitingDelays) {
  auto marketplace = std::make_unique<sim::Marketplace>();
  ASSERT_TRUE(marketplace->start(0));
  sim::Fault slow;
  slow.delay = 60;
  marketplace->setFault("*", slow);
  std::optional<platform::http::HttpResponse> result;
  platform::http::HttpClient::shared()->postForm(marketplace->requestAddress(), {}, 30,
                                                 [&](const auto& r) { result = r; });
  ASSERT_TRUE(runUntil([&] { return marketplace->requestCount() == 1; }));
  auto started = std::chrono::steady_clock::now();
  marketplace.reset();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 10.0);
  ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
}

}  // namespace
}  // namespace vorn::test

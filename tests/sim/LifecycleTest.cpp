/*
 * Takes marketplaces through their whole life: starting with good and bad options, serving under
 * the deployment's paths, stopping while a reply is held, and keeping TLS files from one run to
 * the next. start() gives an empty result when it fails and leaves the reason in lastError();
 * given port 0 it picks a port, which port() then tells. Requests go through the shared
 * HttpClient, whose answers arrive in callbacks, so a test has to wait in runUntil() before it
 * reads one. A statusCode of 0 means that no HTTP reply came.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "MarketplaceFixture.h"
#include "platform/core/DeploySettings.h"
#include "support/LocalMarketplace.h"

namespace vorn::test {
namespace {

// Each test makes its own marketplaces, as their options and the moment they end are what is being
// tested.
class MarketplaceLifecycle : public AppTest {
 protected:
  // Makes the folders first, since ofstream creates none. The stream is a temporary, closed at the
  // end of its statement, so the text is on file before the path is returned.
  std::filesystem::path write(const std::string& name, const std::string& text) {
    auto path = home() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
  }
  // What a client that trusts `authorities` (none: the system's) gets of a POST to that address.
  platform::http::HttpResponse postTrusting(const std::string& url, const std::filesystem::path& authorities) {
    platform::http::HttpRequest request;
    request.method = platform::http::HttpRequest::Method::Post;
    request.url = url;
    request.timeout = 5;
    request.certificateAuthorities = authorities.string();
    std::optional<platform::http::HttpResponse> result;
    platform::http::HttpClient::shared()->send(request, [&](const auto& r) { result = r; });
    // A fatal ASSERT works only in functions that return void. Without an answer the failure is
    // recorded here and the caller gets an empty response.
    EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
    return result.value_or(platform::http::HttpResponse{});
  }
};

TEST_F(MarketplaceLifecycle, ServesUnderTheBasePathOfTheDeployment) {
  sim::Marketplace marketplace;
  auto base = marketplace.start(0);
  ASSERT_TRUE(base) << marketplace.lastError();
  EXPECT_EQ(*base, "https://127.0.0.1:" + std::to_string(marketplace.port()) + "/openapi/");
  EXPECT_EQ(marketplace.restAddress(), *base + "rest.do");
  EXPECT_EQ(marketplace.requestAddress(), *base + "request.do");
  EXPECT_EQ(marketplace.accessAddress(), *base + "access.do");
  EXPECT_GT(marketplace.port(), 0);
  EXPECT_TRUE(marketplace.isRunning());

  useMarketplace(marketplace);
  // The same file name outside the base path: the server is reached and answers 404, so the paths
  // count from the base only.
  std::optional<platform::http::HttpResponse> other;
  platform::http::HttpClient::shared()->postForm("https://127.0.0.1:" + std::to_string(marketplace.port()) + "/rest.do",
                                                 {}, 5, [&](const auto& r) { other = r; });
  ASSERT_TRUE(runUntil([&] { return other.has_value(); }));
  EXPECT_EQ(other->statusCode, 404);
}

TEST_F(MarketplaceLifecycle, StoppedMarketplaceRefusesConnections) {
  sim::Marketplace marketplace;
  ASSERT_TRUE(marketplace.start(0));
  // Taken while the marketplace runs, so that the request below goes to the port it has just given
  // up.
  std::string url = marketplace.requestAddress();
  marketplace.stop();
  // A second stop() has to be harmless.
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
  // The first marketplace is still running and holds the port, and the error has to name that
  // port.
  EXPECT_FALSE(second.start(first.port()));
  EXPECT_NE(second.lastError().find(std::to_string(first.port())), std::string::npos);
}

TEST_F(MarketplaceLifecycle, UnreadableSettingsOrDataStopTheStart) {
  auto deploy = std::filesystem::path(VORN_RESOURCES_DIR) / "deploy.json";
  struct Case {
    const char* name;
    sim::Marketplace::Options options;
  };
  // The first two cases spoil the data folder beside a good deploy file; the last two leave the
  // folder unset and spoil the deploy file. Options take the folder, not the file, hence
  // parent_path() on the written users.json.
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
  // Only users.json is written: a folder without the other data still starts, and the games
  // collection is then empty.
  auto data = write("data/users.json", R"([{"UserID":"1","UserName":"u","Password":"p","Phone":"1"}])").parent_path();
  // The address names port 1 and lacks a final slash. The marketplace keeps its scheme and path,
  // puts in the port it really serves on, and ends the base with a slash: /api/v2 becomes
  // /api/v2/.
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

// A hold left unreleased does not keep the marketplace from stopping, and may outlive it.
TEST_F(MarketplaceLifecycle, StopLetsHeldRepliesGo) {
  // On the heap, so that reset() can destroy it while the hold is still in scope.
  auto marketplace = std::make_unique<sim::Marketplace>();
  ASSERT_TRUE(marketplace->start(0));
  useMarketplace(*marketplace);
  auto hold = marketplace->holdNext("request.do");
  std::optional<platform::http::HttpResponse> result;
  platform::http::HttpClient::shared()->postForm(marketplace->requestAddress(), {}, 30,
                                                 [&](const auto& r) { result = r; });
  // The request has to be held before the marketplace goes, or the stop would have no reply to
  // release.
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  auto started = std::chrono::steady_clock::now();
  marketplace.reset();
  // The client itself waits up to 30 seconds, so ending within 10 shows that the stop does not
  // wait for it to give up.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 10.0);
  ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
}

// Reads the raw bytes, so equal results mean identical files; one that cannot be opened gives an
// empty string.
std::string contentsOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(MarketplaceLifecycle, ServesHttpsWithACertificateItMakesOnceAndKeepsBesideItsState) {
  const auto folder = home() / "state";
  const auto tls = folder / "marketplace-tls";
  // Each call is one run on the same state file: the marketplace is destroyed when the lambda
  // returns, and the next call finds only what is on disk. A failed ASSERT in here leaves the
  // lambda, not the test.
  auto serve = [&](const std::function<void(sim::Marketplace&)>& check) {
    sim::Marketplace::Options options;
    options.stateFile = folder / "marketplace.sqlite";
    sim::Marketplace marketplace(options);
    ASSERT_TRUE(marketplace.start(0)) << marketplace.lastError();
    check(marketplace);
  };
  std::string authority, certificate;
  serve([&](sim::Marketplace& marketplace) {
    EXPECT_EQ(marketplace.baseAddress().rfind("https://127.0.0.1:", 0), 0u);
    EXPECT_EQ(marketplace.certificateAuthorities(), tls / "ca.pem");
    for (const char* key : {"ca-key.pem", "server-key.pem"}) {
      SCOPED_TRACE(key);
      struct stat info {};
      ASSERT_EQ(::stat((tls / key).c_str(), &info), 0);
      // The mask drops the file type and keeps the permission bits.
      EXPECT_EQ(info.st_mode & 0777, 0600u) << "readable by its owner only";
    }
    authority = contentsOf(tls / "ca.pem");
    certificate = contentsOf(tls / "server.pem");
    // Its own authority is trusted, by address and by name; nothing else vouches for it.
    const std::string port = std::to_string(marketplace.port());
    EXPECT_EQ(postTrusting(marketplace.requestAddress(), tls / "ca.pem").statusCode, 200);
    EXPECT_EQ(postTrusting("https://localhost:" + port + "/openapi/request.do", tls / "ca.pem").statusCode, 200);
    const auto untrusted = postTrusting(marketplace.requestAddress(), {});
    EXPECT_EQ(untrusted.statusCode, 0);
    EXPECT_FALSE(untrusted.errorText.empty());
    // Plain http is not served.
    EXPECT_EQ(postTrusting("http://127.0.0.1:" + port + "/openapi/request.do", tls / "ca.pem").statusCode, 0);
  });
  // The next start keeps them.
  serve([&](sim::Marketplace&) {
    EXPECT_EQ(contentsOf(tls / "ca.pem"), authority);
    EXPECT_EQ(contentsOf(tls / "server.pem"), certificate);
  });
  // A spoilt certificate is made again under the same authority, which clients go on trusting.
  std::ofstream(tls / "server.pem") << "not a certificate";
  // The checks belong together: the authority is unchanged, the certificate is not the earlier
  // one, and the 200 shows that the new one is accepted under the kept ca.pem.
  serve([&](sim::Marketplace& marketplace) {
    EXPECT_EQ(contentsOf(tls / "ca.pem"), authority);
    EXPECT_NE(contentsOf(tls / "server.pem"), certificate);
    EXPECT_EQ(postTrusting(marketplace.requestAddress(), tls / "ca.pem").statusCode, 200);
  });
}

TEST_F(MarketplaceLifecycle, MarketplacesWithoutStateShareOneAuthorityForTheProcess) {
  // Neither is given a state file, and both run at once.
  sim::Marketplace first, second;
  ASSERT_TRUE(first.start(0)) << first.lastError();
  ASSERT_TRUE(second.start(0)) << second.lastError();
  EXPECT_FALSE(first.certificateAuthorities().empty());
  EXPECT_EQ(first.certificateAuthorities(), second.certificateAuthorities());
  // npos means that the path does not begin with home(). A folder removed with this test could not
  // serve marketplaces started later in the process.
  EXPECT_EQ(first.certificateAuthorities().string().rfind(home().string(), 0), std::string::npos)
      << "not in a test's home folder, which goes with the test";
}

}  // namespace
}  // namespace vorn::test

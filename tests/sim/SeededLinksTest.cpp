// The pages the seed links to are the marketplace's own: every address of the seed that the app
// opens in its web view lies on the site the deployment names, which the app fetches from the
// marketplace wherever it runs, and the marketplace answers it with a page, or leads from it to an
// app link or to such a page.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "MethodFixture.h"
#include "sim/LongTexts.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

using nlohmann::json;
namespace longtexts = sim::longtexts;

// Addresses the app does not open in its web view, besides pictures (which the screens showing
// them fetch): the new version's store page, which the app hands to the system.
const std::set<std::pair<std::string, std::string>> kHandedToTheSystem = {{"appversion", "UpdateUrl"}};

// The deployment as shipped (the test points the app's settings at the marketplace it runs).
json deployment() {
  std::ifstream in(std::string(VORN_RESOURCES_DIR) + "/deploy.json");
  return json::parse(in, nullptr, false);
}

// The site's origin as the deployment names it ("https://127.0.0.1:18080"): the origin of its
// server, whose pages the app fetches from the marketplace wherever that runs.
std::string siteOrigin() {
  const std::string base = deployment()["server"].value("baseAddress", "");
  const auto scheme = base.find("://");
  if (scheme == std::string::npos) return "";
  return base.substr(0, base.find('/', scheme + 3));
}

// The web addresses a text holds, each to the first character no address has.
std::vector<std::string> addressesIn(const std::string& text) {
  std::vector<std::string> found;
  for (const char* scheme : {"http://", "https://"}) {
    for (auto at = text.find(scheme); at != std::string::npos; at = text.find(scheme, at + 1))
      found.push_back(text.substr(at, text.find_first_of(" \t\r\n\"'<>\\", at) - at));
  }
  return found;
}

struct SeededLink {
  std::string collection;
  std::string field;
  std::string address;
};

class SeededLinksTest : public MethodTest {
 protected:
  // Every web address of the seed that names a page, by where it stands.
  std::vector<SeededLink> pageLinks() {
    std::vector<SeededLink> links;
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (const auto& name : state.collectionNames()) {
        json collection = state.collection(name);
        longtexts::forEachString(collection, [&](const std::vector<longtexts::Step>& path, json& value) {
          const std::string field = longtexts::pathText(path);
          const auto* named = longtexts::seedFieldOf(name, path);
          if (named && named->kind == longtexts::TextKind::Picture) return;
          if (kHandedToTheSystem.count({name, field})) return;
          for (const auto& address : addressesIn(value.get<std::string>())) links.push_back({name, field, address});
        });
      }
    });
    return links;
  }

  // "" when the marketplace serves a page at the address (with a title, as the web view's bar shows
  // it), or leads from it to an app link or to a page it serves; else why not.
  std::string whyNotServed(const std::string& address, int redirects = 0) {
    const std::string site = siteOrigin();
    if (site.empty() || address.compare(0, site.size(), site) != 0 ||
        (address.size() > site.size() && address[site.size()] != '/' && address[site.size()] != '?'))
      return "not on the marketplace's site " + site;
    const auto page = get(address.size() > site.size() ? address.substr(site.size()) : "/");
    if (page.statusCode == 200) {
      const auto title = page.body.find("<title>");
      if (title == std::string::npos || page.body.compare(title, 15, "<title></title>") == 0) return "a page without a title";
      return "";
    }
    const std::string appLinks = deployment()["links"].value("appScheme", "") + "://";
    if (page.statusCode == 302 && page.location.rfind(appLinks, 0) == 0) return "";
    if (page.statusCode == 302 && redirects < 5) {
      const std::string next = whyNotServed(page.location, redirects + 1);
      return next.empty() ? "" : "it leads to " + page.location + ", " + next;
    }
    return "HTTP " + std::to_string(page.statusCode);
  }
};

TEST_F(SeededLinksTest, EveryPageTheSeedLinksToIsServedByTheMarketplace) {
  const auto links = pageLinks();
  std::set<std::string> where;
  for (const auto& link : links) {
    where.insert(link.collection);
    SCOPED_TRACE(link.collection + " " + link.field);
    EXPECT_EQ(whyNotServed(link.address), "") << link.address;
  }
  // The walk reaches each kind of link: the launch advertisement's and the home's, the news
  // channels' and articles', the site's own pages and the printed payment codes.
  EXPECT_EQ(where, (std::set<std::string>{"homelayout", "news", "newspushes", "paycodes", "startupads", "webpages"}));
}

}  // namespace
}  // namespace vorn::test

// The pages and pictures the seed links to are the marketplace's own: every address of the seed
// that the app opens in its web view lies on the site the deployment names, which the app fetches
// from the marketplace wherever it runs, and the marketplace answers it with a page, or leads from
// it to an app link or to such a page; every picture of the seed is one the marketplace serves
// itself, sent as an address on the origin the app addressed, wherever the marketplace runs.
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "MethodFixture.h"
#include "platform/crypto/Crypto.h"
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

// The paths on the marketplace of the pictures a picture of the seed stands for, or why it stands
// for none the marketplace serves. A name of its images/ ("images/place1.png") is sent as an
// address on the origin the app addressed; an offer's picture is a name of a picture and its
// thumbnail ("offer-1": offer-1.png, offer-1-small.png), a picture of the chat's history a file of
// images/; the home's other pictures ("index_entry_goods") are the app's own, fetched from nobody.
struct ServedPicture {
  std::vector<std::string> paths;
  std::string whyNot;
};
ServedPicture servedPicture(const std::string& collection, const std::string& picture) {
  if (picture.find("://") != std::string::npos) return {{}, "an address on a fixed origin, where the marketplace may not run"};
  if (picture.rfind("images/", 0) == 0) return {{"/" + picture}, ""};
  if (collection == "offerdetails") return {{"/images/" + picture + ".png", "/images/" + picture + "-small.png"}, ""};
  if (collection == "chat") return {{"/images/" + picture}, ""};
  if (collection == "homelayout") return {};
  return {{}, "no picture of the marketplace's images/"};
}

class SeededLinksTest : public TwoUserMethodTest {
 protected:
  // Every web address of the seed that names a page, by where it stands.
  std::vector<SeededLink> pageLinks() {
    std::vector<SeededLink> links;
    forEachSeededText([&](const std::string& collection, const std::string& field, bool picture, const std::string& text) {
      if (picture || kHandedToTheSystem.count({collection, field})) return;
      for (const auto& address : addressesIn(text)) links.push_back({collection, field, address});
    });
    return links;
  }
  // Every picture of the seed, by where it stands.
  std::vector<SeededLink> pictures() {
    std::vector<SeededLink> found;
    forEachSeededText([&](const std::string& collection, const std::string& field, bool picture, const std::string& text) {
      if (picture && !text.empty()) found.push_back({collection, field, text});
    });
    return found;
  }
  // Each string of each collection of the seed: where it stands, whether the seed's table of
  // fields names it a picture, and its text.
  void forEachSeededText(const std::function<void(const std::string&, const std::string&, bool, const std::string&)>& visit) {
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (const auto& name : state.collectionNames()) {
        json collection = state.collection(name);
        longtexts::forEachString(collection, [&](const std::vector<longtexts::Step>& path, json& value) {
          const auto* named = longtexts::seedFieldOf(name, path);
          visit(name, longtexts::pathText(path), named && named->kind == longtexts::TextKind::Picture, value.get<std::string>());
        });
      }
    });
  }

  // "" when the marketplace answers the path with a picture: a PNG, JPEG or GIF, its bytes of the
  // type it says; else why not.
  std::string whyNotAPicture(const std::string& path) {
    const auto reply = get(path);
    if (reply.statusCode != 200) return "HTTP " + std::to_string(reply.statusCode);
    static const std::pair<const char*, std::string_view> kSignatures[] = {
        {"image/png", "\x89PNG\r\n\x1a\n"}, {"image/jpeg", "\xff\xd8\xff"}, {"image/gif", "GIF8"}};
    for (const auto& [type, signature] : kSignatures)
      if (reply.mimeType() == type) return reply.body.rfind(signature, 0) == 0 ? "" : std::string(type) + " whose bytes are none";
    return "a reply of " + reply.mimeType();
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

TEST_F(SeededLinksTest, EveryPictureTheSeedHoldsIsServedByTheMarketplace) {
  std::set<std::string> where;
  for (const auto& picture : pictures()) {
    where.insert(picture.collection);
    SCOPED_TRACE(picture.collection + " " + picture.field + " " + picture.address);
    const auto served = servedPicture(picture.collection, picture.address);
    EXPECT_EQ(served.whyNot, "");
    for (const auto& path : served.paths) EXPECT_EQ(whyNotAPicture(path), "") << path;
  }
  // The walk reaches each kind of picture: the chat's, the home's, the news pushes', the offers',
  // the orders' and the launch advertisement's.
  EXPECT_EQ(where, (std::set<std::string>{"chat", "homelayout", "newspushes", "offerdetails", "orders", "startupads"}));
}

// The pictures of an order and of the news, in the replies the screens that show them ask for,
// are addresses on the origin the app addressed, each answered with a picture.
TEST_F(SeededLinksTest, ThePicturesOfOrdersAndNewsComeOnTheOriginTheAppAddressed) {
  if (!platform::crypto::desAvailable()) GTEST_SKIP() << "no DES here: the account data is sent enciphered";
  struct Case {
    const char* what;
    const char* method;
    const char* vers;
    json paraInfo;
    std::size_t pictures;
  };
  const Case cases[] = {
      {"an order's delivery place", "Zamet.trade.order.detail.get", "4.0", {{"OrderId", "DD2601150001"}}, 1},
      {"a bought account's security card and its seller's ID card", "zamet.trade.id.buyerviewreginfo.get", "1.0",
       {{"OrderId", "ZH2601150004"}, {"UserId", "10001"}}, 2},
      {"the account's screenshots, each with two thumbnails", "zamet.trade.id.orderimages.get", "1.0",
       {{"OrderId", "ZH2601150004"}}, 9},
      {"the news pushes' pictures", "zamet.mobileservice.news.getpush", "1.0", {{"Ids", {"9001", "9002"}}}, 3},
  };
  static const std::set<std::string> kPictureKeys = {"DeliverPlaceImageUrl", "GamePasspodImageUrl", "SellerIdCardImageUrl",
                                                     "OriginalUrl", "ThumbnailUrl", "ThumbnailsUrl", "picurl"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json reply = call(c.method, c.paraInfo, buyer, c.vers);
    ASSERT_EQ(reply["Status"], 0) << reply;
    std::vector<std::string> addresses;
    std::function<void(const json&)> collect = [&](const json& node) {
      if (node.is_array()) {
        for (const auto& element : node) collect(element);
      } else if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
          if (kPictureKeys.count(key) && value.is_string()) addresses.push_back(value.get<std::string>());
          else collect(value);
        }
      }
    };
    collect(reply["BizResult"]);
    EXPECT_EQ(addresses.size(), c.pictures) << reply;
    const std::string pictures = origin() + "/images/";
    for (const auto& address : addresses) {
      if (address.rfind(pictures, 0) != 0) {
        ADD_FAILURE() << address << " is no picture on " << origin();
        continue;
      }
      EXPECT_EQ(whyNotAPicture(address.substr(origin().size())), "") << address;
    }
  }
}

}  // namespace
}  // namespace vorn::test

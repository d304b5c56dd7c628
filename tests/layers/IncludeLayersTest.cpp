// The include graph of the app's folders runs one way: a file includes only what lies in a layer
// below its own (or in its own layer, where that layer shares), and the exceptions are listed
// here and nowhere else. A new include against the order fails this test; so does an exception
// nothing needs any more.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The layers, bottom first. A file belongs to the layer of the longest prefix that matches its
// path; any folder named "records" under src/ (but foundation's) is a records layer of its own.
enum Rank {
  kPlatform,        // our stand-in for the phone platform
  kHelpers,         // foundation's base library (no UI) and the model base
  kRecords,         // the plain data classes of every subsystem: shared by all above
  kNetStore,        // signing, request base, transport; the database, object stores, settings
  kKit,             // foundation's UI helpers and shared widgets
  kPolledRequests,  // the message and news requests, which the session centre polls
  kSession,         // the session centre
  kAppBase,         // the coordinator, the screen bases, the hand-over interfaces
  kFeatures,        // screens and requests; each top folder of src/ is a feature of its own
  kShell,           // start-up, tab bar, scene registrations: knows every feature
  kMarketplace,     // the local marketplace (sim/)
  kProgram,         // app/vorn
};

struct Layer {
  const char* prefix;
  Rank rank;
};

const Layer kLayers[] = {
    {"src/platform/", kPlatform},
    {"src/foundation/", kHelpers},
    {"src/foundation/records/", kHelpers},
    {"src/net/", kNetStore},
    {"src/store/", kNetStore},
    {"src/foundation/kit/", kKit},
    {"src/foundation/widgets/", kKit},
    {"src/messages/", kPolledRequests},
    {"src/news/", kPolledRequests},
    {"src/session/", kSession},
    {"src/foundation/app/", kAppBase},
    {"src/", kFeatures},
    {"src/messages/screens/", kFeatures},
    {"src/news/screens/", kFeatures},
    {"src/shell/", kShell},
    {"sim/", kMarketplace},
    {"app/", kProgram},
};

// The includes allowed against the order: from files under `from` to headers under `to`. Among
// features only records are shared freely; screens are reached through the scene registry and
// the hand-over interfaces, never included. What a feature lends another (a request, a widget)
// is listed here with the reason.
struct Exception {
  const char* from;
  const char* to;
  const char* why;
};

const Exception kExceptions[] = {
    {"src/account/common/", "src/me/score/", "a login fetches the user's score"},
    {"src/account/records/", "src/session/", "the answer to an unlock message names the logged-in user"},
    {"src/me/center/", "src/account/trade/", "the user centre asks whether the trade password is on"},
    {"src/messages/screens/", "src/news/screens/", "the message list opens the news article it shows"},
    {"src/order/follow/buyer/", "src/account/trade/", "the buyer check asks the trade-password requests and field"},
    {"src/order/follow/detail/", "src/storefront/detail/", "the order's pictures show in the goods detail's equipment view"},
    {"src/order/place/", "src/account/login/", "the order form logs in by SMS with the quick-login requests"},
    {"src/payment/cardsecret/", "src/order/follow/requests/", "the card secrets load their order's detail"},
    {"src/payment/panels/", "src/account/trade/", "the payment panels take the trade-password field"},
    {"src/payment/sheet/", "src/account/trade/", "the payment sheet takes the trade-password field"},
    {"src/recharge/point/", "src/catalogue/", "the point-card form asks the catalogue's area and server requests"},
    {"src/search/", "src/catalogue/", "the search filters ask the catalogue's requests and show its cells"},
    {"src/search/", "src/storefront/", "the search results show the goods list's rows and save favourites"},
    {"src/storefront/home/", "src/me/questionnaire/", "the home page counts the open questionnaires"},
};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

Rank rankOf(const std::string& path) {
  if (startsWith(path, "src/") && !startsWith(path, "src/foundation/") && path.find("/records/") != std::string::npos)
    return kRecords;
  const Layer* best = nullptr;
  for (const auto& layer : kLayers) {
    if (startsWith(path, layer.prefix) && (!best || std::string(layer.prefix).size() > std::string(best->prefix).size()))
      best = &layer;
  }
  return best ? best->rank : kProgram;
}

// The top folder of a feature ("src/order/"), which may include itself freely.
std::string featureOf(const std::string& path) {
  const auto slash = path.find('/', 4);
  return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

struct Include {
  std::string file;    // "src/order/follow/detail/OrderDetailBehaviour.cpp"
  std::string target;  // "src/foundation/app/PaymentTransitionAnimation.h"
};

std::vector<Include> projectIncludes(const fs::path& root) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> out;
  for (const char* top : {"src", "sim", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const auto extension = entry.path().extension();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const std::string name = match[1];
        if (fs::exists(root / "src" / name)) out.push_back({file, "src/" + name});
        else if (startsWith(name, "sim/") && fs::exists(root / name)) out.push_back({file, name});
      }
    }
  }
  return out;
}

const Exception* exceptionFor(const Include& include) {
  for (const auto& exception : kExceptions) {
    if (startsWith(include.file, exception.from) && startsWith(include.target, exception.to)) return &exception;
  }
  return nullptr;
}

bool allowedByOrder(const Include& include) {
  const Rank from = rankOf(include.file);
  const Rank to = rankOf(include.target);
  if (to < from) return true;
  if (to > from) return false;
  return from != kFeatures || featureOf(include.file) == featureOf(include.target);
}

TEST(IncludeLayers, TheIncludeGraphRunsOneWay) {
  const auto includes = projectIncludes(VORN_SOURCE_ROOT);
  ASSERT_GT(includes.size(), 1000u) << "the sources were not found under " << VORN_SOURCE_ROOT;
  std::set<const Exception*> used;
  std::map<std::string, std::vector<std::string>> against;  // by the two folders
  for (const auto& include : includes) {
    if (allowedByOrder(include)) continue;
    if (const auto* exception = exceptionFor(include)) {
      used.insert(exception);
      continue;
    }
    const auto folder = [](const std::string& path) { return fs::path(path).parent_path().generic_string(); };
    against[folder(include.file) + " -> " + folder(include.target)].push_back(include.file + " includes " + include.target);
  }
  for (const auto& [folders, lines] : against) {
    std::ostringstream text;
    for (const auto& line : lines) text << "\n  " << line;
    ADD_FAILURE() << "an include against the layers, " << folders << ":" << text.str();
  }
  for (const auto& exception : kExceptions) {
    EXPECT_TRUE(used.count(&exception)) << "no include needs the exception " << exception.from << " -> " << exception.to
                                        << " any more: take it off the list";
  }
}

// The table itself: a few paths and the layers they fall in.
TEST(IncludeLayers, PathsFallInTheirLayers) {
  struct Case {
    const char* path;
    Rank rank;
  };
  const Case cases[] = {
      {"src/platform/ui/View.h", kPlatform},
      {"src/foundation/StringMD5.h", kHelpers},
      {"src/foundation/records/BaseDataModel.h", kHelpers},
      {"src/order/follow/records/OrderListDataModel.h", kRecords},
      {"src/net/records/LoginUser.h", kRecords},
      {"src/net/NetRestDoBaseModel.h", kNetStore},
      {"src/foundation/kit/UIKitHelper.h", kKit},
      {"src/messages/NetMessageGetModel.h", kPolledRequests},
      {"src/session/NetCenter.h", kSession},
      {"src/foundation/app/RoutedScreens.h", kAppBase},
      {"src/messages/screens/MessageListViewController.h", kFeatures},
      {"src/order/follow/detail/OrderDetailBehaviour.cpp", kFeatures},
      {"src/shell/AppDelegate.h", kShell},
      {"sim/Marketplace.h", kMarketplace},
      {"app/vorn/main.cpp", kProgram},
  };
  for (const auto& c : cases) EXPECT_EQ(rankOf(c.path), c.rank) << c.path;
  EXPECT_EQ(featureOf("src/order/follow/detail/OrderDetailBehaviour.cpp"), "src/order/");
}

}  // namespace

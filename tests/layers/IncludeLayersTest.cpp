// The include graph of the app's folders runs one way: a file includes only what lies in a layer
// below its own (or in its own layer, where that layer shares), without exceptions; the platform
// includes nothing but the platform, and the local marketplace nothing but the platform and itself.
// A new include against the order fails this test; so do two folders that include each other, a
// cycle of library folders, a library (of src/, sim/ or app/) linked against the order or without
// an include that needs it, a header that brings in the whole JSON library, and an include that
// hides where its header lies: one that climbs out of its folder ("../") or names a project
// header in <...>.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The layers, bottom first. A file belongs to the layer of the longest prefix that matches its
// path; any folder named "records" under src/ (but foundation's) is a records layer of its own,
// and any folder named "requests" a requests layer of its own.
enum Rank {
  kPlatform,        // our stand-in for the phone platform
  kHelpers,         // foundation's base library (no UI) and the model base
  kRecords,         // the plain data classes of every subsystem: shared by all above
  kNetStore,        // signing, request base, transport; the database, object stores, settings
  kKit,             // foundation's UI helpers and shared widgets
  kPolledRequests,  // the message and news requests, which the session centre polls
  kSession,         // the session centre
  kRequests,        // the server requests of every feature: shared by all features
  kAppBase,         // the coordinator, the screen bases, the hand-over interfaces
  kFeatures,        // screens and what only they use; each top folder of src/ is a feature of its own
  kShell,           // start-up, tab bar, scene registrations: knows every feature
  kMarketplace,     // the local marketplace (sim/): above the app, so that no app layer uses it, yet
                    // standing on the platform alone, so that it does not share the app's mistakes
  kDriver,          // the headless driver and the renderers of the screen: the program's alone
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
    {"src/platform/drive/", kDriver},
    {"app/", kProgram},
};

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

Rank rankOf(const std::string& path) {
  if (startsWith(path, "src/") && !startsWith(path, "src/foundation/") && path.find("/records/") != std::string::npos)
    return kRecords;
  if (startsWith(path, "src/") && path.find("/requests/") != std::string::npos) return kRequests;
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

// An include written so that it hides where its header lies.
struct HiddenInclude {
  std::string file;
  int line = 0;
  std::string text;
  std::string why;
};

struct Sources {
  std::vector<Include> includes;
  std::set<std::string> fullJson;  // the files that include <nlohmann/json.hpp>
  std::vector<HiddenInclude> hidden;
};

// The project's header an include names (its path from the top of the tree), as the build's
// include folders find it: src/ and app/ by the path under them, sim/ by its own; none otherwise.
std::optional<std::string> projectHeader(const fs::path& root, const std::string& name) {
  if (name.empty() || fs::path(name).is_absolute()) return std::nullopt;
  const auto tidy = [](const std::string& path) { return fs::path(path).lexically_normal().generic_string(); };
  if (fs::is_regular_file(root / "src" / name)) return tidy("src/" + name);
  if (startsWith(name, "sim/") && fs::is_regular_file(root / name)) return tidy(name);
  if (fs::is_regular_file(root / "app" / name)) return tidy("app/" + name);
  return std::nullopt;
}

// Why an include line hides where its header lies, or none. The project's headers are named by
// their path in double quotes, as this test reads them: a path that climbs out of the file's
// folder ("../") depends on where the file stands and escapes the layers, and a project header in
// <...> reads as an outside library's.
std::optional<std::string> hiddenIncludeIn(const fs::path& root, const std::string& line) {
  static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex angled(R"re(^\s*#\s*include\s*<([^>]+)>)re");
  static const std::regex climbing(R"re((^|/)\.\.(/|$))re");
  std::smatch match;
  if (std::regex_search(line, match, quoted) && std::regex_search(match[1].str(), climbing))
    return "climbs out of its folder: name the header by its path in the tree";
  if (std::regex_search(line, match, angled) && projectHeader(root, match[1]))
    return "names a project header in <...>: name it in double quotes";
  return std::nullopt;
}

Sources scanSources(const fs::path& root) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex fullJson(R"re(^\s*#\s*include\s*<nlohmann/json\.hpp>)re");
  Sources out;
  for (const char* top : {"src", "sim", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const auto extension = entry.path().extension();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        if (line.find("include") == std::string::npos) continue;
        if (std::regex_search(line, fullJson)) out.fullJson.insert(file);
        if (auto why = hiddenIncludeIn(root, line)) out.hidden.push_back({file, number, line, *why});
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        if (auto header = projectHeader(root, match[1])) out.includes.push_back({file, *header});
      }
    }
  }
  return out;
}

const Sources& sources() {
  static const Sources scanned = scanSources(VORN_SOURCE_ROOT);
  return scanned;
}

bool allowedByOrder(const Include& include) {
  // The platform includes nothing of the app. Most of it lies beneath the app; the driver lies
  // above the app's layers, so that none of them uses it, yet stands on the platform alone.
  if (startsWith(include.file, "src/platform/") && !startsWith(include.target, "src/platform/")) return false;
  // The marketplace signs, checks and answers on its own, with the platform beneath it and nothing
  // of the app (nor of the driver, which is the program's): what the app gets wrong, it does not
  // get wrong with it.
  if (startsWith(include.file, "sim/")) return startsWith(include.target, "sim/") || rankOf(include.target) == kPlatform;
  const Rank from = rankOf(include.file);
  const Rank to = rankOf(include.target);
  if (to < from) return true;
  if (to > from) return false;
  return from != kFeatures || featureOf(include.file) == featureOf(include.target);
}

TEST(IncludeLayers, TheIncludeGraphRunsOneWay) {
  const auto& includes = sources().includes;
  ASSERT_GT(includes.size(), 1000u) << "the sources were not found under " << VORN_SOURCE_ROOT;
  std::map<std::string, std::vector<std::string>> against;  // by the two folders
  for (const auto& include : includes) {
    if (allowedByOrder(include)) continue;
    const auto folder = [](const std::string& path) { return fs::path(path).parent_path().generic_string(); };
    against[folder(include.file) + " -> " + folder(include.target)].push_back(include.file + " includes " + include.target);
  }
  for (const auto& [folders, lines] : against) {
    std::ostringstream text;
    for (const auto& line : lines) text << "\n  " << line;
    ADD_FAILURE() << "an include against the layers, " << folders << ":" << text.str();
  }
}

// Every project header is named by its path in double quotes: a climbing path or angle brackets
// would hide the include from the checks above.
TEST(IncludeLayers, IncludesNameProjectHeadersByTheirPathInQuotes) {
  for (const auto& hidden : sources().hidden)
    ADD_FAILURE() << hidden.file << ":" << hidden.line << ": the include " << hidden.why << ":\n  " << hidden.text;
}

// Planted lines: what the check refuses and what it lets be.
TEST(IncludeLayers, AClimbingOrAngledIncludeOfTheProjectIsRefused) {
  struct Case {
    const char* line;
    bool hidden;
  };
  const Case cases[] = {
      {"#include \"../net/NetStackHandle.h\"", true},
      {"#include \"../../src/order/follow/records/OrderListDataModel.h\"", true},
      {"  #  include \"records/../requests/NetOrderDetailModel.h\"", true},
      {"#include \"..\"", true},
      {"#include <platform/core/Date.h>", true},
      {"#include <net/NetStackHandle.h>", true},
      {"#include <sim/Marketplace.h>", true},
      {"#include <vorn/Interpreter.h>", true},
      // the project's headers by their path in quotes, and outside libraries in brackets
      {"#include \"net/NetStackHandle.h\"", false},
      {"#include \"sim/Marketplace.h\"", false},
      {"#include \"..hidden/Name.h\"", false},
      {"#include <net/if.h>", false},
      {"#include <nlohmann/json.hpp>", false},
      {"#include <string>", false},
      {"// #include <platform/core/Date.h> in a comment", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(hiddenIncludeIn(VORN_SOURCE_ROOT, c.line).has_value(), c.hidden);
  }
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folder of the library a file builds into, "/" at its end: the nearest folder above the file
// that has a CMakeLists.txt ("sim/methods/OrderFollowMethods.cpp" builds into "sim/").
std::string libraryOf(const std::string& path) {
  static std::map<std::string, std::string> known;
  const fs::path folder = fs::path(path).parent_path();
  const auto found = known.find(folder.generic_string());
  if (found != known.end()) return found->second;
  fs::path at = folder;
  while (!at.empty() && !fs::exists(fs::path(VORN_SOURCE_ROOT) / at / "CMakeLists.txt")) at = at.parent_path();
  return known[folder.generic_string()] = (at.empty() ? folder : at).generic_string() + "/";
}

// Which library folder includes which, each pair with the first include found that makes it.
using FolderGraph = std::map<std::string, std::map<std::string, Include>>;

const FolderGraph& folderGraph() {
  static const FolderGraph graph = [] {
    FolderGraph out;
    for (const auto& include : sources().includes) {
      const auto from = libraryOf(include.file);
      const auto to = libraryOf(include.target);
      if (from != to) out[from].emplace(to, include);
    }
    return out;
  }();
  return graph;
}

// The groups of two or more folders that reach one another through their includes (the strongly
// connected parts of the graph).
std::vector<std::vector<std::string>> knots(const FolderGraph& graph) {
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> out;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    index[folder] = low[folder] = next++;
    stack.push_back(folder);
    onStack.insert(folder);
    if (const auto edges = graph.find(folder); edges != graph.end()) {
      for (const auto& [to, include] : edges->second) {
        if (!index.count(to)) {
          visit(to);
          low[folder] = std::min(low[folder], low[to]);
        } else if (onStack.count(to)) {
          low[folder] = std::min(low[folder], index[to]);
        }
      }
    }
    if (low[folder] != index[folder]) return;
    std::vector<std::string> knot;
    do {
      knot.push_back(stack.back());
      onStack.erase(stack.back());
      stack.pop_back();
    } while (knot.back() != folder);
    if (knot.size() > 1) out.push_back(std::move(knot));
  };
  for (const auto& [folder, edges] : graph)
    if (!index.count(folder)) visit(folder);
  return out;
}

// The shortest way from `start` back to itself through the folders of its knot, both ends given.
std::vector<std::string> shortestCycle(const FolderGraph& graph, const std::set<std::string>& knot,
                                       const std::string& start) {
  std::map<std::string, std::string> cameFrom;
  std::vector<std::string> queue{start};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (const auto& [to, include] : graph.at(queue[i])) {
      if (!knot.count(to)) continue;
      if (to == start) {
        std::vector<std::string> cycle{start};
        for (auto at = queue[i]; at != start; at = cameFrom.at(at)) cycle.insert(cycle.begin() + 1, at);
        cycle.push_back(start);
        return cycle;
      }
      if (cameFrom.emplace(to, queue[i]).second) queue.push_back(to);
    }
  }
  return {};
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const auto& part : parts) out += (out.empty() ? "" : between) + part;
  return out;
}

// Every file's includes of the app's own headers, by file.
std::map<std::string, std::vector<std::string>> includesByFile() {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& include : sources().includes) out[include.file].push_back(include.target);
  return out;
}

// The library folders each library folder's files include headers of, directly or through other
// headers of the app.
std::map<std::string, std::set<std::string>> foldersReached() {
  const auto includesOf = includesByFile();
  std::map<std::string, std::vector<std::string>> filesOf;
  for (const auto& [file, targets] : includesOf) filesOf[libraryOf(file)].push_back(file);
  std::map<std::string, std::set<std::string>> out;
  for (const auto& [folder, files] : filesOf) {
    std::set<std::string> seen(files.begin(), files.end());
    std::vector<std::string> todo = files;
    while (!todo.empty()) {
      const auto file = todo.back();
      todo.pop_back();
      const auto targets = includesOf.find(file);
      if (targets == includesOf.end()) continue;
      for (const auto& target : targets->second) {
        if (!seen.insert(target).second) continue;
        todo.push_back(target);
        out[folder].insert(libraryOf(target));
      }
    }
  }
  return out;
}

// The libraries and programs of src/, sim/ and app/: the folder of each by its target name, and
// what each links, as pairs of target names. A folder of src/ holds one library; sim/ and app/vorn/
// each hold a library and the program around it.
struct Libraries {
  std::map<std::string, std::string> folderOf;
  std::set<std::string> programs;
  std::vector<std::pair<std::string, std::string>> links;
};

// Reads one folder's CMakeLists.txt into `out`: vorn_library(NAME DEPS ... PRIVATE_DEPS ...),
// add_library(NAME ...) and add_executable(NAME ...), and target_link_libraries(NAME ...).
void readLinkList(const std::string& cmake, const std::string& folder, Libraries& out) {
  static const std::regex call(R"re((vorn_library|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\))re");
  static const std::regex comment(R"re(#[^\n]*)re");
  const std::string text = std::regex_replace(cmake, comment, "");
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
    const std::string kind = (*it)[1];
    std::istringstream words((*it)[2].str());
    std::string name, word;
    words >> name;
    if (kind != "target_link_libraries") out.folderOf[name] = folder;
    if (kind == "add_executable") out.programs.insert(name);
    if (kind == "add_library" || kind == "add_executable") continue;  // their sources
    bool linked = kind == "target_link_libraries";
    while (words >> word) {
      if (word == "DEPS" || word == "PRIVATE_DEPS") linked = true;
      else if (word == "SOURCES") linked = false;
      else if (word == "PUBLIC" || word == "PRIVATE" || word == "INTERFACE") continue;
      else if (linked) out.links.emplace_back(name, word);
    }
  }
}

Libraries scanLibraries(const fs::path& root) {
  Libraries out;
  for (const char* top : {"src", "sim", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (entry.path().filename() != "CMakeLists.txt") continue;
      const std::string folder = fs::relative(entry.path().parent_path(), root).generic_string() + "/";
      readLinkList(fileText(entry.path()), folder, out);
    }
  }
  return out;
}

// What is wrong with the link lists, one message a fault. A library links only what lies below it,
// and only what its files include: a link nothing needs hides a dependency the layers do not show.
// What its files include it links, or a program that links the library alone fails to link.
std::vector<std::string> linkFaults(const Libraries& libraries) {
  std::vector<std::string> faults;
  const auto reached = foldersReached();
  for (const auto& [name, dependency] : libraries.links) {
    const auto from = libraries.folderOf.find(name);
    const auto to = libraries.folderOf.find(dependency);
    if (from == libraries.folderOf.end() || to == libraries.folderOf.end()) continue;  // a package's
    if (from->second == to->second) continue;  // a program around its folder's library
    const Include link{from->second + "CMakeLists.txt", to->second + "CMakeLists.txt"};
    if (!allowedByOrder(link)) {
      faults.push_back("the library " + name + " links " + dependency + " against the layers: " + from->second + " -> " +
                       to->second);
    }
    const auto folders = reached.find(from->second);
    if (folders == reached.end() || !folders->second.count(to->second)) {
      faults.push_back("the library " + name + " links " + dependency + ", but no file of " + from->second +
                       " includes a header of " + to->second + ": take it off the list");
    }
  }
  // And the other way: what a library's files include it links, itself or through what it links.
  std::map<std::string, std::string> libraryIn;  // a folder's library, rather than its program
  std::multimap<std::string, std::string> linked;
  for (const auto& [name, folder] : libraries.folderOf)
    if (!libraries.programs.count(name) || !libraryIn.count(folder)) libraryIn[folder] = name;
  for (const auto& link : libraries.links) linked.insert(link);
  for (const auto& [from, edges] : folderGraph()) {
    if (!libraryIn.count(from)) continue;
    std::set<std::string> reachable{libraryIn[from]};
    std::vector<std::string> todo{libraryIn[from]};
    while (!todo.empty()) {
      const auto name = todo.back();
      todo.pop_back();
      for (auto [at, end] = linked.equal_range(name); at != end; ++at)
        if (reachable.insert(at->second).second) todo.push_back(at->second);
    }
    for (const auto& [to, include] : edges) {
      if (!libraryIn.count(to) || reachable.count(libraryIn[to])) continue;
      faults.push_back("the library " + libraryIn[from] + " does not link " + libraryIn[to] + ", though " + include.file +
                       " includes " + include.target + ": add it to the list");
    }
  }
  return faults;
}

TEST(IncludeLayers, NoTwoFoldersIncludeEachOther) {
  const auto& graph = folderGraph();
  for (const auto& [from, edges] : graph) {
    for (const auto& [to, include] : edges) {
      if (to < from) continue;  // each pair once
      const auto back = graph.find(to);
      if (back == graph.end() || !back->second.count(from)) continue;
      const auto& other = back->second.at(from);
      ADD_FAILURE() << "the folders " << from << " and " << to << " include each other:\n  " << include.file
                    << " includes " << include.target << "\n  " << other.file << " includes " << other.target;
    }
  }
}

TEST(IncludeLayers, TheLibraryFoldersFormNoCycle) {
  const auto& graph = folderGraph();
  for (auto knot : knots(graph)) {
    if (knot.size() == 2) continue;  // two folders that include each other: named by the test above
    std::sort(knot.begin(), knot.end());
    const auto cycle = shortestCycle(graph, {knot.begin(), knot.end()}, knot.front());
    std::ostringstream text;
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i) {
      const auto& include = graph.at(cycle[i]).at(cycle[i + 1]);
      text << "\n  " << include.file << " includes " << include.target;
    }
    ADD_FAILURE() << "a cycle between library folders, " << joined(cycle, " -> ") << ":" << text.str()
                  << "\n  (the folders that reach one another: " << joined(knot, ", ") << ")";
  }
}

TEST(IncludeLayers, TheLibrariesLinkWhatTheyIncludeDownTheLayers) {
  const auto libraries = scanLibraries(VORN_SOURCE_ROOT);
  ASSERT_GT(libraries.folderOf.size(), 50u) << "the libraries were not found under " << VORN_SOURCE_ROOT;
  for (const char* target : {"vorn_sim", "vorn-sim", "vorn_cli", "vorn"})
    EXPECT_TRUE(libraries.folderOf.count(target)) << target << "'s link list was not read";
  for (const auto& fault : linkFaults(libraries)) ADD_FAILURE() << fault;
}

// Planted link lists in place of a folder's own: each fault is found, whatever form the list takes.
TEST(IncludeLayers, APlantedLinkListAgainstTheRulesFails) {
  struct Case {
    const char* folder;
    std::string cmake;
    const char* fault;
  };
  const std::string cliHead = "add_library(vorn_cli STATIC ${cli_srcs})\ntarget_link_libraries(vorn_cli PUBLIC vorn_shell "
                              "vorn_recharge_pickers vorn_recharge_requests vorn_platform_core vorn_platform_ui "
                              "vorn_platform_media vorn_platform_http";
  const Case cases[] = {
      {"sim/",
       "add_library(vorn_sim STATIC ${sim_sources})\ntarget_link_libraries(vorn_sim\n  PUBLIC nlohmann_json::nlohmann_json\n"
       "  PRIVATE OpenSSL::Crypto vorn_platform_core vorn_platform_crypto vorn_net)",
       "the library vorn_sim links vorn_net against the layers: sim/ -> src/net/"},
      {"sim/",
       "add_library(vorn_sim STATIC ${sim_sources})\ntarget_link_libraries(vorn_sim PRIVATE vorn_platform_core "
       "vorn_platform_crypto vorn_platform_drive)",
       "the library vorn_sim links vorn_platform_drive against the layers"},
      {"sim/",
       "add_library(vorn_sim STATIC ${sim_sources})  # the marketplace\ntarget_link_libraries(vorn_sim PRIVATE "
       "vorn_platform_crypto)",
       "the library vorn_sim does not link vorn_platform_core"},
      {"sim/",
       "add_library(vorn_sim STATIC ${sim_sources})\ntarget_link_libraries(vorn_sim PRIVATE vorn_platform_core "
       "vorn_platform_crypto vorn_platform_sql)",
       "the library vorn_sim links vorn_platform_sql, but no file of sim/ includes a header of src/platform/sql/"},
      {"app/vorn/", cliHead + " vorn_platform_drive vorn_platform_render vorn_sim)",
       "the library vorn_cli links vorn_sim, but no file of app/vorn/ includes a header of sim/"},
      {"app/vorn/", cliHead + ")",
       "the library vorn_cli does not link vorn_platform_drive"},
  };
  const auto real = scanLibraries(VORN_SOURCE_ROOT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmake);
    Libraries planted;
    for (const auto& [name, folder] : real.folderOf)
      if (folder != c.folder) planted.folderOf[name] = folder;
    for (const auto& link : real.links)
      if (planted.folderOf.count(link.first)) planted.links.push_back(link);
    planted.programs = real.programs;
    readLinkList(c.cmake, c.folder, planted);
    const auto faults = linkFaults(planted);
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                            [&](const std::string& fault) { return fault.find(c.fault) != std::string::npos; }))
        << "found instead:\n  " << joined(faults, "\n  ");
  }
}

// The platform's headers of the whole JSON library, for .cpp files only.
const char* const kFullJsonHeaders[] = {"src/platform/core/Json.h", "src/platform/core/JsonReader.h"};

// A header declares what it needs of JSON with platform/core/JsonFwd.h (or platform::Value); the
// library itself, the heaviest header the app parses, comes in only where a .cpp file asks for it.
TEST(IncludeLayers, NoHeaderBringsInTheWholeJsonLibrary) {
  const auto includesOf = includesByFile();
  const auto& fullJson = sources().fullJson;
  std::set<std::string> headers(fullJson.begin(), fullJson.end());
  for (const auto& [file, targets] : includesOf) {
    headers.insert(file);
    headers.insert(targets.begin(), targets.end());
  }
  for (const auto& header : headers) {
    if (!startsWith(header, "src/") || fs::path(header).extension() != ".h") continue;
    if (std::find(std::begin(kFullJsonHeaders), std::end(kFullJsonHeaders), header) != std::end(kFullJsonHeaders))
      continue;
    std::map<std::string, std::string> cameFrom{{header, ""}};
    std::vector<std::string> queue{header};
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const std::string file = queue[i];
      if (fullJson.count(file)) {
        std::vector<std::string> chain{"<nlohmann/json.hpp>"};
        for (auto at = file; !at.empty(); at = cameFrom.at(at)) chain.insert(chain.begin(), at);
        ADD_FAILURE() << "the header " << header << " brings in the whole JSON library: " << joined(chain, " includes ");
        break;
      }
      const auto targets = includesOf.find(file);
      if (targets == includesOf.end()) continue;
      for (const auto& target : targets->second)
        if (cameFrom.emplace(target, file).second) queue.push_back(target);
    }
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
      {"src/platform/drive/Driver.h", kDriver},
      {"src/platform/drive/ScreenPainter.h", kDriver},
      {"src/platform/render/ImageContext.h", kPlatform},
      {"src/foundation/StringMD5.h", kHelpers},
      {"src/foundation/records/BaseDataModel.h", kHelpers},
      {"src/order/follow/records/OrderListDataModel.h", kRecords},
      {"src/net/records/LoginUser.h", kRecords},
      {"src/net/NetRestDoBaseModel.h", kNetStore},
      {"src/foundation/kit/UIKitHelper.h", kKit},
      {"src/messages/NetMessageGetModel.h", kPolledRequests},
      {"src/session/NetCenter.h", kSession},
      {"src/order/follow/requests/NetOrderDetailModel.h", kRequests},
      {"src/me/requests/NetGetScoreModel.h", kRequests},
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

// What the order lets one file include, and what it refuses.
TEST(IncludeLayers, TheOrderAllowsDownwardsAndAmongSharedLayersOnly) {
  struct Case {
    const char* file;
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      // any feature sends any feature's requests and reads any feature's records
      {"src/payment/cardsecret/PointSecretReceController.cpp", "src/order/follow/requests/NetOrderDetailModel.h", true},
      {"src/search/SearchOrderView.cpp", "src/catalogue/requests/NetBizcategoryCateModel.h", true},
      {"src/search/SearchOrderView.cpp", "src/catalogue/records/DataGameListModel.h", true},
      // requests of one feature may use another's, and what lies below them
      {"src/order/place/requests/NetOrderCreatModel.cpp", "src/account/requests/NetQuickLoginSendSMSModel.h", true},
      {"src/me/requests/ScoreRequests.cpp", "src/session/NetCenter.h", true},
      {"src/me/requests/ScoreRequests.cpp", "src/net/NetRestDoBaseModel.h", true},
      // but nothing above them: no screens, no app base
      {"src/me/requests/ScoreRequests.cpp", "src/me/center/MeInfoCenterController.h", false},
      {"src/me/requests/ScoreRequests.cpp", "src/foundation/app/RoutedScreens.h", false},
      // nor does anything below them use them
      {"src/session/NetCenter.cpp", "src/me/requests/NetGetScoreModel.h", false},
      {"src/foundation/widgets/CommodityListCellConfig.cpp", "src/storefront/requests/NetCollectionCreatInfoModel.h", false},
      {"src/account/records/UserUnlockModel.cpp", "src/session/NetCenter.h", false},
      // a feature's screens, cells and other files stay its own
      {"src/messages/screens/MessageListViewController.cpp", "src/news/screens/NewsDetailViewController.h", false},
      {"src/search/SearchOrderView.cpp", "src/storefront/goodslist/CommodityListController.h", false},
      {"src/order/follow/buyer/OrderCheckBuyerView.cpp", "src/account/trade/NetTradePassWordSetModel.h", false},
      {"src/order/follow/buyer/OrderCheckBuyerView.cpp", "src/order/place/form/OrderFillViewController.h", true},
      // widgets are shared below the features and may show records
      {"src/order/follow/detail/OrderPictureBrowser.cpp", "src/foundation/widgets/EquipmentView.h", true},
      {"src/foundation/widgets/EquipmentView.h", "src/storefront/records/DataTCImagePathModel.h", true},
      {"src/foundation/widgets/EquipmentView.cpp", "src/storefront/detail/CommodityDetailViewController.h", false},
      // the headless driver is the program's: no app library nor the platform beneath it includes
      // or links it, and it stands on the platform alone; the painter of views is the platform's,
      // which the app draws its own pictures with
      {"app/vorn/Interpreter.cpp", "src/platform/drive/Driver.h", true},
      {"src/platform/drive/ScreenPainter.cpp", "src/platform/render/ViewPainting.h", true},
      {"src/order/follow/buyer/OrderExtractAccountInfoController.cpp", "src/platform/render/ImageContext.h", true},
      {"src/platform/render/ViewPainting.cpp", "src/platform/drive/Renderer.h", false},
      {"src/platform/render/CMakeLists.txt", "src/platform/drive/CMakeLists.txt", false},
      {"src/platform/drive/DriverCommands.cpp", "src/platform/ui/TableView.h", true},
      {"src/shell/ApplicationMain.cpp", "src/platform/drive/Renderer.h", false},
      {"src/foundation/kit/UIKitHelper.cpp", "src/platform/drive/Driver.h", false},
      {"src/shell/CMakeLists.txt", "src/platform/drive/CMakeLists.txt", false},
      {"src/platform/ui/NavigationBar.cpp", "src/platform/drive/Renderer.h", false},
      {"src/platform/ui/CMakeLists.txt", "src/platform/drive/CMakeLists.txt", false},
      {"sim/Marketplace.cpp", "src/platform/drive/Driver.h", false},
      // the marketplace stands on the platform alone: nothing of the app, however high it ranks
      {"sim/methods/AccountMethods.cpp", "src/platform/crypto/Crypto.h", true},
      {"sim/methods/OrderFollowMethods.cpp", "sim/methods/Common.h", true},
      {"sim/Signature.cpp", "src/net/NetStackHandle.h", false},
      {"sim/methods/OrderFollowMethods.cpp", "src/order/follow/list/OrderViewController.h", false},
      {"sim/methods/OrderFollowMethods.cpp", "src/order/follow/records/OrderListDataModel.h", false},
      {"sim/Marketplace.cpp", "src/foundation/Money.h", false},
      {"sim/Marketplace.cpp", "app/vorn/Interpreter.h", false},
      {"sim/CMakeLists.txt", "src/platform/core/CMakeLists.txt", true},
      {"sim/CMakeLists.txt", "src/net/CMakeLists.txt", false},
      {"sim/CMakeLists.txt", "src/shell/CMakeLists.txt", false},
      {"sim/CMakeLists.txt", "src/platform/drive/CMakeLists.txt", false},
      {"src/platform/drive/Driver.cpp", "src/foundation/app/GlobalCoordinator.h", false},
      {"src/platform/drive/ScreenPainter.cpp", "src/shell/ShellScenes.h", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(allowedByOrder({c.file, c.target}), c.allowed) << c.file << " includes " << c.target;
  }
}

}  // namespace

#include "sim/methods/SearchMethods.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/methods/CatalogueMethods.h"
#include "sim/methods/Params.h"

namespace vorn::sim {

namespace search {

void setTradingModeFilterIgnored(MarketplaceState& state, bool ignored) {
  catalogue::settings(state)["SearchIgnoresTradingMode"] = ignored;
}

}  // namespace search

namespace {

using nlohmann::json;

constexpr int kMaxDepth = 16;
constexpr long long kDefaultLimit = 15;
constexpr long long kMaxLimit = 100;
constexpr long long kMaxFacetSize = 100;
constexpr long long kDefaultSuggestions = 10;
constexpr long long kMaxSuggestions = 50;

// The offer fields a keyword is looked for in.
const char* const kKeywordFields[] = {"Title",         "GameName", "GameAreaName", "GameServerName",
                                      "GameRaceName",  "CateName", "SubCateName"};

// One node of the body's query tree, checked.
struct Node {
  enum class Kind { kGroup, kTerm, kKeyword, kRange } kind = Kind::kGroup;
  enum class Occur { kMust, kShould, kMustNot } occur = Occur::kMust;
  std::string field;  // lower case
  std::string value;
  std::optional<double> start, end;
  bool startInclusive = false, endInclusive = false;
  std::vector<Node> children;
};

// Reads a query node; none when the node is malformed (the whole request is then refused).
std::optional<Node> readNode(const json& object, int depth) {
  if (!object.is_object() || depth > kMaxDepth) return std::nullopt;
  Node node;
  // Relations as the search engine numbers them: 0 must, 1 filter (must, unscored), 2 should,
  // 3 must not.
  auto relation = object.contains("relation") ? params::integerOf(object["relation"]) : std::optional<long long>(0);
  if (!relation || *relation < 0 || *relation > 3) return std::nullopt;
  node.occur = *relation == 2 ? Node::Occur::kShould : *relation == 3 ? Node::Occur::kMustNot : Node::Occur::kMust;

  auto list = object.find("queryList");
  if (list != object.end() && !list->is_null()) {
    if (!list->is_array()) return std::nullopt;
    node.kind = Node::Kind::kGroup;
    for (const auto& child : *list) {
      auto read = readNode(child, depth + 1);
      if (!read) return std::nullopt;
      node.children.push_back(std::move(*read));
    }
    return node;
  }

  auto field = object.find("field");
  if (field == object.end() || !field->is_string() || field->get_ref<const std::string&>().empty()) return std::nullopt;
  node.field = params::asciiLower(field->get<std::string>());
  auto type = object.contains("type") ? params::integerOf(object["type"]) : std::optional<long long>(0);
  if (!type) return std::nullopt;
  if (*type == 0 || *type == 1) {
    node.kind = *type == 0 ? Node::Kind::kTerm : Node::Kind::kKeyword;
    auto value = object.find("value");
    if (value == object.end() || !(value->is_string() || value->is_number())) return std::nullopt;
    node.value = params::textOf(*value);
    return node;
  }
  if (*type == 2) {
    node.kind = Node::Kind::kRange;
    for (auto [key, bound] : {std::pair{"startValue", &node.start}, std::pair{"endValue", &node.end}}) {
      auto it = object.find(key);
      if (it == object.end() || it->is_null()) continue;
      *bound = params::numberOf(*it);
      if (!*bound) return std::nullopt;
    }
    node.startInclusive = object.value("startGte", json(false)) == json(true);
    node.endInclusive = object.value("endLte", json(false)) == json(true);
    return node;
  }
  return std::nullopt;
}

// Splits a keyword into words at ASCII white space and the ideographic space.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) out.push_back(params::asciiLower(word));
    word.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      flush();
    } else if (text.compare(i, 3, "\xE3\x80\x80") == 0) {
      flush();
      i += 2;
    } else {
      word += text[i];
    }
  }
  flush();
  return out;
}

// The UTF-8 characters of a text.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// The offers and how their fields are named: the search engine indexes every field under
// its lower-case name ("gamerealid" is GameRealId).
class OfferIndex {
 public:
  OfferIndex(const json& offers, bool allTradingModes) : offers_(offers), allTradingModes_(allTradingModes) {
    if (!offers_.is_array()) return;
    for (const auto& offer : offers_)
      if (offer.is_object())
        for (const auto& item : offer.items()) keys_.emplace(params::asciiLower(item.key()), item.key());
  }

  const json* field(const json& offer, const std::string& name) const {
    auto key = keys_.find(name);
    if (key == keys_.end()) return nullptr;
    auto it = offer.find(key->second);
    return it == offer.end() || it->is_null() ? nullptr : &*it;
  }

  // Numbers the engine derives: the price asked (the original price when no unit price is
  // set) and the price of one unit of game money.
  std::optional<double> number(const json& offer, const std::string& name) const {
    if (name == "unitprice") {
      auto unit = numberAt(offer, "unitprice");
      if (unit && *unit > 0) return unit;
      auto original = numberAt(offer, "unitorginalprice");
      return original ? original : unit;
    }
    if (name == "oneunitprice") {
      auto price = number(offer, "unitprice");
      auto amount = numberAt(offer, "gamemoneyamount");
      if (price && amount && *amount > 0) return *price / *amount;
      return price;
    }
    return numberAt(offer, name);
  }

  std::string text(const json& offer, const std::string& name) const {
    const json* value = field(offer, name);
    return value ? params::textOf(*value) : std::string();
  }

  bool matches(const Node& node, const json& offer) const {
    switch (node.kind) {
      case Node::Kind::kGroup: {
        bool anyShould = false, shouldMatched = false;
        for (const auto& child : node.children) {
          bool hit = matches(child, offer);
          switch (child.occur) {
            case Node::Occur::kMust:
              if (!hit) return false;
              break;
            case Node::Occur::kMustNot:
              if (hit) return false;
              break;
            case Node::Occur::kShould:
              anyShould = true;
              shouldMatched = shouldMatched || hit;
              break;
          }
        }
        return !anyShould || shouldMatched;
      }
      case Node::Kind::kTerm:
        return termMatches(node, offer);
      case Node::Kind::kKeyword:
        return keywordMatches(node, offer);
      case Node::Kind::kRange: {
        auto value = number(offer, node.field);
        if (!value) return false;
        if (node.start && (node.startInclusive ? *value < *node.start : *value <= *node.start)) return false;
        if (node.end && (node.endInclusive ? *value > *node.end : *value >= *node.end)) return false;
        return true;
      }
    }
    return false;
  }

 private:
  std::optional<double> numberAt(const json& offer, const std::string& name) const {
    const json* value = field(offer, name);
    return value ? params::numberOf(*value) : std::nullopt;
  }

  bool termMatches(const Node& node, const json& offer) const {
    // An empty term names nothing.
    if (node.value.empty()) return false;
    if (node.field == "tradingtype" && allTradingModes_) return true;
    if (node.field == "flag") {
      // The flag field holds one letter per sign: an offer matches when it has every sign asked.
      std::string flags = text(offer, "flag");
      for (const auto& letter : characters(node.value))
        if (flags.find(letter) == std::string::npos) return false;
      return true;
    }
    return text(offer, node.field) == node.value;
  }

  bool keywordMatches(const Node& node, const json& offer) const {
    auto wanted = words(node.value);
    if (wanted.empty()) return false;
    std::string haystack;
    if (node.field == "keyword") {
      for (const char* name : kKeywordFields) {
        auto it = offer.find(name);
        if (it != offer.end()) haystack += params::textOf(*it) + "\n";
      }
    } else {
      haystack = text(offer, node.field);
    }
    haystack = params::asciiLower(haystack);
    return std::all_of(wanted.begin(), wanted.end(),
                       [&](const std::string& word) { return haystack.find(word) != std::string::npos; });
  }

  const json& offers_;
  bool allTradingModes_;
  std::map<std::string, std::string> keys_;
};

struct SortTerm {
  std::string field;  // lower case
  bool descending = false;
};

// Compares two offers by the sort terms, then newest first, then by offer number, then by their
// place in the list (so the order is total and a partial sort gives what a stable sort of all
// would). An offer without a value for a term comes after those with one, in either direction.
class OfferOrder {
 public:
  OfferOrder(const OfferIndex& index, std::vector<SortTerm> terms) : index_(index), terms_(std::move(terms)) {}

  bool operator()(const json* a, const json* b) const {
    for (const auto& term : terms_) {
      int c = compare(*a, *b, term.field);
      if (c == 2) return false;  // a has no value
      if (c == -2) return true;  // b has no value
      if (c != 0) return term.descending ? c > 0 : c < 0;
    }
    int newest = compare(*a, *b, "publishtime");
    if (newest == 1 || newest == -1) return newest > 0;
    const std::string offerA = index_.text(*a, "offerno"), offerB = index_.text(*b, "offerno");
    if (offerA != offerB) return offerA < offerB;
    return std::less<const json*>()(a, b);  // the offers lie in one array, in its order
  }

 private:
  // -1, 0, 1 by value; 2 when only a lacks one, -2 when only b does.
  int compare(const json& a, const json& b, const std::string& field) const {
    auto na = index_.number(a, field), nb = index_.number(b, field);
    if (na && nb) return *na < *nb ? -1 : *na > *nb ? 1 : 0;
    const json* ta = index_.field(a, field);
    const json* tb = index_.field(b, field);
    if (!ta && !tb) return 0;
    if (!ta) return 2;
    if (!tb) return -2;
    std::string sa = params::textOf(*ta), sb = params::textOf(*tb);
    return sa < sb ? -1 : sa > sb ? 1 : 0;
  }

  const OfferIndex& index_;
  std::vector<SortTerm> terms_;
};

// A positive integer setting of the body: its default when absent, null or below 1; none
// when it is not an integer.
std::optional<long long> positive(const json& body, const char* key, long long fallback) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return fallback;
  auto value = params::integerOf(*it);
  if (!value) return std::nullopt;
  return *value < 1 ? fallback : *value;
}

// The facet of the games of the matching offers: each term "GameRealId|GameName" with its
// count, most offers first (ties in the order of the game list, games not in it by their first
// offer in the result's order); `total` counts the offers with a game, `missing` those without,
// `other` those of games past the first `size` terms.
json gameFacet(const std::vector<const json*>& hits, long long size, const OfferIndex& index, MarketplaceState& state,
               const OfferOrder& order) {
  std::map<std::string, long long> counts;
  std::map<std::string, const json*> firstOffer;
  long long total = 0, missing = 0;
  for (const json* offer : hits) {
    std::string id = index.text(*offer, "gamerealid");
    if (id.empty()) {
      ++missing;
      continue;
    }
    ++total;
    std::string term = id + "|" + index.text(*offer, "gamename");
    auto [first, added] = firstOffer.emplace(term, offer);
    if (!added && order(offer, first->second)) first->second = offer;
    ++counts[term];
  }
  std::vector<std::pair<const json*, std::string>> byFirstOffer;
  for (const auto& [term, offer] : firstOffer) byFirstOffer.emplace_back(offer, term);
  std::sort(byFirstOffer.begin(), byFirstOffer.end(),
            [&](const auto& a, const auto& b) { return order(a.first, b.first); });
  std::map<std::string, std::size_t> firstSeen;
  for (const auto& [offer, term] : byFirstOffer) firstSeen.emplace(term, firstSeen.size());
  std::map<std::string, std::size_t> gameOrder;
  auto& games = state.collection("games");
  if (games.is_array())
    for (const auto& game : games) gameOrder.emplace(params::text(game, "GameId"), gameOrder.size());
  auto rank = [&](const std::string& term) {
    auto it = gameOrder.find(term.substr(0, term.find('|')));
    return it == gameOrder.end() ? gameOrder.size() + firstSeen[term] : it->second;
  };
  std::vector<std::pair<std::string, long long>> terms(counts.begin(), counts.end());
  std::sort(terms.begin(), terms.end(), [&](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : rank(a.first) < rank(b.first);
  });
  json list = json::array();
  long long shown = 0;
  for (std::size_t i = 0; i < terms.size() && static_cast<long long>(i) < size; ++i) {
    list.push_back({{"term", terms[i].first}, {"count", terms[i].second}});
    shown += terms[i].second;
  }
  return {{"total", total}, {"missing", missing}, {"other", total - shown}, {"terms", std::move(list)}};
}

Reply searchOffers(Call& call) {
  const json& body = call.paraInfo;
  if (!body.is_object()) return Reply::failure(status::kBadField);

  Node root;  // no query: every offer
  if (body.contains("lstQuery") && !body["lstQuery"].is_null()) {
    auto read = readNode(body["lstQuery"], 0);
    if (!read) return Reply::failure(status::kBadField);
    root = std::move(*read);
  }
  auto page = positive(body, "offset", 1);
  auto limit = positive(body, "limit", kDefaultLimit);
  auto facetSize = body.contains("facetSize") && !body["facetSize"].is_null()
                       ? params::integerOf(body["facetSize"])
                       : std::optional<long long>(0);
  if (!page || !limit || !facetSize) return Reply::failure(status::kBadField);
  *limit = std::min(*limit, kMaxLimit);
  *facetSize = std::clamp(*facetSize, 0LL, kMaxFacetSize);

  std::vector<SortTerm> sortTerms;
  if (body.contains("sortTermList") && !body["sortTermList"].is_null()) {
    const json& list = body["sortTermList"];
    if (!list.is_array()) return Reply::failure(status::kBadField);
    for (const auto& term : list) {
      if (!term.is_object()) return Reply::failure(status::kBadField);
      std::string name = params::asciiLower(params::text(term, "name"));
      if (name.empty()) continue;
      sortTerms.push_back({name, params::asciiLower(params::text(term, "value")) == "desc"});
    }
  }
  // Offers taken off sale are left out unless the body asks for them.
  bool hideOffline = !body.contains("isFilterOffline") || body["isFilterOffline"] != json(false);

  const json& offers = call.state.collection("offers");
  bool allTradingModes = catalogue::settings(call.state).value("SearchIgnoresTradingMode", json(false)) == json(true);
  OfferIndex index(offers, allTradingModes);
  std::vector<const json*> hits;
  if (offers.is_array()) {
    for (const auto& offer : offers) {
      if (!offer.is_object()) continue;
      if (hideOffline && params::integer(offer, "IsOffline").value_or(0) != 0) continue;
      if (index.matches(root, offer)) hits.push_back(&offer);
    }
  }
  const OfferOrder order(index, std::move(sortTerms));
  // A game is chosen when the app asks for no facet; the game facet is left out then.
  json facet;
  if (*facetSize > 0) facet = gameFacet(hits, *facetSize, index, call.state, order);

  // Only the page is put in order: the offers before it are found, not sorted.
  json list = json::array();
  const long long first = (*page - 1) * *limit;
  const auto count = static_cast<long long>(hits.size());
  if (first >= 0 && first < count) {
    const auto from = hits.begin() + first;
    const auto to = hits.begin() + std::min(first + *limit, count);
    std::nth_element(hits.begin(), from, hits.end(), order);
    std::partial_sort(from, to, hits.end(), order);
    for (auto it = from; it != to; ++it) list.push_back(**it);
  }

  json result = {{"list", std::move(list)},
                 {"total", static_cast<long long>(hits.size())},
                 {"offset", *page},
                 {"limit", *limit}};
  if (*facetSize > 0) result["facet"] = std::move(facet);
  return Reply::ok(std::move(result));
}

// Suggestions for what is typed so far: entries of the search dictionary whose text begins
// with it, then those whose spelling or initials begin with it (letters typed for Chinese
// names), then those that contain it; within each, the most searched first.
Reply suggestKeywords(Call& call) {
  const json& para = call.paraInfo.is_object() ? call.paraInfo : json::object();
  std::string typed;
  for (const auto& word : words(params::text(para, "Keyword"))) typed += word;
  long long count = params::integer(para, "Count").value_or(kDefaultSuggestions);
  if (count < 1) count = kDefaultSuggestions;
  count = std::min(count, kMaxSuggestions);

  struct Hit {
    int rank;
    long long weight;
    std::size_t order;
    std::string text;
  };
  std::vector<Hit> hits;
  const json& dictionary = call.state.collection("searchwords");
  if (!typed.empty() && dictionary.is_array()) {
    bool latin = std::all_of(typed.begin(), typed.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    for (std::size_t i = 0; i < dictionary.size(); ++i) {
      const json& entry = dictionary[i];
      std::string text = params::text(entry, "dictname");
      if (text.empty()) continue;
      std::string lower = params::asciiLower(text);
      int rank = -1;
      if (lower.rfind(typed, 0) == 0) {
        rank = 0;
      } else if (latin && (params::text(entry, "Spell").rfind(typed, 0) == 0 ||
                           params::text(entry, "Initials").rfind(typed, 0) == 0)) {
        rank = 1;
      } else if (lower.find(typed) != std::string::npos) {
        rank = 2;
      }
      if (rank >= 0) hits.push_back({rank, params::integer(entry, "Weight").value_or(0), i, text});
    }
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.weight != b.weight) return a.weight > b.weight;
    return a.order < b.order;
  });
  json items = json::array();
  for (std::size_t i = 0; i < hits.size() && static_cast<long long>(i) < count; ++i)
    items.push_back({{"dictname", hits[i].text}});
  long long n = static_cast<long long>(items.size());
  return Reply::ok({{"Items", std::move(items)}, {"count", n}});
}

}  // namespace

void registerSearchMethods(Marketplace& marketplace) {
  marketplace.registerMethod("zamet.mobileservice.search.post", "1.0", searchOffers);
  marketplace.registerMethod("zamet.mobileservice.search.get", "1.0", suggestKeywords);
}

}  // namespace vorn::sim

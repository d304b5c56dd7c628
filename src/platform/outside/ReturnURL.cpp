/*
 * Turns a return URL into a lower-cased scheme, a host and a map of query pairs, which the lookups
 * then read without failing on a missing key.
 */
#include "platform/outside/ReturnURL.h"

#include <algorithm>
#include <cctype>

#include "platform/core/URL.h"
#include "platform/core/Value.h"

namespace platform::outside {

std::optional<ReturnURL> ReturnURL::parse(const std::string& url) {
  auto parsed = URL::URLWithString(url);
  if (!parsed) return std::nullopt;
  ReturnURL address;
  address.scheme_ = lower(parsed->scheme());
  address.host_ = parsed->host();
  const std::string query = parsed->query().value_or("");
  std::size_t start = 0;
  // For "a=1&b", start goes 0, 4, 6 and the loop ends past size 5; "b" has no "=" and is skipped.
  while (start <= query.size()) {
    const auto end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    if (const auto equals = pair.find('='); equals != std::string::npos) {
      // Splits at the first "=", so later ones stay in the value. A repeated key keeps its last
      // value, and one that cannot be decoded becomes empty.
      address.pairs_[pair.substr(0, equals)] = URL::percentDecoded(pair.substr(equals + 1)).value_or("");
    }
    start = end + 1;
  }
  return address;
}

std::string ReturnURL::lower(std::string text) {
  // std::tolower needs a non-negative value, hence the unsigned char.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ReturnURL::text(const char* key) const {
  auto it = pairs_.find(key);
  return it == pairs_.end() ? std::string() : it->second;
}

int ReturnURL::integer(const char* key) const { return static_cast<int>(longInteger(key)); }

long long ReturnURL::longInteger(const char* key) const {
  auto it = pairs_.find(key);
  return it == pairs_.end() ? 0 : Value(it->second).intValue();
}

}  // namespace platform::outside

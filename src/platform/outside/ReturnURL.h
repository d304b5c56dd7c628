#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform::outside {

// The address by which an outside app returns to this one, read the way the outside libraries
// read it: the scheme lower-cased (schemes match whatever their case), the host, and the query
// as decoded key-value pairs (a pair without "=" is passed over). Plain value; any thread.
class ReturnURL {
 public:
  // Null when the text is no URL.
  static std::optional<ReturnURL> parse(const std::string& url);

  static std::string lower(std::string text);

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  const std::map<std::string, std::string>& pairs() const { return pairs_; }

  bool has(const char* key) const { return pairs_.count(key) > 0; }
  // The key's value, empty when it is missing.
  std::string text(const char* key) const;
  // The key's value as a whole number, 0 when it is missing or no number.
  int integer(const char* key) const;
  long long longInteger(const char* key) const;

 private:
  std::string scheme_;
  std::string host_;
  std::map<std::string, std::string> pairs_;
};

}  // namespace platform::outside

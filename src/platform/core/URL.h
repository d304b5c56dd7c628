#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An address read the way the phone platform's URL object reads one: scheme, host, port, path,
// query and fragment, each as written (the query and path stay percent-encoded, the host keeps
// its letter case). A text that is not an address gives no URL: an empty text, a character
// outside the URL character set (a blank, a quote, anything not ASCII), a malformed percent
// escape or a malformed scheme. Plain value; any thread.
class URL {
 public:
  static std::optional<URL> URLWithString(std::string_view text);

  const std::string& absoluteString() const { return absolute_; }
  // "" when the address has none.
  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  std::optional<int> port() const { return port_; }
  const std::string& path() const { return path_; }
  // The part after the first "?" up to any "#": none without "?", "" for a bare "?".
  const std::optional<std::string>& query() const { return query_; }
  const std::optional<std::string>& fragment() const { return fragment_; }
  // "scheme://host:port" with the scheme and host in lower case and the port always written
  // (80 for http and 443 for https when the address names none): two addresses are of one
  // origin when these are equal. "" without a scheme or host, or for another scheme without a port.
  std::string origin() const;

  // The text with every %XX escape turned into its byte; none for a malformed escape.
  static std::optional<std::string> percentDecoded(std::string_view text);
  // Every byte outside the unreserved set (letters, digits, "-._~") written as %XX.
  static std::string percentEncoded(std::string_view text);

 private:
  std::string absolute_;
  std::string scheme_;
  std::string host_;
  std::optional<int> port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

}  // namespace platform

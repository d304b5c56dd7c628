/*
 * Reads a redirect's target in two steps that share only the caller's `location` string.
 * readLocationHeader is fed the header lines in order and leaves the value from the latest
 * response head; absoluteLocation then turns that value into an address or an empty string. It
 * refuses control characters first, so neither the unchanged nor the resolved result is built from
 * a value holding one.
 */
#include "platform/http/RedirectLocation.h"

#include <algorithm>
#include <cctype>

#include <curl/curl.h>

namespace platform::http {

void readLocationHeader(std::string_view line, std::string& location) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.rfind("HTTP/", 0) == 0) {
    location.clear();  // a new response head
    return;
  }
  constexpr std::string_view kName = "location:";
  if (line.size() < kName.size() ||
      !std::equal(kName.begin(), kName.end(), line.begin(),
                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
    return;
  line.remove_prefix(kName.size());
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  location = std::string(line);
}

std::string absoluteLocation(const std::string& base, const std::string& location) {
  if (std::any_of(location.begin(), location.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
      }))
    return {};
  const auto colon = location.find(':');
  // A colon alone proves no scheme: "app:x" passes with "app" before it, while "/a:b" starts with
  // no letter and is resolved as relative.
  const bool hasScheme = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(location[0])) &&
                         std::all_of(location.begin(), location.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                         });
  if (hasScheme) return location;
  CURLU* url = curl_url();
  std::string resolved;
  char* text = nullptr;
  // The base must be set first: libcurl resolves a relative URL against the one the handle already
  // holds, so "z" over the path /x/y gives /x/z. A failed step leaves the result empty.
  if (url && curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK && text) {
    resolved = text;
  }
  curl_free(text);
  curl_url_cleanup(url);
  return resolved;
}

}  // namespace platform::http

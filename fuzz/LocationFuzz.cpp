// A redirect's Location from outside (a web page's server, a picture's): the header lines it
// comes in, and the address it resolves to against the page that was asked for.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/URL.h"
#include "platform/http/RedirectLocation.h"

namespace {

const char* const kBases[] = {"https://127.0.0.1:8443/openapi/rest.do", "http://www.vorn.test/news/2026/a.html?id=7#top",
                              "https://m.vorn.test/"};

std::string schemeOf(const std::string& address) {
  const auto colon = address.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0]))) return {};
  const std::string scheme = address.substr(0, colon);
  const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
  return valid ? scheme : std::string();
}

void resolve(const std::string& location) {
  const bool relative = schemeOf(location).empty();
  for (const char* base : kBases) {
    const std::string address = platform::http::absoluteLocation(base, location);
    if (address.empty()) continue;
    // An address, whole: a scheme of its own, no byte that would end or split it on its way.
    if (schemeOf(address).empty()) __builtin_trap();
    if (std::any_of(address.begin(), address.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        }))
      __builtin_trap();
    // A relative Location never leaves the scheme of the page it came from.
    if (relative && schemeOf(address) != schemeOf(base)) __builtin_trap();
    if (auto url = platform::URL::URLWithString(address)) (void)url->host();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The text as the header lines of the responses of one transfer.
  std::string location;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size() - 1);
    platform::http::readLocationHeader(text.substr(start, end - start + 1), location);
    start = end + 1;
  }
  if (!location.empty()) resolve(location);
  // And as a Location's value by itself.
  resolve(std::string(text));
  return 0;
}

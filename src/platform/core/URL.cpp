/*
 * Splits an address text into its parts, builds a comparable origin from them, and translates
 * between raw bytes and percent escapes. URLWithString checks every character and escape first,
 * then peels the text from the outside in: fragment, query, scheme and authority, until the path
 * is what remains. Each step relies on the earlier ones having removed their part. origin() works
 * on copies of the stored parts, and the two percent functions are static and need no URL.
 */
#include "platform/core/URL.h"

#include <cctype>
#include <cstring>

namespace platform {

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Needs a character that isHex accepts. 'F' is lowered to 'f', and 5 + 10 gives 15.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (std::tolower(static_cast<unsigned char>(c)) - 'a') + 10;
}

// Unreserved, reserved and the escape character of RFC 3986.
bool isURLCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x80) return false;
  if (std::isalnum(u)) return true;
  // strchr also matches the terminating zero of its list, so a zero byte has to be excluded
  // separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

bool validEscapes(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    // An escape needs two more characters: "%4" has size 2 and i + 2 is 2, so it is refused.
    if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
    i += 2;
  }
  return true;
}

}  // namespace

std::optional<URL> URL::URLWithString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!isURLCharacter(c)) return std::nullopt;
  }
  if (!validEscapes(text)) return std::nullopt;

  URL url;
  url.absolute_ = std::string(text);
  std::string_view rest = text;

  // The fragment goes first, because a "?" after "#" belongs to it: "a#b?c" has the fragment "b?c"
  // and no query.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    url.fragment_ = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (auto question = rest.find('?'); question != std::string_view::npos) {
    url.query_ = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }

  // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":" before any "/".
  const auto colon = rest.find(':');
  const auto slash = rest.find('/');
  // With the slash first the colon is part of the path: "a/b:c" has no scheme, while "a:b/c" has
  // the scheme "a" and the path "b/c".
  if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
    const std::string_view scheme = rest.substr(0, colon);
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
    for (char c : scheme) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    url.scheme_ = std::string(scheme);
    rest = rest.substr(colon + 1);
  }

  if (rest.substr(0, 2) == "//") {
    rest = rest.substr(2);
    const auto end = rest.find('/');
    std::string_view authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    // User information up to the last "@" is left out of the host; only absoluteString() still
    // shows it.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host = authority;
    // A bracketed host has colons of its own, so the bracket marks its end: "[a:b]:80" gives the
    // host "[a:b]", brackets kept, and leaves ":80" for the port.
    if (!authority.empty() && authority.front() == '[') {
      const auto close = authority.find(']');
      if (close == std::string_view::npos) return std::nullopt;
      host = authority.substr(0, close + 1);
      authority = authority.substr(close + 1);
    } else if (auto portColon = authority.rfind(':'); portColon != std::string_view::npos) {
      host = authority.substr(0, portColon);
      authority = authority.substr(portColon);
    } else {
      authority = {};
    }
    if (!authority.empty() && authority.front() == ':') {
      const std::string_view digits = authority.substr(1);
      if (!digits.empty()) {
        // At most five digits, so the sum below cannot overflow an int.
        if (digits.size() > 5) return std::nullopt;
        int port = 0;
        for (char c : digits) {
          if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
          port = port * 10 + (c - '0');
        }
        url.port_ = port;
      }
    }
    url.host_ = std::string(host);
  }
  url.path_ = std::string(rest);
  return url;
}

std::string URL::origin() const {
  if (scheme_.empty() || host_.empty()) return {};
  std::string scheme = scheme_;
  std::string host = host_;
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::optional<int> port = port_;
  // Compared after the lowering above, so "HTTP" gets its default port too.
  if (!port && scheme == "http") port = 80;
  if (!port && scheme == "https") port = 443;
  if (!port) return {};
  return scheme + "://" + host + ":" + std::to_string(*port);
}

std::optional<std::string> URL::percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
    // "%41" gives 4 * 16 + 1 = 65, the letter "A". The output is not read again, so "%2541"
    // becomes "%41" and not "A".
    out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
    i += 2;
  }
  return out;
}

std::string URL::percentEncoded(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Unsigned, so that both table indexes below lie between 0 and 15: the byte 0xE9 gives 14 and
    // 9, written "%E9".
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(digits[u >> 4]);
      out.push_back(digits[u & 0x0f]);
    }
  }
  return out;
}

}  // namespace platform

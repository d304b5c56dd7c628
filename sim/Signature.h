#pragma once

#include <map>
#include <string>
#include <string_view>

// The server's side of request signing, written from the protocol and kept apart from the
// app's own signing code so that a mistake in one is caught by the other.
namespace vorn::sim::signature {

using Fields = std::map<std::string, std::string>;

std::string md5Hex(std::string_view data);
std::string base64(std::string_view data);

// Each takes the form fields as received; the named fields must be present.
// rest.do: digest of accessToken, appid, authVers, clientip, fields, format, method,
// paraInfo, signMethod, timestamp, token, the request line ("POST:" and the address posted
// to) and vers joined with "&"; signed as key&digest&accessSecret.
std::string restDo(const Fields& fields, std::string_view requestLine, std::string_view accessSecret,
                   std::string_view signingKey);
// request.do: digest of appid, authVers, format, signMethod, timestamp; signed as key&digest&.
std::string requestDo(const Fields& fields, std::string_view signingKey);
// access.do: digest of appid, authVers, format, requesttoken, signMethod, timestamp; signed
// as key&digest&requestSecret.
std::string accessDo(const Fields& fields, std::string_view requestSecret, std::string_view signingKey);

// Compares a received signature with the expected one in constant time.
bool matches(std::string_view received, std::string_view expected);

}  // namespace vorn::sim::signature

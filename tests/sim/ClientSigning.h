#pragma once

#include <map>
#include <string>

namespace vorn::test {

// The client's side of request signing, written here once more from the protocol so that
// the marketplace's check is tested against code it does not share.
using Form = std::map<std::string, std::string>;

struct Pair {
  std::string token;
  std::string secret;
};

std::string clientMd5(const std::string& text);
std::string clientBase64(const std::string& text);

Form requestDoForm(const std::string& key, const std::string& timestamp);
Form accessDoForm(const std::string& key, const std::string& timestamp, const Pair& request);

struct RestDoInput {
  Pair access;
  std::string method = "zamet.test.echo";
  std::string vers = "1.0";
  std::string token;
  std::string fields;
  std::string paraInfo = "{}";
  std::string clientip = "127.0.0.1";
  std::string timestamp = "1768471200";
  std::string url;  // the rest.do address posted to
};
Form restDoForm(const std::string& key, const RestDoInput& input);

}  // namespace vorn::test

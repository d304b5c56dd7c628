#include "sim/methods/Common.h"

#include <random>

#include "sim/MarketplaceState.h"
#include "sim/Method.h"

namespace vorn::sim::common {

using nlohmann::json;

json codeAnswer(int code, const char* message) { return {{"code", code}, {"message", message}}; }

json resultAnswer(int resultNo, const std::string& description) {
  return {{"ResultNo", resultNo}, {"ResultDescription", description}};
}

const json& parameters(const Call& call) {
  static const json kNone = json::object();
  return call.paraInfo.is_object() ? call.paraInfo : kNone;
}

json& objectCollection(MarketplaceState& state, const char* name) {
  json& collection = state.collection(name);
  if (!collection.is_object()) collection = json::object();
  return collection;
}

std::string pictureAddress(const std::string& picture, const std::string& origin) {
  if (picture.empty() || picture.find("://") != std::string::npos) return picture;
  return origin + "/" + (picture.front() == '/' ? picture.substr(1) : picture);
}

void servePictureAt(json& object, const char* key, const std::string& origin) {
  if (!object.is_object()) return;
  auto it = object.find(key);
  if (it != object.end() && it->is_string()) *it = pictureAddress(it->get<std::string>(), origin);
}

std::string randomDigits(int count) {
  // One fixed sequence: a run of the same road against a marketplace started the same way sends the
  // same codes, so that runs repeat byte for byte; consecutive codes still differ.
  static std::mt19937 engine{20260115u};
  std::uniform_int_distribution<int> digit(0, 9);
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + digit(engine)));
  return out;
}

}  // namespace vorn::sim::common

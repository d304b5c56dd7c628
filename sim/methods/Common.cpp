#include "sim/methods/Common.h"

#include <cstdio>
#include <random>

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

std::string twoDecimals(double amount) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

std::string exactYuan(long long units) {
  const unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units) : units;
  std::string decimals = std::to_string(magnitude % 10000);
  decimals.insert(0, 4 - decimals.size(), '0');
  while (decimals.size() > 2 && decimals.back() == '0') decimals.pop_back();
  return (units < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + decimals;
}

std::string randomDigits(int count) {
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<int> digit(0, 9);
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + digit(engine)));
  return out;
}

}  // namespace vorn::sim::common

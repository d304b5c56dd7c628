// What a client sends the local marketplace, as its readers take it: the first byte chooses the
// reader, the rest is the input. The form of a POST (its fields decode, and encoded again read
// back the same); the JSON of a method's paraInfo (read as the JSON library reads it, numbers a
// double does not hold kept by their digits), with every parameter reader over its values; and
// the money reader, whose amounts write back as the text they read from and stay within range,
// and whose two-decimal text of a fraction is what printf prints for it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sim/methods/Money.h"
#include "sim/methods/Params.h"

namespace {

using nlohmann::json;
namespace money = vorn::sim::money;
namespace params = vorn::sim::params;

std::string formEncoded(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

void readForm(std::string_view body) {
  const auto fields = params::readForm(body);
  if (!fields) return;
  std::string again;
  for (const auto& [name, value] : *fields) again += (again.empty() ? "" : "&") + formEncoded(name) + "=" + formEncoded(value);
  if (params::readForm(again) != fields) __builtin_trap();
}

// An amount read at every unit: within range, and its text reads back as the same amount.
void readMoney(const json& value) {
  for (int places = 0; places <= money::kUnitPlaces; ++places) {
    const auto count = money::parse(value, places);
    if (!count) continue;
    if (*count >= money::kLimitUnits || *count <= -money::kLimitUnits) __builtin_trap();
    if (money::parse(json(money::text(*count, places)), places) != count) __builtin_trap();
    const auto amount = money::amount(value, places);
    if (*count >= 0 ? amount != count : amount.has_value()) __builtin_trap();
  }
  if (const auto units = money::units(value); units && (*units < 0 || *units >= money::kLimitUnits)) __builtin_trap();
}

// Every reader of a parameter, over a value and over the object's members.
void readParameters(const json& value) {
  (void)params::textOf(value);
  (void)params::integerOf(value);
  (void)params::numberOf(value);
  readMoney(value);
  if (value.is_string()) {
    (void)params::isMobile(value.get<std::string>());
    if (params::asciiLower(value.get<std::string>()).size() != value.get<std::string>().size()) __builtin_trap();
  }
  if (!value.is_object()) return;
  for (const auto& [key, member] : value.items()) {
    (void)params::text(value, key.c_str());
    (void)params::integer(value, key.c_str());
    (void)params::isTrue(value, key.c_str());
  }
}

// The exact reading takes what the library takes, and holds what it holds but the digits of a
// number a double does not keep.
void sameButDigits(const json& exact, const json& library) {
  if (exact.is_string() && library.is_number_float()) return;
  if (exact.type() != library.type()) __builtin_trap();
  if (exact.is_structured()) {
    if (exact.size() != library.size()) __builtin_trap();
    if (exact.is_array()) {
      for (std::size_t i = 0; i < exact.size(); ++i) sameButDigits(exact[i], library[i]);
    } else {
      for (auto it = exact.begin(); it != exact.end(); ++it) sameButDigits(it.value(), library.at(it.key()));
    }
  } else if (exact != library) {
    __builtin_trap();
  }
}

void readJson(std::string_view text) {
  const auto exact = params::readJson(text);
  const json library = json::parse(text, nullptr, false);
  if (exact.has_value() == library.is_discarded()) __builtin_trap();
  if (!exact) return;
  sameButDigits(*exact, library);
  readParameters(*exact);
  if (exact->is_structured())
    for (const auto& member : *exact) readParameters(member);
}

// The fraction of two numbers of the input, as "%.2f" prints the double nearest it (exact as a
// division of two numbers a double holds).
void twoDecimals(std::string_view bytes) {
  if (bytes.size() < 16) return;
  long long numerator = 0, denominator = 0;
  for (int i = 0; i < 8; ++i) {
    numerator = static_cast<long long>((static_cast<unsigned long long>(numerator) << 8) | static_cast<unsigned char>(bytes[i]));
    denominator = static_cast<long long>((static_cast<unsigned long long>(denominator) << 8) |
                                         static_cast<unsigned char>(bytes[8 + i]));
  }
  if (denominator == 0) return;
  const std::string text = money::twoDecimals(numerator, denominator);
  // Nothing is below zero: printf's "-0.00" of 0 over a negative number is no amount.
  constexpr long long kExact = 1LL << 53;
  if (numerator == 0 || numerator <= -kExact || numerator >= kExact || denominator <= -kExact || denominator >= kExact)
    return;
  char printed[512];
  std::snprintf(printed, sizeof printed, "%.2f", static_cast<double>(numerator) / static_cast<double>(denominator));
  if (text != printed) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      readForm(input);
      break;
    case 1:
      readJson(input);
      break;
    case 2:
      readMoney(json(std::string(input)));
      break;
    default:
      twoDecimals(input);
      break;
  }
  return 0;
}

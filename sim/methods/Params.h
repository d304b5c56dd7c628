#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading a method's parameters the way the marketplace's server does: ids and numbers may
// come as JSON numbers or as decimal texts, and a parameter of any other type counts as absent.
namespace vorn::sim::params {

// An URL-encoded form body (a POST to the endpoints) as its fields by name ("+" a space, "%XX" a
// byte); none when a field repeats or an escape is broken.
std::optional<std::map<std::string, std::string>> readForm(std::string_view body);

// What a client sent as JSON (a method's paraInfo), read as the server reads it: a number whose
// digits a double does not hold (more than it keeps, or an integer past 64 bits) is kept as the
// text of its digits, so that money and ids read from it exactly (a decimal text reads as the
// number it writes wherever a number is taken); every other number as the JSON library reads it.
// Nothing when the text is not one JSON value.
std::optional<nlohmann::json> readJson(std::string_view text);

// The text of a value: a text as is, an integer (or a whole float) in decimal; "" otherwise.
std::string textOf(const nlohmann::json& value);
// The text of object[key]; "" when the key is missing or object is not an object.
std::string text(const nlohmann::json& object, const char* key);
// An integer given as a JSON number (whole) or as decimal text; none otherwise.
std::optional<long long> integerOf(const nlohmann::json& value);
std::optional<long long> integer(const nlohmann::json& object, const char* key);
// A number given as a JSON number or as decimal text; none otherwise.
std::optional<double> numberOf(const nlohmann::json& value);
// true, "true" (any case), a non-zero number or "1".
bool isTrue(const nlohmann::json& object, const char* key);

// Lower-cases the ASCII letters of a UTF-8 text; other bytes stay as they are.
std::string asciiLower(std::string text);
// A mainland mobile number as the marketplace takes one: 11 digits, 1 then 3, 4, 5, 7 or 8.
bool isMobile(const std::string& text);

}  // namespace vorn::sim::params

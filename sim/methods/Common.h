#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Helpers several groups of methods share. The methods' own helpers stay in each file's unnamed
// namespace under distinct names: the files compile in batches, where one name would clash.
namespace vorn::sim {
struct Call;
class MarketplaceState;
}

namespace vorn::sim::common {

// {"code", "message"}: the answer shape of the newer services.
nlohmann::json codeAnswer(int code, const char* message);
// {"ResultNo", "ResultDescription"}: the answer shape of the account services.
nlohmann::json resultAnswer(int resultNo, const std::string& description);
// The call's parameters, or an empty object when they are not one.
const nlohmann::json& parameters(const Call& call);
// The named collection of the state as an object (made one when it is not).
nlohmann::json& objectCollection(MarketplaceState& state, const char* name);
// A picture of the seed as the app is sent it: a name without "://" ("images/place1.png") names
// one the marketplace serves itself and becomes an address on it, with the host and port the app
// addressed (Call::origin); an address, and an empty text, stay as they are.
std::string pictureAddress(const std::string& picture, const std::string& origin);
// The same for the text at `key` of an object, where it has one.
void servePictureAt(nlohmann::json& object, const char* key, const std::string& origin);
// `count` decimal digits of one fixed pseudo-random sequence (codes sent by SMS, captchas): runs
// of the same road against a freshly started marketplace repeat them.
std::string randomDigits(int count);

}  // namespace vorn::sim::common

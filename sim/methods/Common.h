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
// `count` decimal digits of one fixed pseudo-random sequence (codes sent by SMS, captchas): runs
// of the same road against a freshly started marketplace repeat them.
std::string randomDigits(int count);

}  // namespace vorn::sim::common

#pragma once

#include <string>

namespace platform {
class Value;
}  // namespace platform

namespace vorn {

// An offer's price as the goods list, the search results and the goods detail show it: two
// decimals of the yuan as a binary fraction, as "%.2f" prints it, so that one offer reads the
// same on each. Half a fen mostly shows rounded down (1.005 is held as 1.00499…, 2.675 as
// 2.67499…). The fraction is a double: a single-precision one would already print 1234567.89
// as 1234567.88. Only text to show passes through it; what is added, compared or sent stays a
// Money. Any thread.
//
// A value that is no finite number, or no amount (10^14 yuan or more, as Money holds them), shows
// as 0.00.
std::string twoDecimals(double yuan);
// A reply's price, a number or a decimal text read as the platform reads a number out of a text
// (nil, null and what holds no number read as 0).
std::string twoDecimals(const platform::Value& yuan);

}  // namespace vorn

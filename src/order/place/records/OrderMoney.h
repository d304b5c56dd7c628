#pragma once

#include <cstdint>
#include <string>

namespace vorn {

// Money on the order form is counted in whole fen (1/100 yuan); these turn the yuan the server
// and the goods detail give into fen, and fen into the text the form shows.
namespace ordermoney {

// The decimal value of a yuan text ("20", "12.50", " 7.5 "), to the nearest fen; 0 for a text that
// is no number.
std::int64_t fenOfYuanText(const std::string& text);
// A yuan amount held as a double (a price read from a reply), to the nearest fen.
std::int64_t fenOfYuan(double yuan);
// "12.50" for 1250, "-3.05" for -305.
std::string yuanText(std::int64_t fen);

}  // namespace ordermoney
}  // namespace vorn

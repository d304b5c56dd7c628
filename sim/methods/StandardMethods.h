#pragma once

namespace vorn::sim {

class Marketplace;

// Registers the handler of every server method the app calls. Each Marketplace does this
// when it is made; tests may replace any handler afterwards.
void registerStandardMethods(Marketplace& marketplace);

}  // namespace vorn::sim

#pragma once

// The goods detail's hand-over (CommodityDetailScreen) is declared with the other screens the
// routing opens.
#include "foundation/app/RoutedScreens.h"

#pragma once

// The goods detail's row classes, one header for the six (each is small).
#include "storefront/detail/CommodityDetailCreditCell.h"
#include "storefront/detail/CommodityDetailEquipmentTitleCell.h"
#include "storefront/detail/CommodityDetailInfoCell.h"
#include "storefront/detail/CommodityDetailMoneyTitleCell.h"
#include "storefront/detail/CommodityDetailSignsCell.h"
#include "storefront/detail/CommodityDetailStatusCell.h"

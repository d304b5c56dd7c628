#pragma once

#include <memory>

#include "platform/ui/Forward.h"

namespace vorn {

class DataSearchModel;

// Pushes the goods detail (scene "CommodityDetailViewController" of "Main") of the offer on the
// screen's navigation stack, the offer handed over first. Main run loop only.
void pushCommodityDetail(ui::ViewController& screen, const std::shared_ptr<DataSearchModel>& offer);

}  // namespace vorn

#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace vorn {

// A row of the search screens that holds a search-item view; no behaviour of its own.
class SearchItemMiddleCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;

  std::weak_ptr<ui::View> containerView;
};

}  // namespace vorn

/*
 * Searches only the deletions recorded from the mark on, so earlier ones don't count.
 */
#include "foundation/DeletedRows.h"

namespace vorn {

bool DeletedRows::since(Mark since, const std::string& key) const {
  return since < keys_.size() && std::find(keys_.begin() + static_cast<std::ptrdiff_t>(since), keys_.end(), key) != keys_.end();
}

}  // namespace vorn

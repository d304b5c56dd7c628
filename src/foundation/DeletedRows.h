#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

// The rows a list's user deleted, by their keys (a favourite's id, a role's serial), so that a
// refresh asked before a delete and answered after it does not bring the row back: the server
// answered with the list as it stood when asked, and the delete changed it since. A delete counts
// from its success on. Whoever keeps the rows owns it: a list that lives only while it shows, or
// the store its refreshes go to when they outlive the screen (the receiving roles). Main run loop
// only.
//
//   ask:               const auto asked = deleted_.asked();
//   delete succeeded:  deleted_.add(key); the row removed by its key (a refresh may have replaced it)
//   refresh reply:     deleted_.leaveOut(asked, rows, keyOf);
class DeletedRows {
 public:
  // What has been deleted when a refresh is asked.
  using Mark = std::size_t;

  Mark asked() const { return keys_.size(); }
  // A row deleted now; one without a key is not kept.
  void add(std::string key) {
    if (!key.empty()) keys_.push_back(std::move(key));
  }
  // Whether the row of `key` was deleted after the refresh marked `since` was asked.
  bool since(Mark since, const std::string& key) const;

  // Takes out of a refresh's rows those deleted since it was asked.
  template <class Row, class KeyOf>
  void leaveOut(Mark since, std::vector<Row>& rows, KeyOf keyOf) const {
    if (since >= keys_.size()) return;
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row& row) { return this->since(since, keyOf(row)); }),
               rows.end());
  }

 private:
  std::vector<std::string> keys_;  // in the order they were deleted
};

}  // namespace vorn

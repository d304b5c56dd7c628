#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace vorn::recharge_replies {

// What the recharge requests' reply readings share. Main run loop only.

// The reply was served: a BizResult that is not null, and Status 0.
bool served(const platform::Value& reply);
// The reply's top-level FeedBackResult, or `fallback` when it is absent or empty.
platform::Value feedBackOr(const platform::Value& reply, const char* fallback);
// The same for a value already taken from the reply.
platform::Value textOr(const platform::Value& text, const char* fallback);

// One record per dictionary of an array, filled by key-value coding, in order; anything else
// (and a value that is no array) gives none.
template <class Record>
std::vector<std::shared_ptr<Record>> recordsOf(const platform::Value& array) {
  std::vector<std::shared_ptr<Record>> records;
  for (std::size_t i = 0; array.isArray() && i < array.count(); ++i) {
    const platform::Value entry = array[i];
    if (!entry.isObject()) continue;
    auto record = std::make_shared<Record>();
    record->setValuesForKeysWithDictionary(entry);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace vorn::recharge_replies

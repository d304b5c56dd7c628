/*
 * Decodes one stored or fetched favourite or footprint and sorts its category. The property table
 * fills the raw fields by key. contentObject() then parses the Content text into the object a
 * reader decodes, and the category checks tell which kind of record that object is.
 * gameLevelCategoryOfBasicType() works the other way, choosing the category for a kind of goods.
 */
#include "storefront/records/CollectionModel.h"

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/PropertyList.h"

namespace vorn {

namespace {

bool isCategory(const platform::Value& categoryId, std::initializer_list<long long> categories) {
  // Without this check a missing category would still go through intValue() and be compared as a
  // number.
  if (!categoryId.isNumber() && !categoryId.isString()) return false;
  const long long value = categoryId.intValue();
  for (long long category : categories)
    if (value == category) return true;
  return false;
}

}  // namespace

platform::Value CollectionModel::contentObject() const {
  // Text that fails to parse and valid JSON such as "[1]" both end in the empty object below, so
  // callers can look up keys without testing first.
  if (Content.isString()) {
    auto parsed = platform::parseJson(Content.stringValue());
    if (parsed && parsed->is_object()) return platform::Value(std::move(*parsed));
  }
  return platform::Value(nlohmann::json::object());
}

bool CollectionModel::isGameLevelFootprint(const platform::Value& categoryId) {
  return isCategory(categoryId, {1, 3, 5, 7});
}

bool CollectionModel::isOfferFavourite(const platform::Value& categoryId) { return isCategory(categoryId, {4, 6, 8}); }

// The numbers do not run in parallel: basic type 0 gives 3, 2 gives 5, and an unlisted one such as
// 9 gives 7. Each result satisfies isGameLevelFootprint().
long long CollectionModel::gameLevelCategoryOfBasicType(long long basicType) {
  switch (basicType) {
    case 1: return 1;
    case 0: return 3;
    case 2: return 5;
    default: return 7;
  }
}

const platform::PropertyTable& CollectionModel::staticPropertyTable() {
  static const platform::PropertyTable table =
      platform::PropertyTable::of<CollectionModel>()
          .inherit(BaseDataModel::staticPropertyTable())
          // The store hands the date in its tagged form; seconds since 1970 are taken too.
          .add(
              "CreatDate",
              [](CollectionModel& self, const platform::Value& value) {
                // The tagged form is tried first; only a value it cannot read as a date goes to
                // the plain assignment.
                if (auto date = platform::PropertyList::dateOf(value)) self.CreatDate = *date;
                else platform::kvc::assign(self.CreatDate, value);
              },
              [](const CollectionModel& self, nlohmann::json& out) { return platform::kvc::toJson(self.CreatDate, out); })
          .add("Id", &CollectionModel::Id)
          .add("UID", &CollectionModel::UID)
          .add("CategoryId", &CollectionModel::CategoryId)
          .add("Content", &CollectionModel::Content);
  return table;
}

}  // namespace vorn

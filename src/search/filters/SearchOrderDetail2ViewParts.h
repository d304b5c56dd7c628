#pragma once

#include <memory>
#include <string>

#include "catalogue/records/DataGameAreaModel.h"
#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"
#include "platform/ui/Color.h"
#include "search/records/SearchDataModel.h"

// What the sections of SearchOrderDetail2View (its SearchOrderDetail2View….cpp files) share: the
// table's cell, the looks of the tabs and rows, and small readings of entries and criteria.
namespace vorn::chooser_page {

inline constexpr const char* kCellIdentifier = "orderCell";
// The kind of goods that stands for all kinds.
inline constexpr long long kAllKinds = 14;
// The group of games whose names start with no letter ("#").
inline constexpr int kOtherGroup = 26;

inline const ui::Color kTextGrey = ui::Color::rgb255(74, 74, 74);
inline const ui::Color kChosenOrange = ui::Color::rgb255(255, 102, 0);

inline bool isLevelSet(const platform::Value& value) { return SearchDataModel::isChosen(value); }

inline std::string nameOf(const std::shared_ptr<BaseDataModel>& entry) {
  return entry ? entry->valueForKey("Name").stringValue() : std::string();
}

// Whether the entry a reply was asked for is still the one chosen: a list that comes after the user
// chose another (or none) belongs to no level shown now.
template <class Entry>
bool stillChosen(const std::shared_ptr<Entry>& chosen, const platform::Value& askedFor) {
  return chosen && chosen->Id.stringValue() == askedFor.stringValue();
}

inline std::shared_ptr<DataGameAreaModel> entryWith(const platform::Value& id, const platform::Value& name) {
  auto entry = std::make_shared<DataGameAreaModel>();
  entry->Id = id;
  entry->Name = name;
  return entry;
}

}  // namespace vorn::chooser_page

#pragma once

#include <memory>
#include <optional>

#include "catalogue/records/DataGameListModel.h"
#include "foundation/records/BaseDataModel.h"
#include "platform/core/Date.h"
#include "platform/core/Value.h"
#include "search/records/DataSearchModel.h"

namespace vorn {

// One favourite (kept by the server for the logged-in user) or footprint (kept on the device):
// a category and the JSON text of the record. Game-level records (categories 1, 3, 5, 7)
// decode into listModel, offer-level ones into detailModel; the reader sets exactly one.
// Filled by key from a reply element or a stored footprint; keys without a property are
// ignored. Main thread only.
class CollectionModel : public BaseDataModel {
 public:
  // When the footprint was stored; favourites have none.
  std::optional<platform::Date> CreatDate;
  // The favourite's server id, sent back to delete it.
  platform::Value Id;
  // The owner's user id (favourites).
  platform::Value UID;
  platform::Value CategoryId;
  // The record's JSON text.
  platform::Value Content;
  std::shared_ptr<DataGameListModel> listModel;
  std::shared_ptr<DataSearchModel> detailModel;

  // The content as a JSON object; an empty object when it is no text or no JSON object.
  platform::Value contentObject() const;

  // Whether a category holds a game-level record (1, 3, 5, 7) as footprints file them.
  static bool isGameLevelFootprint(const platform::Value& categoryId);
  // Whether a category holds an offer (4, 6, 8) as favourites file them.
  static bool isOfferFavourite(const platform::Value& categoryId);
  // Game-level category of a kind of goods: 1 game gold, 3 equipment, 5 account, 7 any other.
  static long long gameLevelCategoryOfBasicType(long long basicType);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn

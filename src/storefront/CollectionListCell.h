#pragma once

#include <memory>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class DataGameListModel;
class DataSearchModel;

// The row of one favourite or footprint, in the favourites, the footprints and the detail's
// history: an icon of the kind of goods, the title, the game line and, for an offer, its price.
// The title and the game line (an offer's or a server's names, as long as the server sends them)
// wrap, and the row grows by the lines they take beyond one each. Loaded from the nib
// "CollectionListCell" and reused under that identifier. It keeps no record: the setters only
// fill the outlets. Main run loop only.
class CollectionListCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "CollectionListCell";
  static constexpr double kGameRowHeight = 65;
  static constexpr double kOfferRowHeight = 84;

  CollectionListCell();

  std::weak_ptr<ui::ImageView> basicTypeIcon;
  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::Label> gameInfoLabel;
  std::weak_ptr<ui::Label> priceLabel;

  // A game-level record: its game as title, area/server/camp as the game line, no price.
  void setListModel(const std::shared_ptr<DataGameListModel>& model);
  // An offer: its title, game/area/server as the game line and "￥" with its price.
  void setDetailModel(const std::shared_ptr<DataSearchModel>& model);

  // The icon of a kind of goods: "BasicType_Equipment" (0), "BasicType_Money" (1),
  // "BasicType_Account" (2), "BasicType_Other" for any other or none.
  static const char* iconNameOfBasicType(const platform::Value& basicType);
  // A reusable row of the table, else a new one from the nib.
  static std::shared_ptr<CollectionListCell> dequeueOrLoad(ui::TableView& tableView);
  // The height of the row for the record: `least` (the row's own) and the lines its title and
  // game line take beyond their first.
  static double heightForListModel(const DataGameListModel* model, double least = kGameRowHeight);
  static double heightForDetailModel(const DataSearchModel* model, double least = kOfferRowHeight);

  void layoutSubviews() override;
};

}  // namespace vorn

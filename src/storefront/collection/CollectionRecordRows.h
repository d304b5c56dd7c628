#pragma once

#include <memory>

#include "platform/ui/Forward.h"

namespace vorn {

class CollectionModel;

// What the favourites and footprints lists do alike with one record; each list decides which
// records are game-level by its own reading of the categories. Main run loop only.
namespace collectionrows {

// The record's row: a reusable "CollectionListCell" (else one from its nib) filled with the
// game-level selection or the offer.
std::shared_ptr<ui::TableViewCell> cellForRecord(ui::TableView& tableView, const CollectionModel& record,
                                                 bool gameLevel);
// 65 points for a game-level record, 84 for an offer, and the lines its title and game line take
// beyond their first.
double heightForRecord(const CollectionModel& record, bool gameLevel);
// Pushes, on the screen's navigation stack, the search results of a game-level record (its
// selection as criteria; without a kind of goods unless keepKind) or the goods detail of an
// offer.
void openRecord(ui::ViewController& screen, const CollectionModel& record, bool gameLevel, bool keepKind);

}  // namespace collectionrows
}  // namespace vorn

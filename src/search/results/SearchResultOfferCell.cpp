/*
 * Turns one offer of the result list into a two-text table row. cellForRow() obtains a cell,
 * reused or new, and hands it the row's model; setModel() writes the title and lets detailLine()
 * assemble the second text.
 */
#include "search/results/SearchResultOfferCell.h"

#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "search/records/DataSearchModel.h"
#include "foundation/widgets/CommodityListCellConfig.h"

namespace vorn {

// A null model empties both texts, so a reused cell does not go on showing its former offer.
void SearchResultOfferCell::setModel(const std::shared_ptr<DataSearchModel>& model) {
  textLabel()->setText(model ? model->Name.stringValue() : std::string());
  textLabel()->setNumberOfLines(2);
  detailTextLabel()->setText(model ? detailLine(*model) : std::string());
}

std::string SearchResultOfferCell::detailLine(const DataSearchModel& model) {
  std::string line = "￥" + model.Price.stringValue();
  if (const auto describe = model.PriceDescribe.string(); describe && !describe->empty()) line += " " + *describe;
  std::vector<std::string> parts;
  for (const auto* part : {&model.GameName, &model.AreaName, &model.ServerName}) {
    const std::string text = part->stringValue();
    if (!text.empty()) parts.push_back(text);
  }
  // Empty names were left out above, so no stray slash appears: game "A" and server "B" without an
  // area give "  A/B".
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i == 0 ? "  " : "/") + parts[i];
  return line;
}

std::shared_ptr<ui::TableViewCell> SearchResultOfferCell::cellForRow(ui::TableView& tableView,
                                                                     const CommodityListCellConfig& row) {
  const std::string& identifier = row.classNameOfCell;
  auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
  if (!cell) {
    cell = std::make_shared<SearchResultOfferCell>(ui::TableViewCellStyle::Subtitle, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  // A dequeued cell of another class fails the cast and is returned unfilled.
  if (auto standIn = std::dynamic_pointer_cast<SearchResultOfferCell>(cell)) standIn->setModel(row.model);
  return cell;
}

}  // namespace vorn

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class CardSecretModel;

// One row of a delivered card: its number, its password or its expiry, by the title its record
// carries when the row is configured. The password is fetched when its row is first shown (one
// fetch per card at a time) and kept in the card of that section in modelArr, so later showings
// need no request; a failure is kept there too, until the button fetches again. The button
// copies, or fetches again after a failure. The text beside the button wraps: a password too
// long for one line takes two in the row's height, and a longer one makes the row taller.
// Main run loop only.
class CardSecretCell : public ui::TableViewCell {
 public:
  using CardList = std::vector<std::shared_ptr<CardSecretModel>>;
  static constexpr const char* kIdentifier = "CardSecretCell";
  static constexpr const char* kNumberTitle = "卡号：";
  static constexpr const char* kPasswordTitle = "密码：";
  static constexpr const char* kExpiryTitle = "有效期：";
  static constexpr double kRowHeight = 44;
  // The text's column, between the title and the button.
  static constexpr double kInfoX = 85;
  static constexpr double kInfoWidth = 155;
  static constexpr double kInfoFontSize = 17;

  CardSecretCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  // The text a row of the card shows under that title (the password once fetched, or the
  // failure), and the height of a row showing it.
  static std::string infoTextOf(const CardSecretModel& card, const std::string& title);
  static double rowHeightFor(const std::string& infoText);

  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::Label> cardSecretInfo;
  std::weak_ptr<ui::Button> button;
  std::shared_ptr<CardSecretModel> model;
  std::shared_ptr<CardList> modelArr;
  std::function<void()> refreBlock;
  std::function<void()> promBlock;

  void awakeFromNib() override;
  void setModel(const std::shared_ptr<CardSecretModel>& card);
  void refreshTableView(std::function<void()> refresh, std::function<void()> promptUser);
  void downloadCodeSecretWithCardId(const platform::Value& cardId, const std::string& orderId, long long section);
  void cardCopyClick();
  void getCardSecretNext();
  void getCodeSecretFailed();
  void layoutSubviews() override;

 private:
  // After a reply changed the text of a row on the table: a text taller than the row has the
  // list measured again.
  void fitLateText();
  // The button's one action: copying while it reads "复制", fetching again while "获取".
  void setButtonAction(const std::string& title, void (CardSecretCell::*action)());
  // Whether this cell, on its table, still shows the password row of that card.
  bool showsPasswordOf(const std::shared_ptr<CardSecretModel>& card) const;

  std::string shownTitle_;  // the title of the row last shown: the record's changes with each row
};

}  // namespace vorn

#pragma once
// What an offer row shows as a user reads it, for the tests of every list of offers (the goods
// list and the search results draw the same rows).
#include <map>
#include <memory>
#include <string>

#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetrics.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {

// The texts of the labels that show in a view, by their names; a picture in a title reads
// "[picture NAME]".
inline void collectShownTexts(const ui::View& view, std::map<std::string, std::string>& out) {
  for (const auto& child : view.subviews()) {
    if (child->isHidden() || child->alpha() < 0.01) continue;
    if (auto label = std::dynamic_pointer_cast<ui::Label>(child)) {
      out[label->name()] = label->text();
    } else if (auto title = std::dynamic_pointer_cast<ui::AttributedLabel>(child)) {
      std::string text;
      for (const auto& run : title->runs()) {
        if (run.kind == ui::AttributedLabel::Run::Kind::Text) text += run.text.text;
        if (run.kind == ui::AttributedLabel::Run::Kind::Image) text += "[picture " + run.image->name() + "]";
      }
      out[title->name()] = text;
    }
    collectShownTexts(*child, out);
  }
}

inline std::map<std::string, std::string> shownTexts(const ui::TableViewCell& row) {
  std::map<std::string, std::string> out;
  collectShownTexts(*row.contentView(), out);
  return out;
}

// How many lines a title shows in its frame (a line cut off below counts not), whether all of
// its text shows, and whether a title cut short ends its last line in "…".
struct TitleLines {
  std::size_t lines = 0;
  bool whole = false;
  bool ellipsis = false;
};
inline TitleLines titleLines(const ui::View& title) {
  const double width = title.frame().size.width;
  const double height = title.frame().size.height;
  ui::TextLayout layout;
  double spacing = 0;
  ui::LineBreakMode mode = ui::LineBreakMode::WordWrapping;
  if (auto label = dynamic_cast<const ui::Label*>(&title)) {
    mode = label->lineBreakMode();
    layout = ui::TextMetrics::layout(label->text(), label->font(), width, label->numberOfLines(), label->lineBreakMode());
  } else if (auto rich = dynamic_cast<const ui::AttributedLabel*>(&title)) {
    mode = rich->lineBreakMode();
    layout = ui::TextMetrics::layoutItems(rich->layoutItems(rich->runs().size()), width, rich->numberOfLines(),
                                          rich->lineBreakMode(), rich->lineSpacing(),
                                          ui::TextMetrics::lineHeight(rich->font()));
    spacing = rich->lineSpacing();
  }
  TitleLines shown;
  double top = 0;
  for (const auto& line : layout.lines) {
    const double bottom = top + (shown.lines ? spacing : 0) + line.height;
    if (bottom > height + 0.01) break;
    top = bottom;
    ++shown.lines;
  }
  shown.whole = shown.lines == layout.lineCount;
  shown.ellipsis = !shown.whole && (mode == ui::LineBreakMode::TruncatingTail || mode == ui::LineBreakMode::TruncatingHead ||
                                    mode == ui::LineBreakMode::TruncatingMiddle);
  return shown;
}

// Offers of 斗笠江湖, 塞北区, 雁门, camp 无相寺, each titled with 试样 (a word no seeded offer
// holds) and newer than every seeded one, so that each list of their game, kind, area, server
// or camp shows them first.
inline constexpr const char* kCampGoldOffer = "YX2601S001";        // game gold: its camp decides where it goes
inline constexpr const char* kPictureEquipmentOffer = "YX2601S002";   // equipment with pictures, a title of two lines
inline constexpr const char* kGuaranteedAccountOffer = "YX2601S003";      // an account with pictures and the retrieve guarantee
inline constexpr const char* kLongEquipmentTitle = "试样 +13 碧落护腕 绑定前最后一件";
inline const nlohmann::json& offersPlace() {
  static const nlohmann::json place = {{"GameRealId", 103},         {"GameName", "斗笠江湖"},
                                       {"GameAreaRealId", "10302"}, {"GameAreaName", "塞北区"},
                                       {"GameServerRealId", "1030201"}, {"GameServerName", "雁门"},
                                       {"GameRaceRealId", "1033"},  {"GameRaceName", "无相寺"}};
  return place;
}
inline void addOffersOfEveryRow(sim::MarketplaceState& state) {
  const nlohmann::json& place = offersPlace();
  const nlohmann::json offers[] = {
      {{"OfferNo", kCampGoldOffer}, {"Title", "试样 10000两 游戏币"}, {"BizofferBasicType", 1}, {"TradingType", 2},
       {"CateName", "游戏币"}, {"GameTypeRealId", "5009"}, {"HasImageIcon", 0}, {"AccountComplete", 0},
       {"UnitPrice", 1234500}, {"UnitOrginalPrice", 1300000}, {"GameMoneyAmount", 10000}, {"UnitName", "两"},
       {"PublishTime", "2026/01/15 23:59:03"}},
      {{"OfferNo", kPictureEquipmentOffer}, {"Title", kLongEquipmentTitle}, {"BizofferBasicType", 0}, {"TradingType", 1},
       {"CateName", "装备"}, {"GameTypeRealId", "5008"}, {"HasImageIcon", 1}, {"AccountComplete", 0},
       {"UnitPrice", 7289900}, {"UnitOrginalPrice", 7289900}, {"UnitName", "件"},
       {"PublishTime", "2026/01/15 23:59:02"}},
      {{"OfferNo", kGuaranteedAccountOffer}, {"Title", "试样 满级 剑客 资料齐全"}, {"BizofferBasicType", 2}, {"TradingType", 5},
       {"CateName", "帐号"}, {"GameTypeRealId", "5010"}, {"HasImageIcon", 1}, {"AccountComplete", 10},
       {"UnitPrice", 25290000}, {"UnitOrginalPrice", 25290000}, {"UnitName", "个"},
       {"PublishTime", "2026/01/15 23:59:01"}},
  };
  for (auto offer : offers) {
    offer.update(place);
    offer["Quantity"] = 1;
    offer["SellerId"] = "20017";
    state.collection("offers").push_back(std::move(offer));
  }
}

// An equipment offer with pictures of the same place, newer than those above, titled `title`:
// put in, or given the new title when it is there.
inline constexpr const char* kTitledEquipmentOffer = "YX2601S004";
inline void putTitledEquipmentOffer(sim::MarketplaceState& state, const std::string& title) {
  for (auto& offer : state.collection("offers")) {
    if (offer.value("OfferNo", "") == kTitledEquipmentOffer) {
      offer["Title"] = title;
      return;
    }
  }
  nlohmann::json offer = {{"OfferNo", kTitledEquipmentOffer}, {"Title", title}, {"BizofferBasicType", 0},
                          {"TradingType", 1}, {"CateName", "装备"}, {"GameTypeRealId", "5008"}, {"HasImageIcon", 1},
                          {"AccountComplete", 0}, {"UnitPrice", 1880000}, {"UnitOrginalPrice", 1880000},
                          {"UnitName", "件"}, {"PublishTime", "2026/01/15 23:59:04"}, {"Quantity", 1},
                          {"SellerId", "20017"}};
  offer.update(offersPlace());
  state.collection("offers").push_back(std::move(offer));
}

}  // namespace vorn::test

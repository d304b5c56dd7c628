#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/KeyValue.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

namespace ui {
class Label;
}

namespace vorn {

// The marketplace's fixed vocabulary and small business formatters shared by many screens.
// Class methods only; no state but the chosen-game history in the user defaults. Main thread.
class OperationHelp {
 public:
  // Kind of goods (BasicType) -> name; "" for 13 and unknown codes, "全部" for 14.
  static std::string goodsCategoryBizOfferBasicType(long long basicType);
  // Service sign -> name; none for an unknown code.
  static std::optional<std::string> getSignsNameWithType(long long type);
  // Buyability of an offer -> text; "" for an unknown value.
  static std::string getNotBuyStatus(unsigned long long status);
  // Reason of a score record -> text; "" for an unknown value.
  static std::string returnReasonWithScoreType(long long type);

  // The order's display state from its `OrderStatusValue`, `PayStatus` and `BasicType` (read
  // by key, numbers or decimal texts alike): 0 waiting for payment, 1 paid, 2 succeeded,
  // 3 cancelled.
  static int orderStateWithOrderDetailModel(const platform::KeyValueCoding& model);
  // The sub-state of a paid account order by its order-flow code (number or decimal text):
  // 0 being verified, 1 verified, 2 ready to extract, -1 none (also when absent).
  static int accountStatusOfPaidWithOrderFlowStatus(const platform::Value& orderFlowStatus);

  // The one-line game description: the non-empty parts in the order game, area, server, kind,
  // joined by the separator (empty parts leave no separator behind).
  static std::string getGameInfo(const std::string& game, const std::string& area, const std::string& server,
                                 const std::string& type, const std::string& sign);
  // The display form's blanks at positions 3 and 7 (after the first removal) taken out: "138
  // 0013 8000" gives "13800138000". A position that holds no blank is left alone, so a bare
  // number or a short text comes back unharmed.
  static std::string getMobleNumber(const std::string& text);
  // Blanks inserted at position 3 and then 8 ("13800138000" gives "138 0013 8000"); a text too
  // short for a position gets no blank there.
  static std::string addSpacePhoneNum(const std::string& text);

  // The price line of the recharge pages: the label cleared and centred, then "售价:" (14 points,
  // grey 106), "￥" (14 points, orange) and the price text (24 points, orange).
  static void showAttributedPriceView(ui::Label& label, const std::string& price);

  // Type-ahead narrowing of the game suggestions by the entries' `Name` (UTF-16 units, case
  // sensitive). Nothing happens for an empty text. For each position i of the text: a result
  // that is not empty keeps only names at least as long as the text with the text's character
  // at i; an empty result at i = 0 is filled from the data source with the names at least as
  // long as the text that begin with its first character; an empty result later stays empty.
  template <class Term>
  static void getSearchTextResultWithArr(std::vector<std::shared_ptr<Term>>& result, const std::string& searchText,
                                         const std::vector<std::shared_ptr<Term>>& dataSourse) {
    const std::u16string text = platform::text::toUtf16(searchText);
    const auto name = [](const std::shared_ptr<Term>& term) {
      return platform::text::toUtf16(term ? term->valueForKey("Name").stringValue() : std::string());
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!result.empty()) {
        std::erase_if(result, [&](const std::shared_ptr<Term>& term) {
          const std::u16string n = name(term);
          return n.size() < text.size() || n[i] != text[i];
        });
      } else if (i == 0) {
        for (const auto& term : dataSourse) {
          if (!term) continue;
          const std::u16string n = name(term);
          if (n.size() >= text.size() && n[0] == text[0]) result.push_back(term);
        }
      }
    }
  }

  // Puts the game's dictionary form (its area, server and camp lists cleared) at the front of
  // the history under "CategoryHistory": an earlier entry with the same "gm" goes, and the
  // list keeps at most 3 entries.
  static void saveCategoryHistoryWithGameModel(const BaseDataModel& game);

  // A payment code as the trade-password requests send it ("ValidateCode"): DES under an
  // 8-character key made of the app's 4 letters ("paymentCodeKey" of the deployment) and the last
  // 4 characters of the timestamp text sent beside it ("TimeStamp", seconds since 1970), as
  // upper-case hex. None when the key cannot be made (a timestamp shorter than 4 characters).
  static std::optional<std::string> encryptionPaymentCode(const std::string& code, const std::string& timeStamp);
};

}  // namespace vorn

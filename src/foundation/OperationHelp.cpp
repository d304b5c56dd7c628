/*
 * Turns numeric codes of goods, orders and accounts into display texts and small state numbers,
 * and formats game descriptions, phone numbers and a price label. It also keeps a short history of
 * chosen games in the user defaults and encrypts payment codes through HandleHelp. The methods
 * hold no state of their own; the code tables are built on first use and do not change, and the
 * history is read, edited and written back whole on each save.
 */
#include "foundation/OperationHelp.h"

#include <map>

#include "foundation/HandleHelp.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Json.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Label.h"

namespace vorn {

namespace {

constexpr const char* kCategoryHistoryKey = "CategoryHistory";
constexpr std::size_t kCategoryHistoryLimit = 3;

template <class Map>
std::optional<std::string> lookUp(const Map& table, long long code) {
  const auto it = table.find(code);
  if (it == table.end()) return std::nullopt;
  return std::string(it->second);
}

bool contains(std::initializer_list<long long> codes, long long code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Removes the character at a UTF-16 position when it is a blank.
std::string removeBlankAt(const std::string& text, std::size_t index) {
  if (platform::text::characterAt(text, index) != u' ' || index >= platform::text::length(text)) return text;
  return platform::text::replaceRange(text, {index, 1}, "");
}

std::string insertBlankAt(const std::string& text, std::size_t index) {
  if (index > platform::text::length(text)) return text;
  return platform::text::replaceRange(text, {index, 0}, " ");
}

}  // namespace

// An unknown code gives "", the same as code 13, so a caller cannot tell the two apart.
std::string OperationHelp::goodsCategoryBizOfferBasicType(long long basicType) {
  static const std::map<long long, const char*> kNames = {
      {0, "装备"}, {1, "游戏币"}, {2, "帐号"}, {3, "升级"},   {4, "包裹"},  {5, "点卡"},  {6, "网店"},  {7, "密保卡"},
      {8, "激活码"}, {9, "手机充值卡"}, {10, "其他"}, {11, "元宝"}, {12, "互换"}, {13, ""}, {14, "全部"}};
  return lookUp(kNames, basicType).value_or("");
}

std::optional<std::string> OperationHelp::getSignsNameWithType(long long type) {
  static const std::map<long long, const char*> kNames = {{2, "寄售交易"},  {3, "担保交易"},   {8, "无货赔付"},
                                                           {9, "超时赔付"},  {10, "交易安全险"}, {12, "卖家保险"},
                                                           {13, "找回包赔"}, {14, "推广服务"}};
  return lookUp(kNames, type);
}

std::string OperationHelp::getNotBuyStatus(unsigned long long status) {
  static const std::map<long long, const char*> kTexts = {
      {0, "可以购买"}, {1, "游戏挂起"}, {2, "游戏不稳定"}, {3, "停止出售"},
      {4, "售罄"},     {5, "出售中"},   {6, "暂停出售"},   {7, "暂不支持（邮寄）购买方式"}};
  if (status > 7) return "";
  return lookUp(kTexts, static_cast<long long>(status)).value_or("");
}

std::string OperationHelp::returnReasonWithScoreType(long long type) {
  static const std::map<long long, const char*> kTexts = {{1, "游戏交易"}, {2, "充值交易"}, {3, "签到"}, {4, "抽奖"},
                                                          {5, "游戏币"},   {6, "装备"},     {7, "帐号"}};
  return lookUp(kTexts, type).value_or("");
}

// Gives 1 for paid, 2 for successful, 3 for status 2 and 0 for the rest. Status 4 is in both point
// card lists, so the order of the checks matters: a point card (BasicType 5) with status 4 and
// PayStatus 2 is 1, while other goods with the same values are 2. A paid code whose PayStatus is
// not 2 falls through to 0.
int OperationHelp::orderStateWithOrderDetailModel(const platform::KeyValueCoding& model) {
  const long long status = model.valueForKey("OrderStatusValue").intValue();
  const long long payStatus = model.valueForKey("PayStatus").intValue();
  const long long basicType = model.valueForKey("BasicType").intValue();
  if (status == 0 && payStatus == 0) return 0;
  const bool pointCard = basicType == 5;
  const bool paidCode = pointCard ? contains({0, 3, 1, 4}, status) : contains({0, 3, 1}, status);
  const bool successCode = pointCard ? contains({5, 6}, status) : contains({4, 5, 6}, status);
  if (paidCode && payStatus == 2) return 1;
  if (successCode) return 2;
  if (status == 2) return 3;
  return 0;
}

int OperationHelp::accountStatusOfPaidWithOrderFlowStatus(const platform::Value& orderFlowStatus) {
  // A missing status is settled before it is read as a number; a code in none of the lists below
  // gives the same -1.
  if (orderFlowStatus.isNilOrNull()) return -1;
  const long long code = orderFlowStatus.intValue();
  if (contains({102, 103, 114}, code)) return 0;
  if (contains({104, 105, 106, 107, 110, 113, 115, 116, 118, 139}, code)) return 1;
  if (code == 112) return 2;
  return -1;
}

std::string OperationHelp::getGameInfo(const std::string& game, const std::string& area, const std::string& server,
                                       const std::string& type, const std::string& sign) {
  std::string out = game;
  for (const std::string* part : {&area, &server, &type}) {
    if (part->empty()) continue;
    // The sign goes in only between parts that have text, so an empty one leaves no doubled or
    // leading sign: "", "A", "", "T" with "/" gives "A/T".
    if (!out.empty()) out += sign;
    out += *part;
  }
  return out;
}

// The inner call runs first and shortens the text, which is why the second position is 7 and not
// 8: "138 1234 5678" becomes "1381234 5678", then "13812345678". A position that holds no blank is
// left alone.
std::string OperationHelp::getMobleNumber(const std::string& text) { return removeBlankAt(removeBlankAt(text, 3), 7); }

// The second position counts the blank just added: "13812345678" becomes "138 12345678", then "138
// 1234 5678". A text too short for a position passes through that step unchanged.
std::string OperationHelp::addSpacePhoneNum(const std::string& text) { return insertBlankAt(insertBlankAt(text, 3), 8); }

void OperationHelp::showAttributedPriceView(ui::Label& label, const std::string& price) {
  const ui::Color orange = ui::Color::rgba(1.0, 0.4, 0.0);
  label.setText("");
  label.setTextAlignment(ui::TextAlignment::Center);
  ui::AttributedString text;
  text.append("售价:", ui::Font::systemFontOfSize(14), ui::Color::rgb255(106, 106, 106));
  text.append("￥", ui::Font::systemFontOfSize(14), orange);
  text.append(price, ui::Font::systemFontOfSize(24), orange);
  label.setAttributedText(text);
}

// Puts the game at the front of the stored list. With A, B, C stored, saving D gives D, A, B, and
// saving B gives B, A, C.
void OperationHelp::saveCategoryHistoryWithGameModel(const BaseDataModel& game) {
  nlohmann::json copy = game.exportJson();
  // The keys stay but their lists are emptied to null, which keeps the stored history small.
  for (const char* list : {"areaArray", "serverArray", "campArray"})
    if (copy.contains(list)) copy[list] = nullptr;
  const platform::Value gm(copy.contains("gm") ? copy["gm"] : nlohmann::json());

  const auto defaults = platform::UserDefaults::standard();
  nlohmann::json history = nlohmann::json::array();
  if (auto stored = defaults->stringForKey(kCategoryHistoryKey)) {
    // A stored text that is not a JSON array counts as no history and is replaced by the write at
    // the end.
    if (auto parsed = platform::parseJson(*stored); parsed && parsed->is_array()) history = std::move(*parsed);
  }
  if (!history.empty()) {
    if (!gm.isNilOrNull()) {
      const auto same = std::find_if(history.begin(), history.end(), [&](const nlohmann::json& entry) {
        const platform::Value entryGm = platform::Value(entry)["gm"];
        // Compared as text, so a gm stored as the number 5 matches "5". A game without a gm is
        // never matched and simply goes in as a new entry.
        return !entryGm.isNilOrNull() && entryGm.stringValue() == gm.stringValue();
      });
      if (same != history.end()) history.erase(same);
    }
    // A list longer than it should be (written elsewhere) is cut back too.
    while (history.size() >= kCategoryHistoryLimit) history.erase(history.end() - 1);
  }
  // Goes in after the trimming, which left at most two entries, so the list ends with three at
  // most.
  history.insert(history.begin(), std::move(copy));
  defaults->setString(platform::jsonText(history), kCategoryHistoryKey);
}

std::optional<std::string> OperationHelp::encryptionPaymentCode(const std::string& code, const std::string& timeStamp) {
  const std::string letters = platform::DeploySettings::shared()->string("paymentCodeKey");
  // The DES key is these four bytes and the last four of the time stamp, together the eight that
  // encryptionStr needs: a stamp ending in 0123 adds "0123". Decrypting therefore takes the same
  // time stamp.
  if (letters.size() != 4 || timeStamp.size() < 4) return std::nullopt;
  return HandleHelp::encryptionStr(code, letters + timeStamp.substr(timeStamp.size() - 4));
}

}  // namespace vorn

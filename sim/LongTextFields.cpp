// Which string fields of the seed (sim/data, one collection a file) are free texts that the rule
// of --long-texts lengthens, and why the others keep theirs; and the words the handlers write of
// their own. A new field of the seed joins the table (tests/sim/LongTextsTest.cpp fails until it
// does).
#include "sim/LongTexts.h"

namespace vorn::sim::longtexts {

namespace {

// Texts of this kind may stand in several collections, as a game's name does in games, offers and
// orders. The continuation is drawn from the text's own hash, so equal texts stay equal after
// lengthening as long as each field that carries them is kFree. Marking one of them otherwise
// would make the copies differ. The kind is no promise of change: a text with neither a letter nor
// a character beyond ASCII comes back as it is.
constexpr TextKind kFree = TextKind::Free;
// An identifier made of digits alone would pass the rule unchanged, but one with a letter would
// not: "u42" as free text would gain 49 bytes under Little (seven words of seven bytes). Fields
// that name the same thing need the same kind, as BuyerName in orders and UserName in users have
// here.
constexpr TextKind kId = TextKind::Id;
// Covers numbers held as JSON strings; a real JSON number is never visited and needs no entry.
// Digits and signs alone would survive the rule anyway, so the kind matters once a unit or a
// letter stands beside them.
constexpr TextKind kNumber = TextKind::Number;
// "2020-01-01 10:00" holds no letter and would stay even as free text, but the T in
// "2020-01-01T10:00" counts as one and would bring a continuation that no date parser expects.
constexpr TextKind kTime = TextKind::Time;
// An address without a space would be continued with words joined by dots, and so would point
// elsewhere.
constexpr TextKind kAddress = TextKind::Address;
// As free text "a.png" would turn into "a.png" followed by a dot and a word, seven times under
// Little, so the name would no longer end in its extension.
constexpr TextKind kPicture = TextKind::Picture;
// Even a unit of one Chinese character counts as a text with letters: as free text it would grow
// from 3 to 75 bytes under Little, two clauses of 36 bytes being added.
constexpr TextKind kVocabulary = TextKind::Vocabulary;
// An exact comparison fails as soon as anything is appended: 装备 is 6 bytes, and as free text would
// be 78 under Little. Before turning such a field into kFree, make sure that nothing compares it
// any more.
constexpr TextKind kMatched = TextKind::Matched;
// Any secret with a letter in it would change under the rule, and what a user types would no
// longer equal the seed.
constexpr TextKind kSecret = TextKind::Secret;
// Text that parses as a JSON object or array would stay valid under the rule, but the strings
// inside it would be lengthened, so the settings would still parse and yet hold other values.
constexpr TextKind kSettings = TextKind::Settings;

}  // namespace

const std::vector<SeedField>& seedFields() {
  static const std::vector<SeedField> fields = {
      {"appversion", "Info", kFree},  // the release notes, lines parted by the two characters "\n"
      {"appversion", "UpdateUrl", kAddress},

      {"broadcasts", "*/Title", kFree},
      {"broadcasts", "*/Content", kFree},
      {"broadcasts", "*/Id", kId},
      {"broadcasts", "*/Parmeters/pushid", kId},

      {"chat", "history/*/bodies/*/text", kFree},
      {"chat", "history/*/bodies/*/type", kVocabulary},
      {"chat", "history/*/bodies/*/image", kPicture},
      {"chat", "history/*/ext/userType", kVocabulary},
      {"chat", "history/*/id", kId},
      {"chat", "history/*/from", kId},
      {"chat", "history/*/to", kId},
      {"chat", "agents/*", kId},
      {"chat", "defaultAgent", kId},

      {"games", "*/GameName", kFree},
      {"games", "*/Areas/*/Name", kFree},
      {"games", "*/Areas/*/Servers/*/Name", kFree},
      {"games", "*/Camps/*/Name", kFree},
      {"games", "*/Areas/*/Id", kId},
      {"games", "*/Areas/*/Servers/*/Id", kId},
      {"games", "*/Camps/*/Id", kId},
      {"games", "*/Spelling", kId},  // the game list is ordered and indexed by it
      {"games", "*/Categories/*/Name", kMatched},  // the goods list's filter picks 装备 and 游戏币 by name
      {"games", "*/Categories/*/SubCategories/*/Name", kFree},  // each game names its own; picked by id
      {"games", "*/MoneyUnit", kVocabulary},
      {"games", "*/basicType", kVocabulary},

      {"homelayout", "BizResult/*/Element/*/GameName", kFree},
      {"homelayout", "BizResult/*/Element/*/PicUrl", kPicture},
      {"homelayout", "BizResult/*/Element/*/LinkUrl", kAddress},
      {"homelayout", "BizResult/*/Element/*/CommodityId", kId},
      {"homelayout", "BizResult/*/Element/*/GameId", kId},
      {"homelayout", "BizResult/*/Element/*/ServiceType", kNumber},
      {"homelayout", "BizResult/*/BackColor", kVocabulary},
      {"homelayout", "BackColour", kVocabulary},
      {"homelayout", "ModifiedTime", kTime},

      {"increments", "*/Services/*/BuyerExplain", kFree},
      {"increments", "*/Services/*/PageHint", kFree},
      {"increments", "*/Services/*/NeedInfo/*/Key", kFree},
      {"increments", "*/Services/*/Name", kMatched},  // the form lays out 角色分离 and 修改战网 by name
      {"increments", "*/Services/*/Id", kId},
      {"increments", "*/Services/*/Price", kNumber},
      {"increments", "*/OfferNo", kId},

      {"messages", "*/Title", kFree},
      {"messages", "*/Content", kFree},
      {"messages", "*/Parmeters/gameName", kFree},
      {"messages", "*/Parmeters/unlockWafeModeContent", kFree},
      {"messages", "*/Parmeters/bizOfferTypeName", kVocabulary},
      {"messages", "*/Parmeters/gameAccount", kId},
      {"messages", "*/Parmeters/orderId", kId},
      {"messages", "*/Parmeters/phoneNumber", kNumber},
      {"messages", "*/Parmeters/operatorNumber", kNumber},
      {"messages", "*/Id", kId},
      {"messages", "*/UserId", kId},

      // Phone credit, data and QQ: operators, provinces, sizes, ranges and faces are fixed words,
      // and the operator of a number is matched between the lookup's and the order's replies.
      {"mobilerecharge", "Operators/*/Code", kVocabulary},
      {"mobilerecharge", "Operators/*/Prefixes/*", kNumber},
      {"mobilerecharge", "Provinces/*/Province", kVocabulary},
      {"mobilerecharge", "Provinces/*/City", kVocabulary},
      {"mobilerecharge", "PhoneOffers/*/Operator", kMatched},
      {"mobilerecharge", "PhoneOffers/*/BizofferId", kId},
      {"mobilerecharge", "PhoneOffers/*/Face", kNumber},
      {"mobilerecharge", "PhoneOffers/*/Price", kNumber},
      {"mobilerecharge", "FlowOffers/*/Operator", kMatched},
      {"mobilerecharge", "FlowOffers/*/BizOfferID", kId},
      {"mobilerecharge", "FlowOffers/*/id", kId},
      {"mobilerecharge", "FlowOffers/*/number", kVocabulary},
      {"mobilerecharge", "FlowOffers/*/Price", kNumber},
      {"mobilerecharge", "FlowRanges/*/Area", kVocabulary},
      {"mobilerecharge", "FlowRanges/*/id", kId},
      {"mobilerecharge", "FlowValid", kVocabulary},
      {"mobilerecharge", "QQServices/*/GameName", kVocabulary},
      {"mobilerecharge", "QQFaces/*/*/CateName", kVocabulary},
      {"mobilerecharge", "QQFaces/*/*/Price", kNumber},
      {"mobilerecharge", "QQOffers/*/BizofferId", kId},
      {"mobilerecharge", "QQOffers/*/Price", kNumber},
      {"mobilerecharge", "PhoneHistory/*/UserID", kId},
      {"mobilerecharge", "PhoneHistory/*/Numbers/*", kNumber},
      {"mobilerecharge", "QQHistory/*/UserID", kId},

      {"news", "channel/*/name", kVocabulary},
      {"news", "channel/*/url", kAddress},

      {"newspushes", "*/list/*/title", kFree},
      {"newspushes", "*/list/*/direction", kFree},
      {"newspushes", "*/list/*/picurl", kPicture},
      {"newspushes", "*/list/*/linkurl", kAddress},
      {"newspushes", "*/pushid", kId},

      {"offerdetails", "*/Content", kFree},
      {"offerdetails", "*/Signs/*/Value", kFree},
      {"offerdetails", "*/ScreenshotGroups/*/TypeName", kFree},
      {"offerdetails", "*/Property/*/Name", kFree},
      {"offerdetails", "*/Signs/*/Id", kVocabulary},  // a sign's name picks its picture
      {"offerdetails", "*/Property/*/UnitName", kVocabulary},
      {"offerdetails", "*/Pictures/*", kPicture},
      {"offerdetails", "*/ScreenshotGroups/*/Pictures/*", kPicture},
      {"offerdetails", "*/SaleNum", kNumber},
      {"offerdetails", "*/OfferNo", kId},

      {"offers", "*/Title", kFree},
      {"offers", "*/GameName", kFree},
      {"offers", "*/GameAreaName", kFree},
      {"offers", "*/GameServerName", kFree},
      {"offers", "*/GameRaceName", kFree},
      {"offers", "*/SellerName", kFree},
      {"offers", "*/CateName", kVocabulary},
      {"offers", "*/SubCateName", kFree},
      {"offers", "*/UnitName", kVocabulary},
      {"offers", "*/SellerCreditGrade", kVocabulary},
      {"offers", "*/Flag", kVocabulary},
      {"offers", "*/DelayTime", kTime},
      {"offers", "*/PublishTime", kTime},
      {"offers", "*/OfferNo", kId},
      {"offers", "*/SellerId", kId},
      {"offers", "*/GameAreaRealId", kId},
      {"offers", "*/GameServerRealId", kId},
      {"offers", "*/GameTypeRealId", kId},
      {"offers", "*/GameSubTypeRealId", kId},
      {"offers", "*/GameRaceRealId", kId},

      {"orders", "*/Name", kFree},
      {"orders", "*/GameName", kFree},
      {"orders", "*/AreaName", kFree},
      {"orders", "*/ServerName", kFree},
      {"orders", "*/OrderFlowStatus", kFree},
      {"orders", "*/SellerName", kFree},
      {"orders", "*/KefuName", kFree},
      {"orders", "*/BuyerGameRole", kFree},  // a role's name (a card order's phone number stays: no letters)
      {"orders", "*/RoleName", kFree},
      {"orders", "*/DeliverPlaceName", kFree},
      {"orders", "*/Private/RegInfoRows/*/Key", kFree},
      {"orders", "*/Private/RegInfoRows/*/Value", kFree},
      {"orders", "*/Private/SellerName", kFree},
      {"orders", "*/Private/OrderImages/*/Name", kFree},
      {"orders", "*/Private/OrderImages/*/TypeName", kFree},
      {"orders", "*/BuyerName", kId},  // the buyer's user name
      {"orders", "*/OrderId", kId},
      {"orders", "*/BuyerId", kId},
      {"orders", "*/SellerId", kId},
      {"orders", "*/GameId", kId},
      {"orders", "*/GameAreaId", kId},
      {"orders", "*/GameServerId", kId},
      {"orders", "*/CardMemberList/*/OrderId", kId},
      {"orders", "*/CardMemberList/*/BizOfferId", kId},
      {"orders", "*/CardMemberList/*/CardNumber/$number", kNumber},
      {"orders", "*/CardMemberList/*/CardPwd", kSecret},
      {"orders", "*/CardMemberList/*/ExpireTime", kTime},
      {"orders", "*/Private/SellerIdCardNo", kId},
      {"orders", "*/Private/ChatConfig/HuanXinKefuId", kId},
      {"orders", "*/Private/SellerQQ", kNumber},
      {"orders", "*/Private/SellerMobile", kNumber},
      {"orders", "*/Private/SellerTel", kNumber},
      {"orders", "*/TotalPrice", kNumber},
      {"orders", "*/CreatedDate", kTime},
      {"orders", "*/PayDate", kTime},
      {"orders", "*/DeliverPlaceImageUrl", kPicture},
      {"orders", "*/Private/GamePasspodImageUrl", kPicture},
      {"orders", "*/Private/SellerIdCardImageUrl", kPicture},
      {"orders", "*/Private/OrderImages/*/OriginalUrl", kPicture},
      {"orders", "*/Private/OrderImages/*/ThumbnailUrl", kPicture},
      {"orders", "*/Private/OrderImages/*/ThumbnailsUrl", kPicture},

      {"paycodes", "*/OrderId", kId},
      {"paycodes", "*/Text", kAddress},

      {"payment", "EncrKey", kSecret},
      {"payment", "accounts/*/UserID", kId},
      {"payment", "accounts/*/PayPassword", kSecret},
      {"payment", "Channels/*/Key", kVocabulary},
      {"payment", "Channels/*/Value", kSettings},
      {"payment", "CardSecrets/*/Secret", kSecret},

      {"pointcards", "Games/*/Name", kFree},
      {"pointcards", "Offers/*/Name", kFree},
      {"pointcards", "Offers/*/GameName", kFree},
      {"pointcards", "Offers/*/Items/*/ItemTitle", kFree},
      {"pointcards", "Offers/*/Items/*[ItemName=BizOfferName]/ItemValue", kFree},  // the goods name
      // The icon, price and limit, and the charge and user types that the order names back.
      {"pointcards", "Offers/*/Items/*/ItemValue", kMatched},
      {"pointcards", "Offers/*/Items/*/ItemName", kVocabulary},
      {"pointcards", "Offers/*/FaceName", kVocabulary},
      {"pointcards", "Offers/*/Type", kVocabulary},
      {"pointcards", "Offers/*/BizOfferId", kId},
      {"pointcards", "Offers/*/Price", kNumber},
      {"pointcards", "Faces/*/*/Name", kVocabulary},

      {"questionnaires", "*/Name", kFree},
      {"questionnaires", "*/InvestigationItemInfos/*/Instruction", kFree},
      {"questionnaires", "*/Instruction", kVocabulary},  // the kind of question
      {"questionnaires", "*/Createtime", kTime},

      {"receiverinfos", "*/ReceivingRole", kFree},
      {"receiverinfos", "*/Id", kId},
      {"receiverinfos", "*/UserId", kId},
      {"receiverinfos", "*/GameId", kId},
      {"receiverinfos", "*/AreaId", kId},
      {"receiverinfos", "*/ServiceId", kId},
      {"receiverinfos", "*/BuyerTel", kNumber},
      {"receiverinfos", "*/BuyerQQ", kNumber},
      {"receiverinfos", "*/RoleGrade", kNumber},

      {"registration", "OccupiedMobiles/*", kNumber},
      {"registration", "BlockedMobiles/*", kNumber},
      {"registration", "NewAccountPartners/*/Category", kVocabulary},
      {"registration", "NewAccountPartners/*/OpenId", kId},

      {"roleforms", "*/OfferNo", kId},
      {"roleforms", "*/RoleFields/*", kVocabulary},

      {"scores", "*/UserID", kId},

      // A suggestion is searched for as it is written.
      {"searchwords", "*/dictname", kMatched},
      {"searchwords", "*/Spell", kMatched},
      {"searchwords", "*/Initials", kMatched},

      {"startupads", "*/PicUrl", kPicture},
      {"startupads", "*/LinkUrl", kAddress},

      {"tradePasswords", "*/UserID", kId},
      {"tradePasswords", "*/Password", kSecret},

      {"users", "*/UserID", kId},
      {"users", "*/UserName", kId},
      {"users", "*/Password", kSecret},
      {"users", "*/PayPassword", kSecret},
      {"users", "*/SecurityAnswer", kSecret},
      {"users", "*/SecurityQuestion", kMatched},  // one of the questions the app lists
      {"users", "*/Phone", kNumber},
      {"users", "*/Partners/*/Category", kVocabulary},
      {"users", "*/Partners/*/OpenId", kId},

      {"webpages", "*/Title", kFree},
      {"webpages", "*/Code", kVocabulary},
      {"webpages", "*/Address", kAddress},
      {"webpages", "*/Redirect", kAddress},
  };
  // seedFieldOf hands out pointers to these entries. They stay valid because the vector is built
  // once, on the first call, and is const from then on.
  return fields;
}

const std::vector<const char*>& replyWords() {
  // Order does not matter here, since whichever pattern fits leads to the same lengthening. Keys
  // are matched letter for letter, so each spelling a reply uses needs its own entry, as
  // FeedBackResult and feedbackResult have. Some patterns also fit fields that are kFree in the
  // seed, such as OrderFlowStatus; a text already lengthened there by the same size is recognised
  // by its ending and is not lengthened twice.
  static const std::vector<const char*> words = {
      "message",           "ErrorMessage",     "ErrMessage",      "FeedBackResult",  "feedbackResult",
      "ResultDescription", "ResultDescption",  "GameRestoreInfo", "OrderFlowStatus", "Signs/*/Value",
      "Items/*/ItemTitle",  // the labels of the gold order form
  };
  return words;
}

}  // namespace vorn::sim::longtexts

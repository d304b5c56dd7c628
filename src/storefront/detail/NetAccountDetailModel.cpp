/*
 * Asks for one account offer and turns the flat reply into the offer record that the detail screen
 * shows. The property table at the end ties reply keys to the raw fields, which the base class
 * fills when a reply comes in. downFinishConfigDataWith then looks at IsSucceed: 1 builds the
 * record from those fields, anything else leaves a reason in ErrorMessage. The mapping reads only
 * the fields, so it has to run after they are filled.
 */
#include "storefront/detail/NetAccountDetailModel.h"

#include "foundation/TwoDecimals.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"

namespace vorn {

namespace {

using platform::Value;

// Absent and null both become an unset optional rather than 0, so the record can tell "not sent"
// from a real zero.
std::optional<long long> numberOf(const Value& value) {
  if (value.isNilOrNull()) return std::nullopt;
  return value.intValue();
}

// Also used for ids and amounts such as GameId and SaleNum, which the record keeps as text; absent
// or null stays unset instead of becoming an empty string.
std::optional<std::string> textOf(const Value& value) {
  if (value.isNilOrNull()) return std::nullopt;
  return value.stringValue();
}

// "Value" of a grade object; 0 when the object or its value is absent or null.
double gradeValue(const Value& object) {
  const Value value = object["Value"];
  return value.isNilOrNull() ? 0 : value.doubleValue();
}

}  // namespace

void NetAccountDetailModel::configMutablePamas() {
  method = "zamet.trade.id.gooddetail.get";
  vers = "1.0";
}

// A nil offer id leaves the key out altogether. The test is isNil, not isNilOrNull, so an explicit
// null is still written into the parameters.
Value NetAccountDetailModel::getAccountDeatilWithBizId(const Value& bizOfferId) const {
  platform::Json params = platform::Json::object();
  if (!bizOfferId.isNil()) params["BizOfferId"] = bizOfferId.json();
  return params;
}

// The base call must stay first: IsSucceed and ErrorMessage are read from the fields right after
// it, and before it they do not yet hold this reply.
void NetAccountDetailModel::downFinishConfigDataWith(const Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // A missing or null IsSucceed counts as a failure, as does any number but 1.
  if (!IsSucceed.isNilOrNull() && IsSucceed.intValue() == 1) {
    commodityModel = analysisAccountCommodityData();
    return;
  }
  // The reason is picked in three steps: the reply's own ErrorMessage, then FeedBackResult from
  // the top level of the reply, then a fixed text. After a failure ErrorMessage is therefore not
  // empty.
  if (ErrorMessage.stringValue().empty()) {
    const Value feedBack = reply["FeedBackResult"];
    ErrorMessage = feedBack.stringValue().empty() ? Value("商品详情获取失败") : feedBack;
  }
}

// Builds a fresh record at each call and leaves the raw fields unchanged. Some names change on the
// way: GameAreaId becomes AreaId, BizOfferName becomes Title and SaleNum becomes TransQty.
std::shared_ptr<DataCommodityDetailModel> NetAccountDetailModel::analysisAccountCommodityData() const {
  auto model = std::make_shared<DataCommodityDetailModel>();
  model->BasicType = numberOf(BasicType);
  model->GameId = textOf(GameId);
  model->AreaId = textOf(GameAreaId);
  model->ServerId = textOf(GameServerId);
  model->GameRaceId = textOf(GameRaceId);
  // The grade arrives as a fraction-capable number and is cut to a whole one within range. Without
  // a SellerGrade the result is 0, not unset, unlike the optional fields around it.
  model->CreditValue = platform::clampedWholeNumber(gradeValue(SellerGrade));
  model->QualifyType = gradeValue(QualifyType);
  model->NotBuyStatus = numberOf(NotBuyStatus);
  model->Signs = getSignsArray();
  model->TCImagePaths = getTCScreenshot();
  model->Propertys = getAccountPropertys();
  // The text the offer shows everywhere: its goods-list row prints the same two decimals.
  model->Price = twoDecimals(Price);
  model->Title = textOf(BizOfferName);
  model->GameName = textOf(GameName);
  model->AreaName = textOf(GameAreaName);
  model->ServerName = textOf(GameServerName);
  model->GameRaceName = textOf(GameRaceName);
  model->TransQty = textOf(SaleNum);
  model->PostUserId = textOf(PostUserId);
  model->GameRestoreInfo = textOf(GameRestoreInfo);
  model->TradeCount = numberOf(TradeCount);
  model->Content = textOf(Content);
  return model;
}

// Anything but an array gives an empty list, so callers can loop over the result without a check.
DataSignsModel::List NetAccountDetailModel::getSignsArray() const {
  DataSignsModel::List signs;
  if (!Signs.isArray()) return signs;
  for (std::size_t i = 0; i < Signs.count(); ++i) {
    const Value element = Signs[i];
    auto sign = std::make_shared<DataSignsModel>();
    // Key takes the server's Id as text here, whereas the guarantee and consignment reader sets
    // Key from the app's own names.
    sign->Key = textOf(element["Id"]);
    sign->Value = textOf(element["Value"]);
    signs.push_back(std::move(sign));
  }
  return signs;
}

DataTCImagePathModel::List NetAccountDetailModel::getTCScreenshot() const {
  // One group is enough to choose this branch, and TCImagePaths is then not read. Groups of 2 and
  // 3 pictures give 5 in reply order, the first 2 carrying the first group's name and the other 3
  // the second's.
  if (TCScreenshotShowInfos.isArray() && TCScreenshotShowInfos.count() > 0) {
    DataTCImagePathModel::List images;
    for (std::size_t g = 0; g < TCScreenshotShowInfos.count(); ++g) {
      const Value group = TCScreenshotShowInfos[g];
      const auto typeName = group["TypeName"].string();
      for (auto& image : DataTCImagePathModel::modelsWithArray(group["ImagePaths"])) {
        // The name is set before the move, because the moved-from pointer no longer refers to the
        // picture.
        image->TypeName = typeName;
        images.push_back(std::move(image));
      }
    }
    return images;
  }
  return DataTCImagePathModel::modelsWithArray(TCImagePaths);
}

DataAccountPropertyModel::List NetAccountDetailModel::getAccountPropertys() const {
  return DataAccountPropertyModel::modelsWithArray(Property);
}

const platform::PropertyTable& NetAccountDetailModel::propertyTable() const {
  using M = NetAccountDetailModel;
  // Built once and shared by all instances, which works because the rows hold member pointers and
  // not addresses inside one object. A further reply key needs both a field in the class and a row
  // here.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("BasicType", &M::BasicType)
                                                   .add("CancelNumBySeller", &M::CancelNumBySeller)
                                                   .add("GameAreaId", &M::GameAreaId)
                                                   .add("GameId", &M::GameId)
                                                   .add("GameRaceId", &M::GameRaceId)
                                                   .add("GameServerId", &M::GameServerId)
                                                   .add("IsScreenShotBizoffer", &M::IsScreenShotBizoffer)
                                                   .add("IsSucceed", &M::IsSucceed)
                                                   .add("NotBuyStatus", &M::NotBuyStatus)
                                                   .add("PostUserId", &M::PostUserId)
                                                   .add("Price", &M::Price)
                                                   .add("SaleNum", &M::SaleNum)
                                                   .add("TradeCount", &M::TradeCount)
                                                   .add("BizOfferName", &M::BizOfferName)
                                                   .add("ErrorMessage", &M::ErrorMessage)
                                                   .add("GameAreaName", &M::GameAreaName)
                                                   .add("GameName", &M::GameName)
                                                   .add("GameOperatorName", &M::GameOperatorName)
                                                   .add("GameRaceName", &M::GameRaceName)
                                                   .add("GameRestoreInfo", &M::GameRestoreInfo)
                                                   .add("GameServerName", &M::GameServerName)
                                                   .add("MobileIconUrl", &M::MobileIconUrl)
                                                   .add("PostUserName", &M::PostUserName)
                                                   .add("ScreenShotDateTime", &M::ScreenShotDateTime)
                                                   .add("Content", &M::Content)
                                                   .add("IncrementItems", &M::IncrementItems)
                                                   .add("Property", &M::Property)
                                                   .add("Signs", &M::Signs)
                                                   .add("TCImagePaths", &M::TCImagePaths)
                                                   .add("TCScreenshotShowInfos", &M::TCScreenshotShowInfos)
                                                   .add("QualifyType", &M::QualifyType)
                                                   .add("SellerGrade", &M::SellerGrade);
  return table;
}

}  // namespace vorn

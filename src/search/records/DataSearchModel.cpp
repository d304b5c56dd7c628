#include "search/records/DataSearchModel.h"

namespace vorn {

const platform::PropertyTable& DataSearchModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<DataSearchModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Id", &DataSearchModel::Id)
                                                   .add("Name", &DataSearchModel::Name)
                                                   .add("ServiceType", &DataSearchModel::ServiceType)
                                                   .add("BizofferBasicType", &DataSearchModel::BizofferBasicType)
                                                   .add("GameId", &DataSearchModel::GameId)
                                                   .add("AreaId", &DataSearchModel::AreaId)
                                                   .add("ServerId", &DataSearchModel::ServerId)
                                                   .add("RaceId", &DataSearchModel::RaceId)
                                                   .add("GameName", &DataSearchModel::GameName)
                                                   .add("AreaName", &DataSearchModel::AreaName)
                                                   .add("ServerName", &DataSearchModel::ServerName)
                                                   .add("RaceName", &DataSearchModel::RaceName)
                                                   .add("Price", &DataSearchModel::Price)
                                                   .add("PriceDescribe", &DataSearchModel::PriceDescribe)
                                                   .add("UnitName", &DataSearchModel::UnitName)
                                                   .add("Quantity", &DataSearchModel::Quantity)
                                                   .add("ImgIco", &DataSearchModel::ImgIco)
                                                   .add("RetrieveIco", &DataSearchModel::RetrieveIco)
                                                   .add("ChangeIco", &DataSearchModel::ChangeIco)
                                                   .add("IdCardIco", &DataSearchModel::IdCardIco)
                                                   .add("DescribeIcon", &DataSearchModel::DescribeIcon)
                                                   .add("IsUserOnline", &DataSearchModel::IsUserOnline)
                                                   .add("LightGoods", &DataSearchModel::LightGoods)
                                                   .add("LoveIcon", &DataSearchModel::LoveIcon)
                                                   .add("hotIcon", &DataSearchModel::hotIcon)
                                                   .add("Sign", &DataSearchModel::Sign)
                                                   .add("SubCateName", &DataSearchModel::SubCateName)
                                                   .add("CateName", &DataSearchModel::CateName)
                                                   .add("RealItemPrice", &DataSearchModel::RealItemPrice)
                                                   .add("OfferUrl", &DataSearchModel::OfferUrl)
                                                   .add("Flag", &DataSearchModel::Flag)
                                                   .add("NakedIco", &DataSearchModel::NakedIco)
                                                   .add("OverTime", &DataSearchModel::OverTime)
                                                   .add("SellerCreditGrade", &DataSearchModel::SellerCreditGrade)
                                                   .add("equipmentTitleH", &DataSearchModel::equipmentTitleH);
  return table;
}

}  // namespace vorn

#pragma once

namespace vorn::sim {

class Marketplace;

// The goods list of one game (zamet.trade.bizoffer.get 3.2): one page of the seeded offers
// that match a browse selection, in the shape the goods list reads ("OfferList" of offers with
// Id, Name, Price, PriceDescribe, names, ids, ImgIco, RetrieveIco, BizofferBasicType,
// ServiceType).
void registerGoodsMethods(Marketplace& marketplace);

}  // namespace vorn::sim

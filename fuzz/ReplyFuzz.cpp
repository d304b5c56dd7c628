// A reply's body: the JSON reader, the envelope's Status, and the records that replies fill.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "catalogue/records/DataGameAreaModel.h"
#include "foundation/Money.h"
#include "foundation/records/RecordLists.h"
#include "order/follow/records/OrderDetailModel.h"
#include "payment/records/CardSecretModel.h"
#include "payment/records/PaymentInfoModel.h"
#include "platform/core/Json.h"
#include "platform/http/JsonReply.h"
#include "search/records/DataSearchModel.h"
#include "storefront/records/IndexElementDataModel.h"
#include "support/LibraryJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Our readers are held to the JSON library's parser: the same texts accepted and refused, the
  // same values built, and the same readings of every value of a reply's document.
  if (auto difference = vorn::test::differenceFromLibrary(text)) {
    std::fprintf(stderr, "JSON read otherwise than the library: %s\n", difference->c_str());
    std::abort();
  }
  auto reply = platform::http::parseJson(text);
  if (!reply) return 0;
  nlohmann::json tree;
  if (!vorn::test::LibraryJsonReader::read(text, tree, true) ||
      reply->description() != platform::Value(tree).description())
    std::abort();
  (void)reply->json().dump();
  const platform::Value status = (*reply)["Status"];
  (void)status.intValue();
  (void)status.doubleValue();
  (void)status.boolValue();
  const platform::Value biz = (*reply)["BizResult"];

  vorn::OrderDetailModel order;
  order.setValuesForKeysWithDictionary(biz);
  (void)order.getServerFeeList();
  (void)order.toDictionary();
  vorn::PaymentInfoModel payment;
  payment.setValuesForKeysWithDictionary(biz);
  (void)payment.amountDue();
  (void)payment.balance();
  vorn::CardSecretModel card;
  card.setValuesForKeysWithDictionary(biz);
  vorn::IndexElementDataModel element;
  element.setValuesForKeysWithDictionary(biz);
  for (const auto& offer : vorn::recordsFromArray<vorn::DataSearchModel>(biz)) {
    (void)offer->PriceWithDict(biz);
    (void)offer->PriceDescribeWithDict(biz);
  }
  (void)vorn::recordsFromArray<vorn::DataGameAreaModel>(biz, vorn::NonDictionary::Skip);
  (void)vorn::Money::fromValue(biz);
  return 0;
}

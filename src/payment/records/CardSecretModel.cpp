/*
 * Maps reply keys and list-display keys to the fields of a delivered card, on top of the entries
 * inherited from BaseDataModel. The fetch flags secretFetching and secretFailed have no entry, so
 * this table does not expose them and they are set directly on the record.
 */
#include "payment/records/CardSecretModel.h"

namespace vorn {

const platform::PropertyTable& CardSecretModel::staticPropertyTable() {
  using M = CardSecretModel;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const platform::PropertyTable table = RecordProperties<M>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("CardId", &M::CardId)
                                                   .add("CardNumber", &M::CardNumber)
                                                   .add("CardPwd", &M::CardPwd)
                                                   .add("ExpireTime", &M::ExpireTime)
                                                   .add("IsUsed", &M::IsUsed)
                                                   .add("UsedTime", &M::UsedTime)
                                                   .add("OrderId", &M::OrderId)
                                                   .add("BizOfferId", &M::BizOfferId)
                                                   .add("titleName", &M::titleName)
                                                   .add("isShowButton", &M::isShowButton)
                                                   .add("index", &M::index)
                                                   .add("cardSecret", &M::cardSecret);
  return table;
}

}  // namespace vorn

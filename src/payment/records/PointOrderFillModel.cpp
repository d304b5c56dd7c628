/*
 * Ties the game and offer identifiers of a quick-charge form to their key names, on top of the
 * base record's entries.
 */
#include "payment/records/PointOrderFillModel.h"

namespace vorn {

const platform::PropertyTable& PointOrderFillModel::staticPropertyTable() {
  // Created once, on first use, and shared by all forms.
  static const platform::PropertyTable table = RecordProperties<PointOrderFillModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("GameId", &PointOrderFillModel::GameId)
                                                   .add("BizOfferId", &PointOrderFillModel::BizOfferId);
  return table;
}

}  // namespace vorn

/*
 * Binds the property list's keys to the fields of a help question, on top of those of the base
 * record.
 */
#include "me/help/HelpCenterModel.h"

#include "foundation/records/JsonRecord.h"

namespace vorn {

const platform::PropertyTable& HelpCenterModel::staticPropertyTable() {
  // Built once, on the first call. isShowDetail is left out on purpose of display state: the data
  // cannot set it, so questions start closed.
  static const platform::PropertyTable table = RecordProperties<HelpCenterModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("title", &HelpCenterModel::title)
                                                   .add("content", &HelpCenterModel::content)
                                                   .add("image", &HelpCenterModel::image)
                                                   .add("descriptionInfo", &HelpCenterModel::descriptionInfo);
  return table;
}

}  // namespace vorn

/*
 * Turns a reply's array of pictures into records, matching addresses and names to fields through
 * one shared property table.
 */
#include "storefront/records/DataTCImagePathModel.h"

#include "foundation/records/RecordLists.h"

namespace vorn {

DataTCImagePathModel::List DataTCImagePathModel::modelsWithArray(const platform::Value& array) {
  return recordsFromArray<DataTCImagePathModel>(array);
}

const platform::PropertyTable& DataTCImagePathModel::staticPropertyTable() {
  // "ThumbnailUrl" and "ThumbnailsUrl" differ by one letter but are separate keys with separate
  // fields; neither fills in for the other. A key has to match the reply's spelling exactly, since
  // these strings are what ties a field to its data.
  static const platform::PropertyTable table = RecordProperties<DataTCImagePathModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("OriginalUrl", &DataTCImagePathModel::OriginalUrl)
                                                   .add("ThumbnailUrl", &DataTCImagePathModel::ThumbnailUrl)
                                                   .add("ThumbnailsUrl", &DataTCImagePathModel::ThumbnailsUrl)
                                                   .add("Name", &DataTCImagePathModel::Name)
                                                   .add("TypeName", &DataTCImagePathModel::TypeName);
  return table;
}

}  // namespace vorn

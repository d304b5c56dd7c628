#include "storefront/records/DataTCImagePathModel.h"

namespace vorn {

const platform::PropertyTable& DataTCImagePathModel::staticPropertyTable() {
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

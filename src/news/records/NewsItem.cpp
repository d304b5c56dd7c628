/*
 * Lists the keys under which a news channel is filled and written back, on top of those of the
 * base record.
 */
#include "news/records/NewsItem.h"

namespace vorn {

const platform::PropertyTable& NewsItem::staticPropertyTable() {
  // Built once and shared by every record; a new field takes part only when it is added here.
  static const platform::PropertyTable table = RecordProperties<NewsItem>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("id", &NewsItem::id)
                                                   .add("name", &NewsItem::name)
                                                   .add("url", &NewsItem::url)
                                                   .add("isSelected", &NewsItem::isSelected)
                                                   .add("isNewItem", &NewsItem::isNewItem);
  return table;
}

}  // namespace vorn

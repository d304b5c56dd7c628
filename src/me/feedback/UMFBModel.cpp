/*
 * Turns one feedback entry into the text and the height its row needs, and binds the service's
 * keys to the fields. The height is measured on the same text that the row shows.
 */
#include "me/feedback/UMFBModel.h"

#include "foundation/HandleHelp.h"
#include "platform/ui/Screen.h"

namespace vorn {

std::string UMFBModel::contentText() const {
  // "%@" of whatever the service sent: a text as it is, anything else as its description.
  if (content.isString()) return content.stringValue();
  if (content.isNil()) return "(null)";
  return content.jsonText();
}

double UMFBModel::cellHeight() const {
  // The width and the font size must match the message label in UMFeedBackCell. The 60 is the 36
  // points above that label and 24 below it: a text 34 high gives a row of 94.
  return HandleHelp::textHeightFromString(contentText(), ui::screenWidth() - 16, 14) + 60;
}

const platform::PropertyTable& UMFBModel::staticPropertyTable() {
  static const platform::PropertyTable table = platform::PropertyTable::of<UMFBModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("reply_id", &UMFBModel::reply_id)
                                                   .add("type", &UMFBModel::type)
                                                   .add("created_at", &UMFBModel::created_at)
                                                   .add("is_failed", &UMFBModel::is_failed)
                                                   .add("content", &UMFBModel::content);
  return table;
}

}  // namespace vorn

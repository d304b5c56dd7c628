/*
 * Gives the questionnaire records their property tables, which tie JSON key names to fields. The
 * keys are spelled as the server sends them, including the lower-case "id" in "Categoryid", so a
 * field can be renamed freely but its key string can't.
 */
#include "me/requests/danxuanModel.h"

namespace vorn {

// Built once, on the first call, and returned by reference from then on. It starts from the base
// record's entries and adds the question's own; a new field stays unknown to the table until it is
// added here.
const platform::PropertyTable& danxuanModel::staticPropertyTable() {
  static const platform::PropertyTable table = platform::PropertyTable::of<danxuanModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Id", &danxuanModel::Id)
                                                   .add("Name", &danxuanModel::Name)
                                                   .add("Instruction", &danxuanModel::Instruction)
                                                   .add("Categoryid", &danxuanModel::Categoryid)
                                                   .add("Createtime", &danxuanModel::Createtime)
                                                   .add("InvestigationItemInfos", &danxuanModel::InvestigationItemInfos);
  return table;
}

const platform::PropertyTable& QuestionCountModel::staticPropertyTable() {
  static const platform::PropertyTable table = platform::PropertyTable::of<QuestionCountModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("maxid", &QuestionCountModel::maxid)
                                                   .add("count", &QuestionCountModel::count);
  return table;
}

}  // namespace vorn

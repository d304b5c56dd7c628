/*
 * Maps one module dictionary onto typed fields through a property table and works out the row
 * height from the design size. The table adds the module's keys to those of BaseDataModel.
 */
#include "storefront/home/IndexModuleDataModel.h"

#include <nlohmann/json.hpp>

#include "foundation/records/RecordLists.h"

namespace vorn {

double IndexModuleDataModel::heightForWidth(double width) const {
  const double weight = ElementWeight.doubleValue();
  // Written as a negated test so that a weight that is not a number also gives 0. With a design of
  // 640 by 200, a width of 320 gives 320 / 640 * 200 = 100.
  if (!(weight > 0)) return 0;
  return width / weight * ElementHeight.doubleValue();
}

const platform::PropertyTable& IndexModuleDataModel::staticPropertyTable() {
  static const platform::PropertyTable table =
      RecordProperties<IndexModuleDataModel>()
          .inherit(BaseDataModel::staticPropertyTable())
          .add("ElementHeight", &IndexModuleDataModel::ElementHeight)
          .add("ElementWeight", &IndexModuleDataModel::ElementWeight)
          .add("VerticalGap", &IndexModuleDataModel::VerticalGap)
          .add("HorizontalGap", &IndexModuleDataModel::HorizontalGap)
          .add("ModuleType", &IndexModuleDataModel::ModuleType)
          .add(
              "Element",
              [](IndexModuleDataModel& module, const platform::Value& value) {
                module.Element = recordsFromArray<IndexElementDataModel>(value, NonDictionary::Skip);
              },
              [](const IndexModuleDataModel& module, nlohmann::json& out) {
                // Starts as an array so that a module without elements writes [] and not null.
                out = nlohmann::json::array();
                for (const auto& element : module.Element) out.push_back(element->toDictionary());
                return true;
              })
          .add("BackColor", &IndexModuleDataModel::BackColor);
  return table;
}

}  // namespace vorn

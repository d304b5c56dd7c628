/*
 * Turns a layout into cellArr, the sections of rows that the home table shows. The layout comes
 * from a server reply, from the copy stored in the user defaults or, failing that, from a plist in
 * the app bundle. downFinishConfigDataWith handles the reply and loadStoredLayout the other two,
 * and both end in codeDataWithResult, which builds the rows. The stored copy and its time stamp
 * are written together, since the stamp is what the next request sends.
 */
#include "storefront/home/NetIndexActionModel.h"

#include <nlohmann/json.hpp>

#include "foundation/HandleHelp.h"
#include "foundation/records/RecordLists.h"
#include "platform/core/Bundle.h"
#include "platform/core/Json.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Screen.h"
#include "storefront/home/IndexCellConfig.h"
#include "storefront/home/IndexModuleDataModel.h"

namespace vorn {

namespace {

// The cell class of a module type; none for a type the page does not show.
const char* cellClassOf(const platform::Value& moduleType) {
  // A type may come as a number or as text, so 103 and "103" both give the picture row.
  if (!moduleType.isNumber() && !moduleType.isString()) return nullptr;
  switch (moduleType.intValue()) {
    case IndexModuleDataModel::kCycleBanner:
      return "CycleScrollVeiwCell";
    case IndexModuleDataModel::kButtonRow:
      return "IndexButtonViewCell";
    case IndexModuleDataModel::kPictureRow:
      return "IndexImageViewCell";
    default:
      return nullptr;
  }
}

// Whether a reply's code lets the layout be read: absent, 0 or -1.
bool readableCode(const platform::Value& code) {
  if (code.isNilOrNull()) return true;
  // A code of another kind, such as an object, is refused rather than read as 0.
  if (!code.isNumber() && !code.isString()) return false;
  const long long value = code.intValue();
  return value == 0 || value == -1;
}

}  // namespace

void NetIndexActionModel::configMutablePamas() {
  method = "zamet.mobileservice.funcversion.get";
  vers = "1.0";
}

const platform::PropertyTable& NetIndexActionModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetIndexActionModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("message", &NetIndexActionModel::message)
                                                   .add("Response", &NetIndexActionModel::Response)
                                                   .add("code", &NetIndexActionModel::code);
  return table;
}

platform::Value NetIndexActionModel::getParaInfoWithModifiedTime(const platform::Value& modifiedTime) {
  nlohmann::json params = {{"FuncVersion", HandleHelp::getAppVer()}, {"DeviceType", "IPhone"}};
  // Without a stamp the key is left out altogether instead of being sent as null.
  if (!modifiedTime.isNilOrNull()) params["ModifiedTime"] = modifiedTime.json();
  return params;
}

void NetIndexActionModel::downFinishConfigDataWith(const platform::Value& reply) {
  // The object serves every load: what an earlier reply carried must not pass for this one's.
  message = platform::Value();
  Response = platform::Value();
  code = platform::Value();
  // Fills the fields listed in propertyTable, so the resets above have to come before it.
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  if (!readableCode(code) || !Response.isObject()) return;
  const platform::Value refresh = Response["Refresh"];
  // Refresh must be 1, as a number or as text. Otherwise the stored copy, its stamp and the rows
  // stay as they were.
  if ((!refresh.isNumber() && !refresh.isString()) || refresh.intValue() != 1) return;
  isRefresh = true;
  auto defaults = platform::UserDefaults::standard();
  const platform::Value stamp = Response["ModifiedTime"];
  if (stamp.isNilOrNull()) {
    // An old stamp must not stay beside a new layout, or the next request would name the wrong
    // one.
    defaults->removeObjectForKey(kLastUpdateTimesKey);
  } else {
    defaults->setObject(stamp, kLastUpdateTimesKey);
  }
  // Stored as JSON text, which loadStoredLayout parses back and passes to the same
  // codeDataWithResult.
  defaults->setString(Response.jsonText(), kLayoutCacheKey);
  codeDataWithResult(Response);
}

void NetIndexActionModel::codeDataWithResult(const platform::Value& result) {
  // The old rows go first, so a layout without a module list leaves the page empty.
  cellArr.clear();
  BackColour = result.isObject() ? result["BackColour"] : platform::Value();
  const platform::Value modules = result.isObject() ? result["BizResult"] : platform::Value();
  if (!modules.isArray()) return;

  const double width = ui::screenWidth();
  Section open;
  for (const auto& module : recordsFromArray<IndexModuleDataModel>(modules, NonDictionary::Skip)) {
    for (const auto& element : module->Element) {
      // Fetched ahead of display, even for modules whose type gets no row below.
      if (auto picture = element->PicUrl.string(); picture && !picture->empty()) cachedImageWithUrl(*picture);
    }
    const char* cellClass = cellClassOf(module->ModuleType);
    // A skipped module opens no section either, since its gap is never looked at.
    if (!cellClass) continue;

    // The design values are single-precision numbers; the arithmetic is done in double.
    const double weight = static_cast<float>(module->ElementWeight.doubleValue());
    const double height = static_cast<float>(module->ElementHeight.doubleValue());
    // On a screen 375 wide, a design of 750 by 300 gives 375 / 750 * 300 = 150. Without a positive
    // design width the height is 0.
    const double rowHeight = weight > 0 ? width / weight * height : 0;
    const double gap = module->HorizontalGap.isNilOrNull() ? 0 : module->HorizontalGap.doubleValue();
    auto row = IndexCellConfig::cellConfigWithClassName(cellClass, IndexCellConfig::kLayoutShowInfo, module,
                                                        rowHeight, gap);
    // Gaps of 0, 0, 10, 0 make two sections of two rows each. A gap on the first row opens nothing
    // extra, because no rows are waiting yet.
    if (!open.empty() && gap != 0) {
      cellArr.push_back(open);
      open.clear();
    }
    open.push_back(row);
  }
  // No gap follows the last section, so it is added here.
  if (!open.empty()) cellArr.push_back(open);
}

void NetIndexActionModel::cachedImageWithUrl(const std::string& url) {
  if (ui::RemoteImages::diskImageExists(url)) return;
  // The loader keeps what it fetched in its caches under the address; nothing waits for it.
  ui::RemoteImages::load(url, nullptr, nullptr);
}

void NetIndexActionModel::loadStoredLayout() {
  auto defaults = platform::UserDefaults::standard();
  auto stored = defaults->objectForKey(kLayoutCacheKey);
  if (!stored.isNil()) {
    const auto text = stored.string();
    const auto parsed = text ? platform::parseJson(*text) : std::nullopt;
    if (parsed && parsed->is_object()) {
      codeDataWithResult(platform::Value(*parsed));
      return;
    }
    // A copy that cannot be read goes together with its stamp: otherwise every request would
    // send the stamp, hear "no change" and leave the page empty for good.
    defaults->removeObjectForKey(kLayoutCacheKey);
    defaults->removeObjectForKey(kLastUpdateTimesKey);
  }
  const auto path = platform::Bundle::main()->pathForResource("ActionIndexProfile", "plist");
  // If the plist is missing too, an empty value goes in and the page has no rows until a reply
  // brings some.
  codeDataWithResult(path ? platform::PropertyList::read(*path) : platform::Value());
}

}  // namespace vorn

#pragma once

#include <filesystem>
#include <memory>

#include "platform/data/Error.h"
#include "platform/data/Model.h"

namespace vorn {

// Reads a store's model from its file in the bundle ("<name>.momd"): JSON text of the entities,
// each with its object class, attributes by name and type ("integer", "real", "boolean", "text",
// "date", "binary", "json"), the attributes fetches look up ("indexes": each a name, or a list
// of names for one index over several) and relationships ({"name", "destination", "toMany",
// "inverse", "deleteRule": "nullify" or "cascade"}). The object classes are the app's managed
// object classes, known here by name.
class StoreModelFile {
 public:
  static platform::data::Result<std::shared_ptr<const platform::data::Model>> load(const std::filesystem::path& path);
};

}  // namespace vorn

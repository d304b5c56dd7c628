#include "store/PersistentStoreStack.h"

#include <cmath>
#include <string>

#include "platform/core/Date.h"
#include "platform/data/StoreCoordinator.h"
#include "store/StoreModelFile.h"

namespace vorn {

namespace {

// There is no migration between model shapes: a file the store cannot read as its own (another
// model's store, or not a store) is kept beside under a new name and a new store starts, so
// that messages can be stored again. Anything but a plain file is left alone.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto stamp = std::to_string(static_cast<long long>(std::floor(platform::Date::now().timeIntervalSince1970())));
  std::filesystem::path aside = file;
  aside += ".unreadable-" + stamp;
  std::filesystem::rename(file, aside, ec);
  if (ec) return std::nullopt;
  for (const char* companion : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path from = file, to = aside;
    from += companion;
    to += companion;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
  }
  return aside;
}

}  // namespace

PersistentStoreStack::PersistentStoreStack(const std::filesystem::path& modelURL, const std::filesystem::path& DBURL)
    : context(platform::data::Context::create()) {
  auto model = StoreModelFile::load(modelURL);
  if (!model) {
    storeError = model.error();
    return;
  }
  auto coordinator = std::make_shared<platform::data::StoreCoordinator>(*model);
  context->setCoordinator(coordinator);
  std::error_code ec;
  std::filesystem::create_directories(DBURL.parent_path(), ec);
  storeError = coordinator->addStore(DBURL);
  if (storeError && (storeError->code == platform::data::ErrorCode::modelMismatch ||
                     storeError->code == platform::data::ErrorCode::storeOpenFailed)) {
    if ((setAsidePath = setAside(DBURL))) storeError = coordinator->addStore(DBURL);
  }
}

}  // namespace vorn

#include "store/PersistentStoreStack.h"

#include "platform/core/Home.h"
#include "platform/data/StoreCoordinator.h"
#include "store/StoreModelFile.h"

namespace vorn {

PersistentStoreStack::PersistentStoreStack(const std::filesystem::path& modelURL, const std::filesystem::path& DBURL)
    : context(platform::data::Context::create()) {
  auto model = StoreModelFile::load(modelURL);
  if (!model) {
    storeError = model.error();
    return;
  }
  auto coordinator = std::make_shared<platform::data::StoreCoordinator>(*model);
  context->setCoordinator(coordinator);
  platform::createPrivateFolders(DBURL.parent_path());
  storeError = coordinator->addStore(DBURL);
  // There is no migration between model shapes: a file the store cannot read as its own
  // (another model's store, not a store, or one found damaged) is set aside, so that messages
  // can be stored again. One the disk did not let be read is no such file: it stays as it is, to
  // be opened at the next start.
  if (storeError && !storeError->onTheDisk() &&
      (storeError->code == platform::data::ErrorCode::modelMismatch ||
       storeError->code == platform::data::ErrorCode::storeOpenFailed)) {
    if ((setAsidePath = platform::setAsideForTakeOver(DBURL))) storeError = coordinator->addStore(DBURL);
  }
  // The new store takes over what still reads in the one set aside: now, or at the next start
  // when this one ends first.
  if (!storeError) takenOver = coordinator->takeOverSetAside();
}

bool PersistentStoreStack::lostStoredRows() const {
  return !settled_ && takenOver && takenOver->sameModel && !takenOver->whole;
}

bool PersistentStoreStack::keptEverything() const {
  if (takenOver) return takenOver->sameModel && takenOver->whole;
  return !setAsidePath;
}

void PersistentStoreStack::settleTakeOver() {
  settled_ = true;
  const auto& coordinator = context->coordinator();
  if (coordinator && coordinator->hasStore()) coordinator->settleTakeOver();
}

}  // namespace vorn

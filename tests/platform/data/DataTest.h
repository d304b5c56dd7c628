#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Context.h"
#include "platform/data/Model.h"
#include "platform/data/StoreCoordinator.h"
#include "support/AppTest.h"

namespace vorn::test {

// A message class as an app would write one over the keyed accessors.
class TestMessage : public platform::data::ManagedObject {
 public:
  TestMessage() { ++made; }
  // How many were made: what a fetch read into objects.
  static inline int made = 0;
  std::optional<std::string> iD() const { return textForKey("iD"); }
  std::optional<long long> msgCategory() const { return integerForKey("msgCategory"); }
  int undefinedKeys = 0;

 protected:
  void setValueForUndefinedKey(const platform::Value&, const std::string&) override { ++undefinedKeys; }
};

// A model shaped like a message store: messages, news pushes and their articles, plus an entity
// with one attribute of every type.
std::shared_ptr<const platform::data::Model> messageModel();

class DataTest : public AppTest {
 protected:
  std::filesystem::path storePath(const std::string& name = "messagedb.sqlite") const { return home() / name; }

  // A coordinator with its store added (the test fails when it cannot be).
  std::shared_ptr<platform::data::StoreCoordinator> openStore(
      const std::filesystem::path& path, std::shared_ptr<const platform::data::Model> model = messageModel());
  std::shared_ptr<platform::data::Context> openContext(const std::filesystem::path& path);

  // Inserts an unread message with these keys set; its time is `time` seconds after the start.
  std::shared_ptr<platform::data::ManagedObject> insertMessage(platform::data::Context& context,
                                                                      const std::string& iD, long long category,
                                                                      const std::string& uid = "u1", double time = 0);
  // The iD of each object, in order.
  static std::vector<std::string> ids(const std::vector<std::shared_ptr<platform::data::ManagedObject>>& objects);
  static std::vector<std::string> fetchIds(platform::data::Context& context, const platform::data::FetchRequest& request);
};

}  // namespace vorn::test

/*
 * Builds what the data tests share: a model of messages, their news and articles, a coordinator
 * with its store on disk, and helpers that insert messages and turn results into lists of iD text.
 * A test usually goes from openStore or openContext to insertMessage and compares fetchIds with
 * the expected list. Nothing here saves, so an inserted message stays pending until the test calls
 * save().
 */
#include "DataTest.h"

namespace vorn::test {

using namespace platform::data;

std::shared_ptr<const Model> messageModel() {
  auto model = std::make_shared<Model>();
  // Relationships are tied together by name: newRemoteEntityModel here and messageDataModel on the
  // other entity each name the other as inverse, so a rename has to be made on both sides. Cascade
  // is set from message to news and from news to its items, but not on the ways back.
  model->addEntity("MessageDataModel")
      .objectClass<TestMessage>()
      .attribute("msgCategory", AttributeType::integer)
      .attribute("iD", AttributeType::text)
      .attribute("uid", AttributeType::text)
      .attribute("title", AttributeType::text)
      .attribute("content", AttributeType::text)
      .attribute("time", AttributeType::date)
      .attribute("isRead", AttributeType::boolean)
      .attribute("parmeters", AttributeType::text)
      .attribute("pushid", AttributeType::text)
      .toOne("newRemoteEntityModel", "NewRemoteEntityModel", "messageDataModel", DeleteRule::cascade);
  model->addEntity("NewRemoteEntityModel")
      .attribute("pushid", AttributeType::text)
      .attribute("pushtime", AttributeType::date)
      .toMany("list", "NewRemoteEntityItemModel", "newRemoteEntityModel", DeleteRule::cascade)
      .toOne("messageDataModel", "MessageDataModel", "newRemoteEntityModel");
  model->addEntity("NewRemoteEntityItemModel")
      .attribute("title", AttributeType::text)
      .attribute("picurl", AttributeType::text)
      .attribute("linkurl", AttributeType::text)
      .attribute("direction", AttributeType::text)
      .toOne("newRemoteEntityModel", "NewRemoteEntityModel", "list");
  model->addEntity("Sample")
      .attribute("count", AttributeType::integer)
      .attribute("ratio", AttributeType::real)
      .attribute("flag", AttributeType::boolean)
      .attribute("name", AttributeType::text)
      .attribute("when", AttributeType::date)
      .attribute("bytes", AttributeType::binary)
      .attribute("extra", AttributeType::json)
      .toMany("tags", "Tag");  // no inverse
  model->addEntity("Tag").attribute("name", AttributeType::text);
  return model;
}

std::shared_ptr<StoreCoordinator> DataTest::openStore(const std::filesystem::path& path,
                                                      std::shared_ptr<const Model> model) {
  auto coordinator = std::make_shared<StoreCoordinator>(std::move(model));
  auto error = coordinator->addStore(path);
  // The streamed text is evaluated only when the expectation fails, which is when an error exists
  // to be read.
  EXPECT_FALSE(error) << error->message;
  return coordinator;
}

std::shared_ptr<Context> DataTest::openContext(const std::filesystem::path& path) {
  // Each call makes its own coordinator, so two contexts opened this way on one path share nothing
  // but the file.
  return Context::create(openStore(path));
}

std::shared_ptr<ManagedObject> DataTest::insertMessage(Context& context, const std::string& iD, long long category,
                                                       const std::string& uid, double time) {
  auto message = context.insertNewObject("MessageDataModel");
  message->setValueForKey(iD, "iD");
  message->setValueForKey(category, "msgCategory");
  message->setValueForKey(uid, "uid");
  message->setDateForKey(at(time), "time");
  message->setValueForKey(false, "isRead");
  return message;
}

std::vector<std::string> DataTest::ids(const std::vector<std::shared_ptr<ManagedObject>>& objects) {
  std::vector<std::string> out;
  // An object without an iD appears as "-", which keeps the list as long as the input.
  for (const auto& o : objects) out.push_back(o->textForKey("iD").value_or("-"));
  return out;
}

std::vector<std::string> DataTest::fetchIds(Context& context, const FetchRequest& request) {
  auto result = context.fetch(request);
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
  // The marker makes the caller's comparison fail as well, where an empty list could pass for a
  // correct empty result.
  return result.ok() ? ids(*result) : std::vector<std::string>{"<error>"};
}

}  // namespace vorn::test

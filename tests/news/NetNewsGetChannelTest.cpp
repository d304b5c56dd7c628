/*
 * Tests the request that fetches the news channels, from the parameters it sends to the values it
 * takes from the reply's Response. The fixture's run() sends one request with a version and hands
 * back the finished object, whose fields the tests then read. A success fills channel and version;
 * a refused or malformed reply leaves both nil.
 */
#include "session/SessionFixture.h"
#include "news/NetNewsGetChannel.h"
#include "news/records/NewsItem.h"
#include "sim/Method.h"

namespace vorn::test {
namespace {

using platform::Json;

class NetNewsGetChannelTest : public SessionTest {
 protected:
  // Success and failure set the same flag, so this returns after either one and the caller judges
  // the outcome by the request's fields.
  std::shared_ptr<NetNewsGetChannel> run(const std::string& version) {
    auto request = NetRestDoBaseModel::create<NetNewsGetChannel>();
    bool done = false;
    request->modelLoadInfoWithPamaInfo(
        NetNewsGetChannel::getRequestDictWithVersion(version), [&] { done = true; }, [&] { done = true; });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return request;
  }
};

TEST_F(NetNewsGetChannelTest, TheChannelsAndTheirVersionComeFromTheReplysResponse) {
  auto request = run("0");
  EXPECT_EQ(request->method, "zamet.mobileservice.news.getchannel");
  EXPECT_EQ(request->vers, "1.0");
  EXPECT_EQ(paraInfo(received("zamet.mobileservice.news.getchannel").at(0)), (Json{{"Version", "0"}}));
  EXPECT_EQ(request->code.intValue(), 0);
  // The version goes out as a text but comes back as a number.
  EXPECT_EQ(request->version.json(), 3);
  ASSERT_TRUE(request->channel.isArray());
  ASSERT_EQ(request->channel.count(), 3u);

  // Each channel fills a channel record; keys it does not have are ignored.
  NewsItem item;
  Json channel = request->channel[1].json();
  channel["colour"] = "red";
  item.setValuesForKeysWithDictionary(channel);
  EXPECT_EQ(item.id.intValue(), 5);
  EXPECT_EQ(item.name.stringValue(), "手游");
  EXPECT_EQ(item.url.stringValue(), "https://127.0.0.1:18080/news/module?channelid=5");
  // The channel has no keys for these two, so they keep the values of a fresh record.
  EXPECT_FALSE(item.isSelected);
  EXPECT_TRUE(item.isNewItem.isNil());

  // Asking with the version just received gives an empty list, not nil.
  EXPECT_TRUE(run("3")->channel.json().empty());  // current already
}

TEST_F(NetNewsGetChannelTest, AReplyThatIsNotASuccessSetsNoChannels) {
  // The refused reply carries a complete Response, which shows that the code decides and not the
  // presence of channels.
  const std::pair<const char*, Json> replies[] = {
      {"refused",
       {{"code", 2}, {"message", "暂无"}, {"Response", {{"version", 9}, {"channel", Json::array({{{"id", 9}}})}}}}},
      {"response not a dictionary", {{"code", 0}, {"Response", "9"}}},
      {"not a dictionary", Json::array({{{"version", 9}}})},
  };
  for (const auto& [what, bizResult] : replies) {
    SCOPED_TRACE(what);
    // The handler takes its own copy of the reply by naming it in the capture.
    marketplace->registerMethod("zamet.mobileservice.news.getchannel", "1.0",
                                [bizResult = bizResult](sim::Call&) { return sim::Reply::ok(bizResult); });
    auto request = run("0");
    EXPECT_TRUE(request->channel.isNil());
    EXPECT_TRUE(request->version.isNil());
  }
}

}  // namespace
}  // namespace vorn::test

// The home tab as a person uses it through the vorn interpreter: the server's layout, its
// elements leading to their screens, the search field, and the stored layout on the next start.
#include <gtest/gtest.h>

#include "RunningAppTest.h"
#include "platform/core/Json.h"

namespace vorn::test {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class HomeRoadTest : public RunningAppTest {
 protected:
  // The layout stamps the app sent, in order ("" for none).
  std::vector<std::string> stampsSent() const {
    std::vector<std::string> stamps;
    for (const auto& record : marketplace->requestLog()) {
      if (record.method != "zamet.mobileservice.funcversion.get") continue;
      auto para = platform::parseJson(record.parameters.at("paraInfo"));
      stamps.push_back(para && para->contains("ModifiedTime") ? (*para)["ModifiedTime"].get<std::string>() : "");
    }
    return stamps;
  }
};

TEST_F(HomeRoadTest, TheHomeTabShowsTheServersLayoutAndItsElementsLeadOn) {
  launch();
  run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
  auto home = run("show");
  EXPECT_TRUE(has(home, "screen: IndexStartViewController\n"
                        "nav: title-view(TextField searchBar \"\" placeholder \"搜索商品或关键字\") right: QRItem[image:QRImage]\n"))
      << home;
  EXPECT_TRUE(has(home, "Button 我的收藏 tag=2 image \"index_entry_collection\"")) << home;
  EXPECT_TRUE(has(home, "/images/home-banner-1.png\"")) << home;
  EXPECT_TRUE(has(home, "ImageView 网页2 tag=1 image \"index_rules\"")) << home;

  EXPECT_TRUE(has(run("tap 我的收藏; show"), "screen: CollectionController\n"));
  EXPECT_TRUE(has(run("back; tap 网页2; show"), "url \"https://127.0.0.1:18080/h5/rules\""));
  EXPECT_TRUE(has(run("back; tap searchBar; show"), "screen: SearchController\n"));

  // The next start shows the stored layout and asks only whether there is a newer one.
  quit();
  launch();
  EXPECT_TRUE(has(run("show"), "Button 我的收藏 tag=2 image \"index_entry_collection\""));
  EXPECT_EQ(stampsSent(), (std::vector<std::string>{"", "2026-01-15 09:30:00"}));
}

}  // namespace
}  // namespace vorn::test

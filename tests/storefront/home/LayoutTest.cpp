/*
 * Checks how a layout reply turns into sections and rows, and how the layout is stored between
 * requests. Some tests hand a dictionary straight to codeDataWithResult(); others go through
 * load(), which sends the stored stamp to the local marketplace and lets the reply update the
 * request and the user defaults. Two defaults entries work as a pair: the stored layout text and
 * the stamp it came with. The tests seed or read both to tell a replaced layout from one left
 * alone.
 */
#include <gtest/gtest.h>

#include "HomeTest.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Screen.h"
#include "storefront/home/IndexCellConfig.h"
#include "storefront/home/IndexModuleDataModel.h"
#include "storefront/home/NetIndexActionModel.h"

namespace vorn::test {
namespace {

using platform::Json;
using Sections = std::vector<std::vector<std::string>>;

// These are compared with className letter for letter, so the unusual spelling has to stay as it
// is.
constexpr const char* kBanner = "CycleScrollVeiwCell";
constexpr const char* kButtons = "IndexButtonViewCell";
constexpr const char* kPictures = "IndexImageViewCell";

class LayoutTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    // Made once the app points at the marketplace: a request keeps the address it was made with.
    request = NetRestDoBaseModel::create<NetIndexActionModel>();
  }

  std::shared_ptr<NetIndexActionModel> request;

  static std::vector<double> headerHeights(const NetIndexActionModel& model) {
    std::vector<double> heights;
    // The height of a section's header is kept on its first row. front() needs a row to be there,
    // so this relies on sections never being empty.
    for (const auto& section : model.cellArr) heights.push_back(section.front()->heightOfSection);
    return heights;
  }
  std::shared_ptr<platform::UserDefaults> defaults() { return platform::UserDefaults::standard(); }
  // Loads the layout with the stored stamp, as the home screen does; true on success.
  bool load() {
    // With nothing stored the value is nil, and the request then goes out without "ModifiedTime".
    auto params = NetIndexActionModel::getParaInfoWithModifiedTime(
        defaults()->objectForKey(NetIndexActionModel::kLastUpdateTimesKey));
    return run(request, params)->successes == 1;
  }
};

// A module whose "HorizontalGap" is above 0 starts a new section and gives it that header height;
// a module with gap 0 joins the section before it. Gaps 0, 0, 20, 0 thus give two sections of two
// rows with headers 0 and 20. The first module opens the first section whatever its gap, so a
// first gap of 10 gives one section with header 10 and no empty one ahead of it. A module of
// unknown type is left out together with its gap.
TEST_F(LayoutTest, ModulesAreGroupedIntoSectionsThatEachModuleWithAGapOpens) {
  struct Case {
    const char* name;
    Json modules;
    Sections sections;
    std::vector<double> headers;
  };
  const Case cases[] = {
      {"one banner", Json::array({module(101)}), {{kBanner}}, {0}},
      {"one button row", Json::array({module(102)}), {{kButtons}}, {0}},
      {"one picture row", Json::array({module(103)}), {{kPictures}}, {0}},
      {"an unknown last type", Json::array({module(101), module(102), module(104, Json::array(), 30)}),
       {{kBanner, kButtons}}, {0}},
      {"gaps 0, 0, 20, 0", Json::array({module(101), module(102), module(103, Json::array(), 20), module(102)}),
       {{kBanner, kButtons}, {kPictures, kButtons}}, {0, 20}},
      {"a first module with a gap", Json::array({module(101, Json::array(), 10), module(102)}),
       {{kBanner, kButtons}}, {10}},
      {"an unknown type with a gap opens nothing",
       Json::array({module(101), module(105, Json::array(), 15), module(103)}), {{kBanner, kPictures}}, {0}},
      {"a gap missing or null counts as 0",
       Json::array({module(101), Json{{"ModuleType", 102}, {"ElementWeight", 320}, {"ElementHeight", 50}},
                    Json{{"ModuleType", 103}, {"HorizontalGap", nullptr}}}),
       {{kBanner, kButtons, kPictures}}, {0}},
      {"no modules", Json::array(), {}, {}},
      {"modules that are no dictionaries", Json::array({"101", 7, nullptr, module(103)}), {{kPictures}}, {0}},
  };
  // The same request takes the cases one after another, so rows left over from the case before
  // would fail the comparison too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    request->codeDataWithResult(envelope(c.modules, "#123456"));
    EXPECT_EQ(classesOf(*request), c.sections);
    EXPECT_EQ(headerHeights(*request), c.headers);
    EXPECT_EQ(request->BackColour.stringValue(), "#123456");
    for (const auto& section : request->cellArr)
      for (const auto& row : section) EXPECT_EQ(row->showInfoMethod, "layoutShowInfo:");
  }
  // What is not a layout leaves no sections.
  for (const Json& notALayout : {Json(), Json("layout"), Json::array({module(101)}), Json{{"BizResult", "x"}}}) {
    // A good layout goes in first, so an empty cellArr afterwards shows that the bad input cleared
    // it.
    request->codeDataWithResult(envelope(Json::array({module(101)})));
    request->codeDataWithResult(notALayout);
    EXPECT_TRUE(request->cellArr.empty()) << notALayout.dump();
  }
}

TEST_F(LayoutTest, ARowIsAsHighAsItsModuleScaledToTheScreenWidth) {
  // Row height is the module's height times screen width over design width. At 375 points, 100 on
  // a design width of 320 becomes 117.1875, and 300 on 750 becomes 150.
  ui::Screen::mainScreen().setWidth(375);
  request->codeDataWithResult(envelope(Json::array({module(101, Json::array(), 0, 0, 320, 100),
                                                    module(102, Json::array(), 0, 0, 750, 300),
                                                    module(103, Json::array(), 0, 0, 0, 100),
                                                    Json{{"ModuleType", 103}, {"ElementHeight", 80}}})));
  ASSERT_EQ(request->cellArr.size(), 1u);
  const auto& rows = request->cellArr[0];
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_DOUBLE_EQ(rows[0]->heightOfCell, 117.1875);
  EXPECT_DOUBLE_EQ(rows[1]->heightOfCell, 150);
  // Without a design width there is nothing to scale: the row has no height.
  EXPECT_EQ(rows[2]->heightOfCell, 0);
  // A missing "ElementWeight" behaves like 0, so the height of 80 does not come through unscaled.
  EXPECT_EQ(rows[3]->heightOfCell, 0);
  // The main screen is shared, so the width set above would otherwise carry over into later tests.
  ui::Screen::mainScreen().reset();
}

TEST_F(LayoutTest, ElementsBecomeRecordsAndTheirRemotePicturesAreFetchedOnce) {
  const std::string cached = "http://pictures.test/cached.png";
  const std::string fresh = "http://pictures.test/fresh.png";
  // One picture is already in the store and the other exists only as a prepared response, so only
  // the second has a reason to be fetched.
  ui::RemoteImages::storeImage(cached, ui::RemoteImages::pngBytes(4, 4));
  ui::RemoteImages::setResponse(fresh, ui::RemoteImages::pngBytes(4, 4));
  request->codeDataWithResult(envelope(Json::array(
      {module(102, Json::array({{{"Action", 134}, {"PicUrl", cached}, {"CommodityId", "YX1"}, {"Other", 1}},
                                {{"Action", 131}, {"PicUrl", fresh}, {"LinkUrl", "https://127.0.0.1:18080/h5/rules"}},
                                "not an element",
                                {{"Action", 140}}})),
       module(103)})));
  // Gives the picture fetches a chance to finish before the results are read.
  runPending();
  const auto& elements = request->cellArr.at(0).at(0)->model->Element;
  // Four entries went in and the text among them is skipped, so the record with action 140 moves
  // up to index 2.
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0]->CommodityId.stringValue(), "YX1");
  EXPECT_EQ(elements[1]->LinkUrl.stringValue(), "https://127.0.0.1:18080/h5/rules");
  EXPECT_EQ(elements[2]->Action.intValue(), 140);
  EXPECT_FALSE(elements[2]->isNewQuestion);
  // A module without elements keeps none.
  EXPECT_TRUE(request->cellArr.at(0).at(1)->model->Element.empty());
  // The list holds the fresh address once and the cached one not at all.
  EXPECT_EQ(ui::RemoteImages::fetched(), std::vector<std::string>{fresh});
  EXPECT_TRUE(ui::RemoteImages::diskImageExists(fresh));
}

TEST_F(LayoutTest, TheFirstRequestSendsNoStampAndLaterOnesTheStampOfTheLayoutReceived) {
  // The gap of 12 on the second module is what splits the two rows into two sections below.
  serveLayout(Json::array({module(101), module(103, Json::array(), 12)}), "2026-01-15 09:30:00");
  ASSERT_TRUE(load());
  EXPECT_TRUE(request->isRefresh);
  EXPECT_EQ(classesOf(*request), (Sections{{kBanner}, {kPictures}}));
  // The key is spelled out here while load() reads it through kLastUpdateTimesKey, so the two have
  // to agree.
  EXPECT_EQ(defaults()->objectForKey("Lastupdatatimes").json(), "2026-01-15 09:30:00");
  const auto stored = platform::parseJson(defaults()->stringForKey("GameActionIndexCache").value_or(""));
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["Refresh"], 1);
  EXPECT_EQ((*stored)["BizResult"].size(), 2u);

  // The marketplace still holds the layout with the stamp just stored, so this request has nothing
  // newer to bring.
  ASSERT_TRUE(load());
  const auto sent = received(kLayoutMethod);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Json{{"FuncVersion", "3.2.0"}, {"DeviceType", "IPhone"}}));
  EXPECT_EQ(sent[1], (Json{{"FuncVersion", "3.2.0"}, {"DeviceType", "IPhone"}, {"ModifiedTime", "2026-01-15 09:30:00"}}));
  // The marketplace answered "Refresh" 0: the sections and the stored copy stay.
  EXPECT_EQ(classesOf(*request), (Sections{{kBanner}, {kPictures}}));
  EXPECT_EQ(platform::parseJson(defaults()->stringForKey("GameActionIndexCache").value_or("")), stored);
}

// A reply is read when its code is 0, -1 or absent, "Refresh" is 1 as a number or as text, and
// "Response" is a dictionary. Code 2, a "Refresh" of 0 or none, and a layout sent as JSON text all
// leave the old one in place.
TEST_F(LayoutTest, OnlyAReplyWithARefreshAndAReadableCodeReplacesTheLayout) {
  struct Case {
    const char* name;
    Json bizResult;
    bool read;
  };
  const Json layout = envelope(Json::array({module(103)}));
  Json noRefresh = layout;
  noRefresh["Refresh"] = 0;
  Json textRefresh = layout;
  textRefresh["Refresh"] = "1";
  Json withoutRefresh = layout;
  withoutRefresh.erase("Refresh");
  const Case cases[] = {
      {"code 0", {{"code", 0}, {"message", ""}, {"Response", layout}}, true},
      {"code -1", {{"code", -1}, {"message", ""}, {"Response", layout}}, true},
      {"no code", {{"message", ""}, {"Response", layout}}, true},
      {"a text refresh", {{"code", 0}, {"Response", textRefresh}}, true},
      {"code 2", {{"code", 2}, {"message", "失败"}, {"Response", layout}}, false},
      {"refresh 0", {{"code", 0}, {"Response", noRefresh}}, false},
      {"no refresh", {{"code", 0}, {"Response", withoutRefresh}}, false},
      {"no response", {{"code", 0}, {"message", ""}}, false},
      {"a text response", {{"code", 0}, {"Response", layout.dump()}}, false},
      {"a null response", {{"code", 0}, {"Response", nullptr}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new request for each case keeps isRefresh and the reply of the case before out of this
    // one.
    request = NetRestDoBaseModel::create<NetIndexActionModel>();
    // The old layout is a banner and the served one a picture, so the class names alone tell which
    // of them is held. The stamp and the "{}" below play the same part for the stored entries.
    request->codeDataWithResult(envelope(Json::array({module(101)})));
    defaults()->setObject(platform::Value("old-stamp"), "Lastupdatatimes");
    defaults()->setString("{}", "GameActionIndexCache");
    answer(kLayoutMethod, c.bizResult);
    // load() reports whether the request went through, not whether the layout was taken, so it is
    // true for the rejected replies as well.
    ASSERT_TRUE(load());
    EXPECT_EQ(request->isRefresh, c.read);
    EXPECT_EQ(classesOf(*request), c.read ? Sections{{kPictures}} : Sections{{kBanner}});
    // "stamp-1" is the "ModifiedTime" that envelope() writes into the layout.
    EXPECT_EQ(defaults()->objectForKey("Lastupdatatimes").json(), c.read ? Json("stamp-1") : Json("old-stamp"));
    EXPECT_EQ(defaults()->stringForKey("GameActionIndexCache") != "{}", c.read);
  }
  // A reply with a layout, then one without: the second does not pass for the first.
  request = NetRestDoBaseModel::create<NetIndexActionModel>();
  answer(kLayoutMethod, {{"code", 0}, {"Response", layout}});
  ASSERT_TRUE(load());
  // Puts the marker back, since the reply just read has overwritten it; a second write would then
  // be noticed.
  defaults()->setString("{}", "GameActionIndexCache");
  answer(kLayoutMethod, {{"code", 0}});
  ASSERT_TRUE(load());
  // The reply without "Response" has to clear the one kept from the reply before, or the old
  // layout would be stored again.
  EXPECT_TRUE(request->Response.isNil());
  EXPECT_EQ(defaults()->stringForKey("GameActionIndexCache"), "{}");
}

TEST_F(LayoutTest, AFailedRequestChangesNothing) {
  request->codeDataWithResult(envelope(Json::array({module(101)})));
  sim::Fault fault;
  fault.httpStatus = 500;
  // The fault makes the layout method answer with HTTP status 500, so the request fails before
  // there is a reply to read.
  marketplace->setFault(kLayoutMethod, fault);
  EXPECT_FALSE(load());
  EXPECT_FALSE(request->isRefresh);
  EXPECT_EQ(classesOf(*request), Sections{{kBanner}});
  // Nothing was stored beforehand, so nil shows that the failure wrote no copy. The banner above
  // came from codeDataWithResult(), which does not store either.
  EXPECT_TRUE(defaults()->objectForKey("GameActionIndexCache").isNil());
}

TEST_F(LayoutTest, TheLayoutHeldComesFromTheStoredCopyElseFromTheResources) {
  // Nothing stored: the default layout of the resources, whose pictures are resource names.
  request->loadStoredLayout();
  const auto path = platform::Bundle::main()->pathForResource("ActionIndexProfile", "plist");
  ASSERT_TRUE(path);
  const platform::Value profile = platform::PropertyList::read(*path);
  ASSERT_TRUE(profile["BizResult"].isArray());
  EXPECT_FALSE(request->cellArr.empty());
  EXPECT_EQ(request->BackColour, profile["BackColour"]);
  for (const auto& section : request->cellArr)
    for (const auto& row : section)
      for (const auto& element : row->model->Element) {
        EXPECT_FALSE(element->PicUrl.stringValue().empty());
        // rfind with position 0 matches only at the start, so a result other than 0 means that the
        // name does not begin with "http".
        EXPECT_NE(element->PicUrl.stringValue().rfind("http", 0), 0u);
      }

  defaults()->setString(envelope(Json::array({module(103), module(102, Json::array(), 8)})).dump(),
                        "GameActionIndexCache");
  // The stored copy now wins over the resources; its second module has a gap of 8, hence two
  // sections.
  request->loadStoredLayout();
  EXPECT_EQ(classesOf(*request), (Sections{{kPictures}, {kButtons}}));
}

// A stored copy that cannot be read goes with its stamp: the page shows the default layout
// meanwhile, and the next request, sending no stamp, brings the whole layout back.
TEST_F(LayoutTest, AStoredLayoutThatCannotBeReadIsDroppedWithItsStamp) {
  struct Case {
    const char* what;
    platform::Value stored;
  };
  // The first two texts do not parse, the third parses to a list instead of a dictionary, and the
  // last is a dictionary stored where a text is expected.
  const Case kCases[] = {
      {"no JSON", platform::Value("{not json")},
      {"an empty text", platform::Value("")},
      {"a list", platform::Value("[1,2]")},
      {"not a text", platform::Value(Json{{"BizResult", Json::array()}})},
  };
  // The stamp equals the one seeded below. Were it still sent, the marketplace would answer with
  // "Refresh" 0 and the layout would not come back.
  serveLayout(Json::array({module(101), module(103, Json::array(), 12)}), "2026-01-15 09:30:00");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Empties the log so that the single request counted below belongs to this case.
    marketplace->clearRequestLog();
    defaults()->setObject(c.stored, "GameActionIndexCache");
    defaults()->setObject(platform::Value("2026-01-15 09:30:00"), "Lastupdatatimes");
    request = NetRestDoBaseModel::create<NetIndexActionModel>();
    request->loadStoredLayout();
    EXPECT_FALSE(request->cellArr.empty()) << "the default layout, not an empty page";
    EXPECT_TRUE(defaults()->objectForKey("GameActionIndexCache").isNil());
    EXPECT_TRUE(defaults()->objectForKey("Lastupdatatimes").isNil());

    ASSERT_TRUE(load());
    const auto sent = received(kLayoutMethod);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].contains("ModifiedTime"));
    EXPECT_EQ(classesOf(*request), (Sections{{kBanner}, {kPictures}}));
    // The text stored again parses, so the next start can read it.
    EXPECT_TRUE(platform::parseJson(defaults()->stringForKey("GameActionIndexCache").value_or("")));
  }
}

}  // namespace
}  // namespace vorn::test

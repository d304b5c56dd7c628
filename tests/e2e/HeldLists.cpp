/*
 * Crosses the replies of a list's requests in a chosen order and checks that the rows left on
 * screen belong to the criteria asked last. A case is a road, an order and an outcome; walk holds
 * the method, runs what the finger does, lets the replies go step by step, then has the road's
 * reader compare the shown rows with a first page asked anew for the same criteria. The readers
 * look at the live controllers, so they need the list's screen to be the current one. The second
 * half builds the groups of roads as vorn command strings.
 */
#include "HeldLists.h"

#include <filesystem>
#include <sstream>
#include <utility>

#include "ScreenText.h"
#include "catalogue/records/DataGameListModel.h"
#include "catalogue/requests/NetChooseGameCampModel.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "platform/core/Json.h"
#include "platform/ui/CurrentScreen.h"
#include "search/NetSearchModel.h"
#include "search/chooser/ChooseGoodsViewController.h"
#include "search/filters/SearchOrderDetail2View.h"
#include "search/filters/SearchOrderView.h"
#include "search/records/SearchDataModel.h"
#include "search/records/SearchResultTermModel.h"
#include "search/results/SearchDetailViewController.h"
#include "storefront/NetRestDoSearchProductListModel.h"
#include "storefront/goodslist/CommodityListController.h"

namespace vorn::test {

namespace {

const std::string kListIncludes = std::string(VORN_SCRIPTS) + "/scripts/include/";

// Null when the current screen is of another type; the readers turn that into no reading, which
// walk reports as a road that went astray.
template <class Screen>
std::shared_ptr<Screen> shownScreen() {
  return std::dynamic_pointer_cast<Screen>(ui::CurrentScreen::capture().controller);
}

// Asks a page afresh, as nothing of a list does: the request alone, its reply waited for.
template <class Request>
std::shared_ptr<Request> askAfresh(const platform::Value& params, const std::function<void()>& settle) {
  // The callbacks do nothing because the result is read from the request itself once `settle`
  // returns. It goes out by the same method the case held, so walk calls the readers only after
  // its letting-go steps; a hold still standing would catch this request too.
  auto request = NetRestDoBaseModel::create<Request>();
  request->modelLoadInfoWithPamaInfo(params, [] {}, [] {});
  settle();
  return request;
}

// A row without a model becomes "?" instead of being skipped, so the count and the places of the
// other rows stay true when the lists are compared.
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<CommodityListCellConfig>>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row && row->model ? row->model->Id.stringValue() : "?");
  return ids;
}

std::vector<std::string> namesOf(const DataGameAreaModel::List& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry ? entry->Name.stringValue() : "?");
  return names;
}

// Two items read "[a b] (2)" and an empty list "[] (0)", so a failure shows at once whether rows
// are missing or merely different.
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : " ") + item;
  return "[" + text + "] (" + std::to_string(items.size()) + ")";
}

// The search criteria in words, for messages.
std::string wordsOf(const SearchDataModel& criteria) {
  std::string words;
  const std::pair<const char*, const platform::Value*> parts[] = {
      {"keyword", &criteria.keyword},     {"game", &criteria.GameName},     {"area", &criteria.GameAreaName},
      {"server", &criteria.GameServerName}, {"camp", &criteria.GameCampName}, {"from", &criteria.lowPrice},
      {"to", &criteria.highPrice},        {"sort", &criteria.sort},         {"category", &criteria.cate}};
  // Only criteria that isChosen accepts are named; with none of them the text falls back to "every
  // offer".
  for (const auto& [label, value] : parts)
    if (SearchDataModel::isChosen(*value)) words += (words.empty() ? "" : ", ") + std::string(label) + " " + value->stringValue();
  return words.empty() ? "every offer" : words;
}

// The spinner and indicator lines of a `show`, gone ones aside.
std::string activityIn(const std::string& shown) {
  std::string found;
  std::istringstream lines(shown);
  for (std::string line; std::getline(lines, line);) {
    // A spinner that came and went during the command is listed as gone and is no fault; only one
    // still standing counts as left up.
    if (line.rfind("(gone)", 0) == 0) continue;
    const bool overlay = (has(line, "Overlay") || has(line, "overlay:")) && has(line, " spinner");
    if (overlay || (has(line, "ActivityIndicator") && has(line, " animating"))) found += (found.empty() ? "" : "; ") + line;
  }
  return found;
}

const char* letGoWord(Outcome outcome) {
  return outcome == Outcome::Release ? "release " : outcome == Outcome::Drop ? "drop " : "refuse ";
}

// Lets the requests of METHOD held go that way: every one (no place), or the one in its place ("#N").
std::string letGo(const std::string& method, const std::string& place, Outcome outcome) {
  // For a method m, letGo(m, "#2", Refuse) gives "refuse m #2 3", and letGo(m, "", Release) gives
  // "release m".
  return letGoWord(outcome) + method + (place.empty() ? "" : " " + place) + (outcome == Outcome::Refuse ? " 3" : "");
}

// Counts over the whole log, so a caller after the requests of one step must take the difference
// of two counts, as walk does.
std::size_t requestsOf(const sim::Marketplace& marketplace, const std::string& method) {
  std::size_t count = 0;
  for (const auto& record : marketplace.requestLog()) count += record.method == method;
  return count;
}

}  // namespace

std::optional<ListReading> readResultList(const std::function<void()>& settle) {
  auto list = shownScreen<SearchDetailViewController>();
  if (!list || !list->searchModel) return std::nullopt;
  ListReading reading;
  // The rows are read before the page is asked, since asking settles the app and the list could
  // change meanwhile.
  reading.rows = idsOf(list->dataArr);
  // The criteria are copied, so dropping the search field and going back to the first offset does
  // not touch the model the list on screen is using.
  auto criteria = std::make_shared<SearchDataModel>(*list->searchModel);
  criteria->searchField.reset();
  criteria->setOffset(1);
  reading.criteria = wordsOf(*criteria);
  auto page = askAfresh<NetSearchModel>(NetSearchModel::getParaInfoWithSearchModel(criteria), settle);
  // A reply that brought no result leaves firstPage empty, which walk reports when it expected an
  // answer.
  if (page->resultModel && page->resultModel->list) reading.firstPage = idsOf(*page->resultModel->list);
  return reading;
}

std::optional<ListReading> readGoodsList(const std::function<void()>& settle) {
  auto list = shownScreen<CommodityListController>();
  if (!list || !list->model) return std::nullopt;
  ListReading reading;
  reading.rows = idsOf(list->listArray);
  // The list may already have moved on to a later page; the copy goes back to page 1 while the
  // list's own model keeps its place.
  auto choice = std::make_shared<DataGameListModel>(*list->model);
  choice->page = 1;
  const platform::Value params = NetRestDoSearchProductListModel::getParaInfoWithListModel(choice);
  reading.criteria = params.json().dump();
  reading.firstPage = idsOf(askAfresh<NetRestDoSearchProductListModel>(params, settle)->dataArray);
  return reading;
}

std::optional<ListReading> readCampLevel(const std::function<void()>& settle) {
  // The chooser's page lives in two places, on the goods chooser's screen or inside the panel over
  // the search results. Whichever is current gives the page; on any other screen there is no
  // reading.
  std::shared_ptr<SearchOrderDetail2View> page;
  if (auto screen = shownScreen<ChooseGoodsViewController>()) page = screen->categoryChooseView;
  if (auto list = shownScreen<SearchDetailViewController>(); list && list->searchOrderView.lock())
    page = list->searchOrderView.lock()->view2;
  if (!page) return std::nullopt;
  ListReading reading;
  reading.rows = namesOf(page->campArr);
  // With no game there are no camps to ask for, so the reading goes back with an empty firstPage
  // and whatever rows the page still shows.
  if (!page->gameModel) {
    reading.criteria = "no game";
    return reading;
  }
  reading.criteria = "the camps of " + page->gameModel->Name.stringValue();
  auto request = NetRestDoBaseModel::create<NetChooseGameCampModel>();
  request->isExistAllCamp = true;
  request->getDataWithParaInfo(request->getGameCampParaInfo(page->gameModel->Id), [] {}, [] {});
  settle();
  reading.firstPage = namesOf(request->dataModel);
  return reading;
}

std::string lettingGo(const HeldListCase& heldCase) {
  const std::string outcome = outcomeName(heldCase.outcome);
  switch (heldCase.order) {
    case ListOrder::Together: return "the replies " + outcome + " in turn";
    case ListOrder::OlderLast: return "the page asked last passing, the one asked first " + outcome + " last";
    case ListOrder::NewerFirst: return "the page asked last " + outcome + " first, then the one asked first let go";
    case ListOrder::OlderFirst: return "the page asked first let go first, then the one asked last " + outcome;
  }
  return "";
}

// A road that crosses gives four orders by three outcomes, twelve cases; one that does not gives
// three. The cases point into group.roads, so the group must outlive them and its roads must stay
// where they are.
std::vector<HeldListCase> heldListCases(const HeldListGroup& group) {
  std::vector<HeldListCase> cases;
  for (const auto& road : group.roads) {
    std::vector<ListOrder> orders{ListOrder::Together};
    if (road.crosses) orders.insert(orders.end(), {ListOrder::OlderLast, ListOrder::NewerFirst, ListOrder::OlderFirst});
    for (ListOrder order : orders)
      for (Outcome outcome : {Outcome::Release, Outcome::Drop, Outcome::Refuse})
        cases.push_back({&road, order, outcome});
  }
  return cases;
}

void HeldListsTest::SetUp() {
  RunningAppTest::SetUp();
  // The time each case is set back to, so that waits in one case do not shift the dates the next
  // one sees.
  startClock_ = clock().now();
}

void HeldListsTest::freshStart() {
  // The app quits before its home is emptied, so it neither writes into it meanwhile nor starts
  // with what an earlier case saved. The app's clock and the marketplace's are separate and are
  // set back together, before launch.
  if (app) quit();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(home(), ignored)) std::filesystem::remove_all(entry, ignored);
  clock().set(startClock_);
  marketplace->setClock(startClock_);
  launch();
  attempt("include " + kListIncludes + "first-run.vorn");
}

bool HeldListsTest::attempt(const std::string& line) { return RunningAppTest::attempt(line, failure_); }

std::vector<HeldListMisfit> HeldListsTest::walk(const HeldListCase& heldCase) {
  const HeldListRoad& road = *heldCase.road;
  const std::string method = road.method;
  const ListOrder order = heldCase.order;
  freshStart();
  if (beforeRoad) beforeRoad();
  if (!road.to.empty() && !attempt(road.to)) return {{'r', "the road to the list: " + failure_}};
  // At once: a reload the road left to come a moment later is still to come.
  if (!attempt("at-once hold " + method + (order == ListOrder::OlderLast ? " 1" : " every"))) return {{'r', failure_}};
  std::vector<HeldListMisfit> found;
  // The fresh start and the road have already put requests in the log, so only those that come
  // after this count belong to what the finger does.
  const std::size_t before = requestsOf(*marketplace, method);
  if (!attempt(road.ask)) found.push_back({'r', "what the finger does: " + failure_});
  const std::size_t came = requestsOf(*marketplace, method) - before;

  // One by one, the page asked last is the one that came last; a last release ends the hold. A list
  // asked once has nothing to cross: its page goes as the case says, as when let go together.
  const bool crossed = order == ListOrder::Together || came >= 2;
  const bool oneByOne = crossed && (order == ListOrder::NewerFirst || order == ListOrder::OlderFirst);
  // Places count from one in the order the requests came: with two of them the one asked last is
  // "#2". The steps below go on using that place after "#1" has been let go.
  const std::string last = "#" + std::to_string(came);
  std::vector<std::string> steps;
  if (!oneByOne) {
    // Under OlderLast the hold took a single request, the one asked first, so this one step lets
    // it go after the later page has passed.
    steps.push_back(letGo(method, "", heldCase.outcome));
  } else {
    // With two requests and a drop, NewerFirst runs "drop m #2", "release m #1", "release m";
    // OlderFirst runs "release m #1", "drop m #2", "release m". Only the page asked last takes the
    // case's outcome, while the older one is released, so that a stale reply really arrives and
    // has its chance to overwrite the list.
    if (order == ListOrder::NewerFirst) steps.push_back(letGo(method, last, heldCase.outcome));
    steps.push_back(letGo(method, "#1", Outcome::Release));
    if (order == ListOrder::OlderFirst) steps.push_back(letGo(method, last, heldCase.outcome));
    steps.push_back(letGo(method, "", Outcome::Release));
  }
  for (const auto& step : steps)
    if (!attempt(step)) found.push_back({'r', "letting it go: " + failure_});

  // Emptied first, so that `shown` holds this one look and not the output of the commands before
  // it. It must be taken before the reader runs, whose own request settles the app again.
  out.str("");
  attempt("show");
  const std::string shown = out.str();
  if (const std::string activity = activityIn(shown); !activity.empty()) found.push_back({'o', "left up: " + activity});
  if (!road.shows.empty() && !attempt(road.shows)) found.push_back({'a', failure_});

  const auto reading = road.read([this] { interpreter->settle(); });
  if (!reading) {
    found.push_back({'r', "the list does not show:\n" + shown});
  } else {
    // Where the reply of the criteria asked last failed, the list shows nothing; else that reply.
    const bool answered = (order == ListOrder::OlderLast && crossed) || heldCase.outcome == Outcome::Release;
    // Under OlderLast with two requests the newest page passed unheld, so its rows are due even
    // when the older reply is dropped. Under NewerFirst with a refusal the list must be empty,
    // although the older page is released afterwards: rows there would be those of the old
    // criteria.
    const std::vector<std::string> expected = answered ? reading->firstPage : std::vector<std::string>{};
    // An empty page would match an empty list and prove nothing, so it is reported as a fault of
    // the road.
    if (answered && expected.empty()) found.push_back({'r', "the criteria bring nothing: " + reading->criteria});
    if (reading->rows != expected) {
      found.push_back({'l', "it shows " + listed(reading->rows) + " for " + reading->criteria + ", whose first page is " +
                                listed(reading->firstPage) + (answered ? "" : ", and whose reply failed") +
                                (crossed ? "" : "; the list was asked once")});
    } else if (!crossed) {
      // Reached only when the rows are right. The case still fails, since with fewer than two
      // requests no replies crossed and the right rows say nothing about the order they came in.
      found.push_back({'r', "the list was asked " + std::to_string(came) + " time(s), no replies crossed: " +
                                "what was chosen last was never asked, or the road does not cross"});
    }
  }
  holdControl().answer("let-go " + method + " reply");  // whatever the case left held
  return found;
}

void HeldListsTest::walkAll(const std::vector<HeldListCase>& cases) {
  for (const auto& heldCase : cases) {
    const std::string what = heldCase.road->name + " (" + heldCase.road->method + "), " + lettingGo(heldCase);
    SCOPED_TRACE(what);
    // Each misfit is a non-fatal failure that names the road, the method and the way of letting
    // go, so the remaining cases still run.
    for (const auto& misfit : walk(heldCase)) ADD_FAILURE() << what << ":\n  (" << misfit.rule << ") " << misfit.what;
  }
}

}  // namespace vorn::test

namespace vorn::test {

namespace {

// These are macros because adjacent string literals join at compile time, which lets one road be
// spelled from several. The keyword is kept apart from its "return": a road that wants the first
// page held stops short of it and sends it as part of the ask.
#define LISTS_KEYWORD "tap searchBar; type searchTextField 金"
#define LISTS_RESULTS LISTS_KEYWORD "; return"
#define LISTS_CORRECTED "clear searchTextField; type searchTextField 装备; return"
// A flick to the end of the list; the moment the panel's reload was to come passes as it settles.
#define LISTS_FLICK "swipe tableView up 5000"
// The goods list of a game, from the home page's banner.
#define LISTS_GOODS "swipe cycleScrollView left; swipe cycleScrollView left; tap 商品列表"
#define LISTS_CHOOSE_GOODS "tap 选择商品"

std::vector<HeldListGroup> makeListGroups() {
  constexpr const char* search = "zamet.mobileservice.search.post";
  constexpr const char* goods = "zamet.trade.bizoffer.get";
  constexpr const char* camps = "zamet.lm.game.Race.get";
  std::vector<HeldListGroup> groups;

  // The first road ends before the search is sent, so the first page itself is held. The second
  // has the results already shown, and the flick asks for the next page. Either way the corrected
  // keyword then asks a second request to cross with it.
  groups.push_back({"results",
                    {{"the keyword corrected from the bar while the first page loads", search, LISTS_KEYWORD,
                      "return; " LISTS_CORRECTED, readResultList, true, "expect searchTextField \"装备\""},
                     {"the keyword corrected from the bar while the next page loads", search, LISTS_RESULTS,
                      "swipe tableView up 5000; " LISTS_CORRECTED, readResultList, true,
                      "expect searchTextField \"装备\""}}});

  // The first road starts with no way to the screen at all: the goods list asks its page as it
  // opens, so opening it has to happen under the hold.
  groups.push_back({"goods",
                    {{"价格从低到高 chosen while the first page loads", goods, "",
                      LISTS_GOODS "; tap zoHeButton; tap 价格从低到高", readGoodsList, true, "expect 价格从低到高"},
                     {"价格从低到高 chosen while the next page loads", goods, LISTS_GOODS,
                      "swipe tableView up 5000; tap zoHeButton; tap 价格从低到高", readGoodsList, true,
                      "expect 价格从低到高"},
                     {"100-200元 confirmed while the next page loads", goods, LISTS_GOODS,
                      "swipe tableView up 5000; tap siftButton; tap 100-200元; tap 确定", readGoodsList, true}}});

  // A criterion changed while the first page of another, changed just before, loads.
  groups.push_back({"criteria",
                    {{"价格从低到高 chosen, then the keyword corrected from the bar while its page loads", search,
                      LISTS_RESULTS "; tap orderBtn1", "tap 价格从低到高; " LISTS_CORRECTED, readResultList, true,
                      "expect searchTextField \"装备\"; expect 价格从低到高"},
                     {"价格从低到高 chosen, then 100-200元 confirmed while its page loads", goods,
                      LISTS_GOODS "; tap zoHeButton", "tap 价格从低到高; tap siftButton; tap 100-200元; tap 确定",
                      readGoodsList, true, "expect 价格从低到高"}}});

  // A flick after new criteria, before the list reloads for them, asks once: the first page of
  // the new criteria rather than the next of the old.
  HeldListGroup flicks{"flicks", {}};
  // The two lists differ only in method, road, button names and reader, so the flick roads they
  // share are built once from this table.
  struct Sorted {
    const char* which;  // of the list, for messages
    const char* method;
    const char* to;
    const char* sortButton;
    const char* siftButton;
    ListReader read;
  };
  const Sorted lists[] = {{"", search, LISTS_RESULTS, "orderBtn1", "orderBtn2", readResultList},
                          {" on the goods list", goods, LISTS_GOODS, "zoHeButton", "siftButton", readGoodsList}};
  for (const Sorted& list : lists) {
    const std::string to = std::string(list.to) + "; tap ";
    const std::string flicked = std::string(list.which) + ", then a flick before the list reloads";
    // For the goods list this ends in "tap zoHeButton; at-once tap 价格从低到高; wait 0.3". The choice
    // is made at once and the wait is short so that the reload is still to come when walk sets its
    // hold, also at once, and the flick follows. If the choice settled first, the list would
    // already have reloaded and the flick would merely ask the next page.
    flicks.roads.push_back({"价格从低到高 chosen" + flicked, list.method,
                            to + list.sortButton + "; at-once tap 价格从低到高; wait 0.3", LISTS_FLICK, list.read, false,
                            "expect 价格从低到高"});
    flicks.roads.push_back({"100-200元 confirmed" + flicked, list.method,
                            to + list.siftButton + "; tap 100-200元; at-once tap 确定; wait 0.3", LISTS_FLICK, list.read});
  }
  // Each choice at once, so that the list still shows 金's rows when the finger flicks: 阿露娜远航,
  // its 电信一区, its 星港码头; 龙鳞纪元, 一区, 赤龙 and its camp 龙裔.
  flicks.roads.push_back({"a game chosen on the chooser, the panel closed, then a flick before the list reloads", search,
                          LISTS_RESULTS "; tap orderBtn0; at-once select view2/tableView 0 0; at-once tap orderBtn0; wait 0.3",
                          LISTS_FLICK, readResultList});
  // The chooser is closed by a second tap on orderBtn0, as in the game's road above; the server
  // and camp roads below end on their last choice without that tap.
  flicks.roads.push_back({"an area chosen on the chooser, the panel closed, then a flick before the list reloads", search,
                          LISTS_RESULTS "; tap orderBtn0; at-once select view2/tableView 0 0; "
                                        "at-once select view2/tableView 0 1; at-once tap orderBtn0; wait 0.3",
                          LISTS_FLICK, readResultList});
  // The repeated select is intended: the same view shows the next level after each choice, so the
  // first takes the area and the second the server.
  flicks.roads.push_back({"a server chosen on the chooser, then a flick before the list reloads", search,
                          LISTS_RESULTS "; tap orderBtn0; at-once select view2/tableView 0 0; "
                                        "at-once select view2/tableView 0 1; at-once select view2/tableView 0 1; wait 0.3",
                          LISTS_FLICK, readResultList});
  // One level deeper than the server's road, hence three equal selects: the area, the server and
  // then the camp. It starts from row 5 because that game has camps.
  flicks.roads.push_back({"a camp chosen on the chooser, then a flick before the list reloads", search,
                          LISTS_RESULTS "; tap orderBtn0; at-once select view2/tableView 5 0; "
                                        "at-once select view2/tableView 0 1; at-once select view2/tableView 0 1; "
                                        "at-once select view2/tableView 0 1; wait 0.3",
                          LISTS_FLICK, readResultList});
  // The group is moved in once its last road is added; nothing may be added to `flicks` after
  // this.
  groups.push_back(std::move(flicks));

  // The camps come quietly, the chooser open to another choice meanwhile (its areas and servers
  // come under an overlay that takes the finger's touches).
  groups.push_back({"chooser",
                    {{"斗笠江湖 chosen, then 龙鳞纪元 while the camps are on their way", camps, LISTS_CHOOSE_GOODS,
                      "tap 斗笠江湖; tap gameBtn; tap 龙鳞纪元", readCampLevel, true, "expect gameBtn \"龙鳞纪元\""},
                     {"王庭之刃 chosen on the results' chooser, then 龙鳞纪元 while the camps are on their way", camps,
                      LISTS_RESULTS "; tap orderBtn0",
                      "select view2/tableView 7 0; tap view2/gameBtn; select view2/tableView 5 0", readCampLevel, true,
                      "expect gameBtn \"龙鳞纪元\""}}});
  return groups;
}

}  // namespace

const std::vector<HeldListGroup>& heldListGroups() {
  // Built once and kept for the whole run, so the road pointers held by the cases of heldListCases
  // stay good.
  static const std::vector<HeldListGroup> groups = makeListGroups();
  return groups;
}

}  // namespace vorn::test

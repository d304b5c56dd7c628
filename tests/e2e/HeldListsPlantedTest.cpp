// The list pass names the fault it is there for, planted in a list of its own: a reload for a new
// keyword refused while a page is under way, the page of the old keyword shown when it comes. The
// sound form of the same list, whose paging the app's lists share, draws no complaint.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HeldLists.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/ListPaging.h"
#include "net/NetRestDoBaseModel.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "sim/Method.h"

namespace vorn::test {
namespace {

constexpr const char* kPlantedList = "zamet.test.list";
constexpr long long kPlantedPage = 15;

// A page of the planted list: {"keyword", "page"} in, the rows' names out.
class PlantedListPage : public NetRestDoBaseModel {
 public:
  std::vector<std::string> rows;
  void configMutablePamas() override {
    method = kPlantedList;
    vers = "1.0";
  }
  void downFinishConfigDataWith(const platform::Value& reply) override {
    for (const auto& row : reply["BizResult"]["Rows"].json())
      if (row.is_string()) rows.push_back(row.get<std::string>());
  }
};

platform::Value pageParams(const std::string& keyword, long long page) {
  return platform::Value(platform::Json{{"keyword", keyword}, {"page", page}});
}

// Forty rows a keyword, fifteen a page.
sim::Reply plantedPage(sim::Call& call) {
  const std::string keyword = call.paraInfo.value("keyword", "");
  const long long page = call.paraInfo.value("page", 1LL);
  nlohmann::json rows = nlohmann::json::array();
  for (long long n = (page - 1) * kPlantedPage + 1; n <= std::min(page * kPlantedPage, 40LL); ++n)
    rows.push_back(keyword + "-" + std::to_string(n));
  return sim::Reply::ok({{"Rows", rows}});
}

// A keyword field over a paged list of its rows. Its sound form pages with ListPaging; the fault
// planted pages as the two flags alone do, its new keyword asking the pull-down, which a page
// under way refuses, and every reply shown.
class PlantedListScreen : public BaseViewController, public ui::TableViewDataSource, public ui::TextFieldDelegate {
 public:
  bool reloadRefusedWhileAPageLoads = false;
  std::string keyword = "甲";
  std::vector<std::string> rows;
  bool isRefreshing = false;
  bool isLoadMore = false;

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    auto field = std::make_shared<ui::TextField>(ui::Rect{10, 10, 300, 30});
    field->setName("plantedKeyword");
    field->setText(keyword);
    field->setReturnKeyType(ui::ReturnKeyType::Search);
    field->setDelegate(std::shared_ptr<ui::TextFieldDelegate>(shared(this), this));
    view()->addSubview(field);
    table_ = std::make_shared<ui::TableView>(ui::Rect{0, 50, 320, 400});
    table_->setName("plantedTable");
    table_->setDataSource(std::shared_ptr<ui::TableViewDataSource>(shared(this), this));
    view()->addSubview(table_);
    std::weak_ptr<ui::ViewController> weak = ViewController::weak_from_this();
    auto screen = [weak] { return std::static_pointer_cast<PlantedListScreen>(weak.lock()); };
    table_->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([screen] {
      if (auto self = screen()) self->pullDown();
    }));
    table_->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([screen] {
      if (auto self = screen()) self->loadMore();
    }));
    paging_.bind(isRefreshing, isLoadMore, table_, [this] { return platform::Value(keyword); },
                 [this] {
                   if (auto page = page_.lock()) page->cancleOperation();
                 });
    table_->refreshHeader()->beginRefreshing();
  }

  long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->textLabel()->setText(rows[static_cast<std::size_t>(indexPath.row)]);
    return cell;
  }
  bool textFieldShouldReturn(ui::TextField& field) override {
    field.resignFirstResponder();
    keyword = field.text();
    if (reloadRefusedWhileAPageLoads) {
      table_->refreshHeader()->beginRefreshing();
    } else {
      paging_.reload();
    }
    return true;
  }

 private:
  void pullDown() {
    if (reloadRefusedWhileAPageLoads ? (isLoadMore || isRefreshing) : !paging_.beginPullDown()) {
      if (reloadRefusedWhileAPageLoads && isLoadMore) table_->refreshHeader()->endRefreshing();
      return;
    }
    isRefreshing = true;
    ask(1);
  }
  void loadMore() {
    if (reloadRefusedWhileAPageLoads ? (isLoadMore || isRefreshing) : !paging_.beginLoadMore()) return;
    isLoadMore = true;
    ask(static_cast<long long>(rows.size()) / kPlantedPage + 1);
  }
  void ask(long long page) {
    auto request = NetRestDoBaseModel::create<PlantedListPage>();
    request->view = table_;  // the keyword field stays in reach meanwhile
    page_ = request;
    const auto asked = paging_.asked(page == 1);
    const bool planted = reloadRefusedWhileAPageLoads;
    startScreenRequest(
        *this, request, pageParams(keyword, page),
        [asked, planted](PlantedListScreen& screen, const std::shared_ptr<PlantedListPage>& request) {
          if (!planted && !screen.paging_.counts(asked)) return;
          if (asked.firstPage) screen.rows.clear();
          screen.rows.insert(screen.rows.end(), request->rows.begin(), request->rows.end());
          if (!planted) screen.paging_.shown(asked);
          screen.ended();
        },
        [asked, planted](PlantedListScreen& screen) {
          if (planted) return screen.ended();
          if (!screen.paging_.counts(asked)) return;
          if (screen.paging_.failed(asked)) screen.rows.clear();
          screen.ended();
        });
  }
  void ended() {
    paging_.end();
    table_->reloadData();
  }

  std::shared_ptr<ui::TableView> table_;
  std::weak_ptr<PlantedListPage> page_;
  ListPaging paging_;
};

std::optional<ListReading> readPlantedList(const std::function<void()>& settle) {
  auto list = std::dynamic_pointer_cast<PlantedListScreen>(ui::CurrentScreen::capture().controller);
  if (!list) return std::nullopt;
  auto request = NetRestDoBaseModel::create<PlantedListPage>();
  request->modelLoadInfoWithPamaInfo(pageParams(list->keyword, 1), [] {}, [] {});
  settle();
  return ListReading{"the keyword " + list->keyword, list->rows, request->rows};
}

class HeldListsPlantedTest : public HeldListsTest {
 protected:
  void SetUp() override {
    HeldListsTest::SetUp();
    marketplace->registerMethod(kPlantedList, "1.0", plantedPage);
  }
  // The planted list, pushed on the home tab's stack as a screen of the app would be.
  void plant(bool reloadRefusedWhileAPageLoads) {
    beforeRoad = [this, reloadRefusedWhileAPageLoads] {
      auto screen = std::make_shared<PlantedListScreen>();
      screen->reloadRefusedWhileAPageLoads = reloadRefusedWhileAPageLoads;
      const auto shown = ui::CurrentScreen::capture();
      ASSERT_TRUE(shown.navigation);
      shown.navigation->pushViewController(screen, true);
      interpreter->settle();
    };
  }
};

// In every way the pass lets the pages go: together, and one by one in each order.
TEST_F(HeldListsPlantedTest, AReloadRefusedWhileAPageLoadsIsNamed) {
  const HeldListGroup planted{"planted",
                              {{"the keyword corrected while the next page loads", kPlantedList, "",
                                "swipe plantedTable up 5000; clear plantedKeyword; type plantedKeyword 乙; return",
                                readPlantedList, true}}};
  const auto cases = heldListCases(planted);
  for (const bool reloadRefused : {true, false}) {
    plant(reloadRefused);
    for (const auto& heldCase : cases) {
      SCOPED_TRACE(std::string(reloadRefused ? "the reload refused, " : "the sound list, ") + lettingGo(heldCase));
      const auto found = walk(heldCase);
      std::string said;
      std::vector<char> rules;
      for (const auto& misfit : found) {
        said += std::string("(") + misfit.rule + ") " + misfit.what + "\n";
        rules.push_back(misfit.rule);
      }
      if (reloadRefused) {
        EXPECT_EQ(rules, std::vector<char>{'l'}) << said;
      } else {
        EXPECT_TRUE(rules.empty()) << said;
      }
    }
  }
}

}  // namespace
}  // namespace vorn::test

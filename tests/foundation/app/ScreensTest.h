#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/BaseViewController.h"
#include "net/NetRestDoBaseModel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "sim/Marketplace.h"
#include "support/AppTest.h"

namespace vorn::test {

// What a screen heard: login states and reachability statuses.
struct Heard {
  std::vector<unsigned> login;
  std::vector<int> net;
};

// A plain screen that asks for both callbacks when it loads.
class ListeningScreen : public BaseViewController,
                        public UIViewControllerLoginStatusDelegate,
                        public UIViewControllerNetChangeDelegate {
 public:
  explicit ListeningScreen(std::shared_ptr<Heard> heard = std::make_shared<Heard>()) : heard(std::move(heard)) {}
  std::shared_ptr<Heard> heard;
  bool listenToNet = false;

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    setUserLoginStatusDelegate(shared(this));
    if (listenToNet) setNetListenerWithDelegate(shared(this));
  }
  void EventRespondWithUserLoginStatus(unsigned status) override { heard->login.push_back(status); }
  void NetStatusChangeWithStatus(int status) override { heard->net.push_back(status); }
};

// A screen under the name analytics records.
class OrderDetailViewController : public BaseViewController {};

// A table screen that asks for the login callback and counts keyboard hooks.
class ListeningTableScreen : public BaseTableViewController, public UITabViewControllerLoginStatusDelegate {
 public:
  explicit ListeningTableScreen(std::shared_ptr<Heard> heard = std::make_shared<Heard>())
      : BaseTableViewController(ui::TableViewStyle::Grouped), heard(std::move(heard)) {}
  std::shared_ptr<Heard> heard;
  int keyboardHides = 0;
  long sections = 3;

  void viewDidLoad() override {
    BaseTableViewController::viewDidLoad();
    setUserLoginStatusDelegate(shared(this));
  }
  void EventRespondWithUserLoginStatus(unsigned status) override { heard->login.push_back(status); }
  void keyBoardHidden() override { ++keyboardHides; }
  long numberOfSectionsInTableView(ui::TableView&) override { return sections; }
  long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
};

// A request of the test method "zamet.test.echo", which answers what it was given.
class EchoRequest : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override {
    method = "zamet.test.echo";
    vers = "1.0";
  }
};

// The app's window with a tab bar whose first tab is a navigation stack with `home` on it, all
// shown; the local marketplace is started on demand.
class ScreensTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the local marketplace with the echo method and points the app at it.
  void startMarketplace();
  // Starts an echo request (loud) with callbacks that count.
  std::shared_ptr<EchoRequest> startEcho(int* successes, int* failures);
  // Presents `root` in a new BaseNavigationController from the screen on top and lets it appear.
  std::shared_ptr<BaseNavigationController> presentFlow(const std::shared_ptr<ui::ViewController>& root);
  // The controller on top of the window (the root or what it presents, outermost last).
  std::shared_ptr<ui::ViewController> topController() const;

  std::shared_ptr<ui::TabBarController> tabs;
  std::shared_ptr<ui::NavigationController> homeNav;
  std::shared_ptr<ListeningScreen> home;
  std::shared_ptr<ui::Window> window;
  std::unique_ptr<sim::Marketplace> marketplace;
};

}  // namespace vorn::test

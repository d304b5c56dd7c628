// A small app built from the platform, behind the same host interface as the real app: the
// interpreter's tests drive it, since it has what the commands reach (text fields, alerts,
// tables with sections and deletable rows, pushed and presented screens, a web view).
#include "DemoApp.h"

#include <memory>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "vorn/AppHost.h"

namespace vorn::cli {

namespace {

// DemoApp::start registers a page under this address and DemoAboutScreen requests it, so both must
// use the one constant: the title "关于 Vorn" that the web view shows belongs to this address.
constexpr const char* kAboutPage = "http://m.vorn.test/about";

// Sets a 20-point margin on both sides: on a screen 320 wide the label runs from x 20 to 300. The
// name is what a command's NAME argument and the lines of `show` refer to. The caller still has to
// add the label to a view.
std::shared_ptr<ui::Label> makeLabel(const std::string& name, const std::string& text, double y) {
  auto label = std::make_shared<ui::Label>(ui::Rect{20, y, ui::Screen::mainScreen().bounds().width() - 40, 30});
  label->setName(name);
  label->setText(text);
  return label;
}

// Has the same margins as makeLabel but is 44 high. The button does nothing until the caller adds
// a target.
std::shared_ptr<ui::Button> makeButton(const std::string& name, const std::string& title, double y) {
  auto button = std::make_shared<ui::Button>(ui::Rect{20, y, ui::Screen::mainScreen().bounds().width() - 40, 44});
  button->setName(name);
  button->setTitle(title);
  return button;
}

// Shown as the root of its own navigation controller, so there is no back button to leave by. Its
// left item takes that place, and the `back` command uses it too.
class DemoAboutScreen : public ui::ViewController {
 public:
  void viewDidLoad() override {
    setTitle("关于");
    view()->addSubview(makeLabel("aboutText", "Vorn 演示，应用外壳接入前使用", 100));
    auto web = std::make_shared<ui::WebView>(ui::Rect{0, 140, ui::Screen::mainScreen().bounds().width(), 300});
    web->setName("webView");
    view()->addSubview(web);
    web->loadRequest(ui::URLRequest(kAboutPage));
    auto close = ui::BarButtonItem::withTitle("关闭", ui::BarButtonItemStyle::Plain);
    close->setName("closeItem");
    close->setTarget(this, &DemoAboutScreen::closeClick);
    navigationItem()->setLeftBarButtonItem(close);
  }
  // The screen was presented, not pushed, so it has to be dismissed; popping its navigation stack
  // would not close it.
  void closeClick() { dismissViewControllerAnimated(true); }
};

class DemoDetailScreen : public ui::ViewController {
 public:
  void viewDidLoad() override {
    setTitle("详情");
    view()->addSubview(makeLabel("detailText", "这是一个被推入的页面", 100));
  }
};

class DemoHomeScreen : public ui::ViewController, public ui::AlertViewDelegate, public ui::TextFieldDelegate {
 public:
  // These stay null until viewDidLoad has run. Code that reaches them from outside has to load the
  // view first, as DemoApp does before showEvent.
  std::shared_ptr<ui::Label> welcome;
  std::shared_ptr<ui::TextField> nameField;
  std::shared_ptr<ui::Button> greetButton;
  std::shared_ptr<ui::Button> detailButton;
  std::shared_ptr<ui::Label> answerLabel;
  std::shared_ptr<ui::Label> lastEvent;

  void viewDidLoad() override {
    setTitle("首页");
    welcome = makeLabel("welcome", "欢迎使用 Vorn", 80);
    nameField = std::make_shared<ui::TextField>(ui::Rect{20, 120, ui::Screen::mainScreen().bounds().width() - 40, 30});
    nameField->setName("nameField");
    nameField->setPlaceholder("你的名字");
    nameField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    nameField->setDelegate(shared(this));
    greetButton = makeButton("greetButton", "打招呼", 170);
    greetButton->addTarget(this, &DemoHomeScreen::greetClick, ui::ControlEvent::TouchUpInside);
    detailButton = makeButton("detailButton", "详情", 224);
    detailButton->addTarget(this, &DemoHomeScreen::detailClick, ui::ControlEvent::TouchUpInside);
    answerLabel = makeLabel("answerLabel", "", 280);
    lastEvent = makeLabel("lastEvent", "", 320);
    // The frames leave gaps, so no view covers another: the field ends at 150, the greet button
    // spans 170 to 214, the detail button 224 to 268, and the labels start at 280 and 320.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{welcome, nameField, greetButton, detailButton,
                                                                          answerLabel, lastEvent}) {
      view()->addSubview(v);
    }
    auto about = ui::BarButtonItem::withTitle("关于", ui::BarButtonItemStyle::Plain);
    about->setName("aboutItem");
    about->setTarget(this, &DemoHomeScreen::aboutClick);
    navigationItem()->setRightBarButtonItem(about);
  }

  // An empty field greets "朋友". With "a; b" typed, the message is "你好，a; b". The screen passes
  // itself as the alert's delegate, so the choice comes back through clickedButtonAtIndex.
  void greetClick() {
    auto name = nameField->text().empty() ? std::string("朋友") : nameField->text();
    ui::AlertView::make("你好", "你好，" + name, shared(this), "取消", {"确定"})->show();
  }
  void detailClick() { navigationController()->pushViewController(std::make_shared<DemoDetailScreen>(), true); }
  void aboutClick() {
    presentViewController(ui::NavigationController::withRoot(std::make_shared<DemoAboutScreen>()), true);
  }
  // Compares with the alert's own cancel index, so it does not depend on how the buttons are
  // numbered. The alert has two buttons, so an index other than cancel's is "确定".
  void clickedButtonAtIndex(ui::AlertView& alert, int index) override {
    answerLabel->setText(index == alert.cancelButtonIndex() ? "已取消" : "已确认");
  }
  // Giving up first responder ends the editing, which is why `show` no longer prints "editing"
  // after a `return` command.
  bool textFieldShouldReturn(ui::TextField& field) override {
    field.resignFirstResponder();
    return true;
  }
  // Keeps just the latest event, as each text replaces the one before. lastEvent must exist by
  // now, so the view has to be loaded.
  void showEvent(const std::string& text) { lastEvent->setText(text); }
};

class DemoMeScreen : public ui::ViewController {
 public:
  void viewDidLoad() override {
    setTitle("我的");
    view()->addSubview(makeLabel("notifyLabel", "接收推送", 100));
    auto toggle = std::make_shared<ui::Switch>(ui::Rect{250, 100, 51, 31});
    toggle->setName("notifySwitch");
    // Starts on, so that the first tap turns it off, a change a test can see. On a screen 320 wide
    // the label reaches x 300 and the switch starts at 250; added after the label, the switch lies
    // on top of it.
    toggle->setOn(true);
    view()->addSubview(toggle);
  }
};

// A list with sections, a section index and rows that can be cleared by a swipe.
class DemoMessagesScreen : public ui::TableViewController {
 public:
  // The table's one source of data: section and row numbers index straight into it, and
  // commitEditingStyle removes rows from it. The order of the groups is also the order of the
  // index titles.
  std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
      {"通知", {"系统消息", "订单助手", "交易提醒"}}, {"客服", {"在线客服"}}};

  void viewDidLoad() override { setTitle("消息"); }
  long numberOfSectionsInTableView(ui::TableView&) override { return static_cast<long>(groups.size()); }
  long numberOfRowsInSection(ui::TableView&, long section) override {
    return static_cast<long>(groups[static_cast<std::size_t>(section)].second.size());
  }
  // A reused cell still carries the text of its former row, so text and accessory are set on each
  // call, for new and reused cells alike.
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override {
    auto cell = table.dequeueReusableCellWithIdentifier("MessageCell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "MessageCell");
    cell->textLabel()->setText(groups[static_cast<std::size_t>(ip.section)].second[static_cast<std::size_t>(ip.row)]);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, long section) override {
    return groups[static_cast<std::size_t>(section)].first;
  }
  // One character per section, in the order of `groups`. The list is written out by hand, so a new
  // group needs its title here too.
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override { return {"通", "客"}; }
  // Rows of the first group can be cleared and those of "客服" cannot, which gives a swipe both a
  // row that accepts it and one that refuses it.
  bool canEditRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override { return ip.section == 0; }
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return "清空";
  }
  // The row leaves the data before the table is told, since the table's row count has to agree
  // with numberOfRowsInSection after the deletion. Clearing [0,1] leaves two rows in section 0 and
  // three in the table.
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle, ui::IndexPath ip) override {
    auto& rows = groups[static_cast<std::size_t>(ip.section)].second;
    rows.erase(rows.begin() + ip.row);
    table.deleteRowsAtIndexPaths({ip}, ui::TableViewRowAnimation::Automatic);
  }
  // Clears the selection before pushing, so the row is not still highlighted when the user comes
  // back to the list.
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath) override {
    table.deselectRowAtIndexPath(*table.indexPathForSelectedRow(), true);
    navigationController()->pushViewController(std::make_shared<DemoDetailScreen>(), true);
  }
};

class DemoApp : public AppHost {
 public:
  // Registers the page before any screen can ask for it, then puts each screen in its own
  // navigation controller, so a push in one tab leaves the others where they were. It cannot fail,
  // so the error text is left untouched.
  bool start(const AppConfig&, std::string&) override {
    ui::WebPages::registerPage(kAboutPage, {.title = "关于 Vorn"});
    home_ = std::make_shared<DemoHomeScreen>();
    auto homeNav = ui::NavigationController::withRoot(home_);
    homeNav->tabBarItem()->setTitle("首页");
    auto meNav = ui::NavigationController::withRoot(std::make_shared<DemoMeScreen>());
    meNav->tabBarItem()->setTitle("我的");
    auto messagesNav = ui::NavigationController::withRoot(std::make_shared<DemoMessagesScreen>());
    messagesNav->tabBarItem()->setTitle("消息");
    auto tabs = std::make_shared<ui::TabBarController>();
    // The order here gives the tabs their numbers, counted from 0: `tab 1` opens "我的" and `tab 2`
    // opens "消息".
    tabs->setViewControllers({homeNav, meNav, messagesNav});
    window_ = ui::Window::makeKeyWindowWithRoot(tabs);
    return true;
  }
  bool openURL(const std::string& url, std::string&) override {
    // Asking for the view makes sure viewDidLoad has run and lastEvent exists, even if the event
    // comes before the screen was first shown. The other event methods do the same.
    home_->view();
    home_->showEvent("打开: " + url);
    return true;
  }
  bool receiveRemoteNotification(const platform::Value& payload, std::string&) override {
    home_->view();
    home_->showEvent("推送: " + payload.description());
    return true;
  }
  void becomeActive() override {
    home_->view();
    home_->showEvent("回到前台");
  }
  void enterBackground() override {
    home_->view();
    home_->showEvent("进入后台");
  }
  void terminate() override {}

 private:
  std::shared_ptr<ui::Window> window_;
  // Kept besides the window so that outside events can reach the home screen whichever tab is
  // showing.
  std::shared_ptr<DemoHomeScreen> home_;
};

}  // namespace

// The one way to get the app from outside, as its class is local to this source. Nothing is built
// until start is called.
std::unique_ptr<AppHost> makeDemoApp() { return std::make_unique<DemoApp>(); }

}  // namespace vorn::cli

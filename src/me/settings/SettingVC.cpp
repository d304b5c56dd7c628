/*
 * Runs the settings list with its cache clearing and log-out, the about page, a plain text page
 * and the lost-password tip. Views are built in loadView and kept through weak references, then
 * filled and wired in viewDidLoad. Clearing the cache gathers a result from each store and turns
 * them into one message, whose exact wording also decides between the success and error display.
 * Screens are made by storyboard name, so the registrations at the end have to agree with the
 * names used for lookup.
 */
#include "me/settings/SettingVC.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/HandleHelp.h"
#include "foundation/app/AppLinks.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/core/Home.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewCell.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

constexpr const char* kSettingCell = "SettingCell";
const ui::Color kHairline{215 / 255.0, 217 / 255.0, 215 / 255.0, 1};
constexpr const char* kAllCleared = "清理完毕";

// One of what 清除缓存 empties, as the user knows it, and whether it was emptied.
struct ClearedPart {
  // Points at a string literal, so the struct owns nothing and may be copied freely.
  const char* name;
  bool cleared;
};

// What the user is told of a clear: done, failed, or what was emptied and what was not
// ("图片已清理，足迹和搜索记录未能清理").
std::string clearedText(const std::vector<ClearedPart>& parts) {
  // For example, web pictures and records emptied but chat pictures not gives
  // "网络图片、足迹和搜索记录已清理，聊天图片未能清理".
  std::string cleared, failed;
  for (const auto& part : parts) {
    std::string& list = part.cleared ? cleared : failed;
    // The separator goes in front of every name but a list's first, so no trailing one has to be
    // cut off.
    list += (list.empty() ? "" : "、") + std::string(part.name);
  }
  // Tested before the cleared list, so an empty list of parts also counts as all done.
  if (failed.empty()) return kAllCleared;
  if (cleared.empty()) return "清理失败，请稍后再试";
  return cleared + "已清理，" + failed + "未能清理";
}

// Empties a file where it lies, which takes no room on the disk (a new file written in its place
// would); one not there (or a link) is written empty. False when the disk refused either.
bool emptyFile(const std::filesystem::path& file) {
  std::error_code ec;
  // symlink_status looks at the link itself and does not follow it. With status(), a link to a
  // regular file would reach resize_file, which would cut the file it points to.
  const auto type = std::filesystem::symlink_status(file, ec).type();
  if (type == std::filesystem::file_type::regular) {
    std::filesystem::resize_file(file, 0, ec);
    return !ec;
  }
  if (type == std::filesystem::file_type::none) return false;  // the disk would not tell of it
  return platform::writeFileAtomically(file, "");
}

}  // namespace

// ---- settings

void SettingVC::loadView() {
  BaseViewController::loadView();
  const auto bounds = view()->bounds();
  // Leaves 100 points at the foot for the button. In a view 667 high the list ends at 567 and the
  // button runs from 587 to 631.
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height() - 100});
  table->setName("tableView");
  // The list fills the view over the log-out button, which keeps to the foot of the view.
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(table);
  // The member is a weak reference and the local pointer ends with this method, so it is the view
  // that keeps the table alive. Hence the lock() before each later use.
  tableView = table;
  auto button = ui::Button::outlet(ui::Rect{15, bounds.height() - 80, bounds.width() - 30, 44});
  button->setName("logOutBtn");
  // The flexible top margin keeps the button's distance from the bottom edge when the view's
  // height changes.
  button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  button->setTitle("退出登录");
  view()->addSubview(button);
  logOutBtn = button;
}

void SettingVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem()->setTitle("设置");
  setAutomaticallyAdjustsScrollViewInsets(false);
  setEdgesForExtendedLayout(0);
  // The order is fixed: cellForRowAtIndexPath and didSelectRowAtIndexPath go by row number, 0 for
  // clearing and 1 for the about page. Moving or inserting an entry means changing both.
  dataArr = {"清除缓存", "关于"};
  if (auto table = tableView.lock()) {
    auto self = shared(this);
    table->setDataSource(self);
    table->setDelegate(self);
    table->registerClass<ui::TableViewCell>(kSettingCell);
    // Half a point high, it draws the closing line under the last row.
    auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, view()->bounds().width(), 0.5});
    footer->setBackgroundColor(kHairline);
    table->setTableFooterView(footer);
  }
  if (auto button = logOutBtn.lock()) {
    auto user = NetCenter::defaultCenter()->loginUser();
    // Decided once, when the view loads; a later change of login does not show or hide the button
    // by itself.
    button->setHidden(!(user && user->isLogin));
    button->addTarget(this, &SettingVC::logOut, ui::ControlEvent::TouchUpInside);
  }
}

long SettingVC::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArr.size()); }

std::shared_ptr<ui::TableViewCell> SettingVC::cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kSettingCell, indexPath);
  cell->textLabel()->setText(dataArr.at(indexPath.row));
  // Clearing happens in place, so its row has no arrow; the other row opens a screen.
  cell->setAccessoryType(indexPath.row == 0 ? ui::TableViewCellAccessoryType::None
                                            : ui::TableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

void SettingVC::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row == 0) {
    ui::ProgressOverlay::show();
    const std::string told = clearAllCache();
    // The text doubles as the success flag, so clearedText must return kAllCleared only when
    // nothing failed. A partial clear is shown as an error, with the parts named.
    if (told == kAllCleared) {
      ui::ProgressOverlay::dismissWithSuccess(told);
    } else {
      ui::ProgressOverlay::dismissWithError(told);
    }
  } else if (indexPath.row == 1) {
    auto about = UIKitHelper::getMyVornStoryBoard()->instantiateViewControllerWithIdentifier("GuanYuController");
    if (!about) return;
    about->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(about, true);
  }
}

// Each store is emptied in its own statement and its result kept, so a failure in one does not
// stop the next. Joining the calls with && would skip the rest after the first false.
std::string SettingVC::clearAllCache() {
  const bool pictures = ui::RemoteImages::clearDisk();
  // The chat's pictures too, but for those of messages still to be sent.
  const bool chatFiles = platform::outside::InstantMessaging::shared()->clearCachedFiles();
  // An empty file kept for the record; the recently chosen games live in the user defaults and stay.
  const bool categories = emptyFile(HandleHelp::getSearchDataAssn("CategoryHistory"));
  const bool stored = DBManger::shareDBManager()->clearData();
  // The pictures are one to the user while both went, or neither.
  std::vector<ClearedPart> parts;
  // Equal results, both true or both false, give the single entry "图片"; only differing ones need
  // two names to say which pictures remain.
  if (pictures == chatFiles) {
    parts.push_back({"图片", pictures});
  } else {
    parts.push_back({"网络图片", pictures});
    parts.push_back({"聊天图片", chatFiles});
  }
  // History file and database form one entry, reported as cleared only if both were. Both calls
  // have already run, so && skips no work here.
  parts.push_back({"足迹和搜索记录", categories && stored});
  return clearedText(parts);
}

void SettingVC::logOut(ui::Control&) {
  // The session ends first, so the coordinator acts when the user is already logged out.
  NetCenter::defaultCenter()->LoginOut();
  // The coordinator closes this flow with every other screen of the user's and asks for a login.
  GlobalCoordinator::sharedInstance()->loginEnded();
}

// ---- about

GuanYuController::GuanYuController() : BaseTableViewController(ui::TableViewStyle::Grouped) {
  // Made in the constructor and held strongly, because no view owns it until viewDidLoad puts it
  // in the header. The 320 width is provisional; the real frame is set there.
  versionLabel_ = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, 30});
  versionLabel_->setName("versons");
  // A second, weak handle on the same label, which getVerson writes through.
  versons = versionLabel_;
  auto row = std::make_shared<ui::TableViewCell>(ui::Rect{0, 0, 320, 44});
  row->textLabel()->setText("软件许可协议");
  row->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  // One section with one fixed row, which is why didSelectRowAtIndexPath does not look at the
  // index path.
  setStaticSections({StaticSection{std::nullopt, std::nullopt, 0, ui::kTableViewAutomaticDimension, {row}}});
}

void GuanYuController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  navigationItem()->setTitle("关于");
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, view()->bounds().width(), 120});
  // From 80 to 110 inside the header of 120, which leaves 10 points below the text.
  versionLabel_->setFrame({0, 80, view()->bounds().width(), 30});
  versionLabel_->setTextAlignment(ui::TextAlignment::Center);
  header->addSubview(versionLabel_);
  tableView()->setTableHeaderView(header);
  // Writes the version into the label and counts the visit, so it runs once per loaded view, not
  // on each appearance.
  UIConfig();
}

void GuanYuController::UIConfig() {
  platform::outside::Analytics::shared()->event("kUMMeInfoAppInfoClick");
  getVerson();
}

void GuanYuController::getVerson() {
  // A short version of 2.1 reads "版本:2.1".
  if (auto label = versons.lock()) label->setText("版本:" + platform::Bundle::main()->shortVersionString());
}

void GuanYuController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  auto page = handOverTo<SignShouCeController>(
      UIKitHelper::getMainStoryBoard()->instantiateViewControllerWithIdentifier("SignShouCeController"));
  if (!page) return;
  // Content and title have to be set before the push, because the page reads them in its
  // viewDidLoad. If the resource can't be read, the page still opens, titled but without the text.
  page->setContent(platform::Bundle::main()->contentsOfResource("softCopyRight", "txt").value_or(""));
  page->setNavTitle("软件许可协议");
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

// ---- text page

void SignShouCeController::loadView() {
  BaseViewController::loadView();
  auto text = std::make_shared<ui::TextView>(view()->bounds());
  text->setName("textView");
  text->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(text);
  textView = text;
}

void SignShouCeController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto text = textView.lock()) {
    text->setDelegate(shared(this));
    // An empty content leaves the text view as loadView made it, and an empty NavTitle likewise
    // leaves the title alone.
    if (!content.empty()) text->setText(content);
  }
  if (!NavTitle.empty()) navigationItem()->setTitle(NavTitle);
}

// ---- lost-password tip

void MeShowTishiViewController::loadView() {
  BaseViewController::loadView();
  auto tip = std::make_shared<ui::Label>(ui::Rect{15, 40, view()->bounds().width() - 30, 60});
  tip->setName("tipLabel");
  // Zero means no limit on lines, so the sentence wraps instead of being cut off on narrow
  // screens.
  tip->setNumberOfLines(0);
  tip->setText("该账号暂不支持在手机上找回密码，请到网站找回。");
  view()->addSubview(tip);
  auto button = ui::Button::outlet(ui::Rect{15, 120, view()->bounds().width() - 30, 44});
  button->setName("goButton");
  button->setTitle("去网站找回密码");
  button->addTarget(this, &MeShowTishiViewController::click, ui::ControlEvent::TouchUpInside);
  view()->addSubview(button);
}

std::string MeShowTishiViewController::lostPasswordAddress() {
  return AppLinks::pageAddress("links.passportWebHost", "/User/LostPassword");
}

void MeShowTishiViewController::click(ui::Control&) {
  // Leaves the app for the system's handler of the address; this screen stays as it is underneath.
  platform::Application::shared()->openURL(lostPasswordAddress());
}

// Ties each scene name to its class. A name has to equal the identifier passed to
// instantiateViewControllerWithIdentifier, as "GuanYuController" does in SettingVC, and the
// storyboard has to match too: the text page is under "Main", the others under "MyVorn".
void registerSettingScenes() {
  ui::Storyboard::registerScene<SettingVC>("MyVorn", "SettingVC");
  ui::Storyboard::registerScene<GuanYuController>("MyVorn", "GuanYuController");
  ui::Storyboard::registerScene<SignShouCeController>("Main", "SignShouCeController");
  ui::Storyboard::registerScene<MeShowTishiViewController>("MyVorn", "MeShowTishiViewController");
}

}  // namespace vorn

/*
 * Shows the chosen channels as a row of title buttons and the picked channel's page below them.
 * configScrollView fills itemdata and builds one button per entry; selectedIndex, a position in
 * itemdata, ties the button, the channel and the page together. Picking a title changes
 * selectedIndex, restyles the buttons and loads the page. Since a rebuild can move positions,
 * shownChannelId_ remembers the page's channel by id, and followShownChannel turns it back into a
 * position. Load failures and net status changes hide the web view, which uncovers the reload
 * control behind it.
 */
#include "news/screens/NewsIndexViewController.h"

#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "news/records/NewsItem.h"
#include "news/screens/AddNewsItemsButton.h"
#include "news/screens/NewsDetailViewController.h"
#include "news/screens/NewsPageProgress.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextMetrics.h"
#include "store/SettingProfileManager.h"

namespace vorn {

namespace {

constexpr double kEntryWidth = 40;
constexpr double kTitleSize = 16;
constexpr double kShownTitleSize = 19;
// Added to each title's measured width. It also leaves room for the larger font of the shown
// title: a name 32 wide at size 16 grows to about 38 at size 19, well inside its 62-wide button.
constexpr double kTitlePadding = 30;

const ui::Color kTitleGrey = ui::Color::colorWithWhite(154 / 255.0);
const ui::Color kAccent = ui::Color::rgba(1.0, 0.4, 0.0, 1.0);

}  // namespace

// The progress bar needs no removal here: it lies in the strip, which is part of this screen's own
// view.
NewsIndexViewController::~NewsIndexViewController() { NewsPageProgress::detach(webView.lock(), webViewProgressProxy); }

void NewsIndexViewController::loadView() {
  BaseViewController::loadView();
  auto root = view();
  const double width = root->bounds().width();
  const double height = root->bounds().height();

  auto strip = std::make_shared<ui::View>(ui::Rect{0, 0, width, kStripHeight});
  strip->setName("NewsItems");
  strip->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  root->addSubview(strip);
  NewsItems = strip;
  // The titles take the strip less the entry button: on a 320-wide screen they get 280 and the
  // button starts at x 280.
  auto titles = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, width - kEntryWidth, kStripHeight});
  titles->setName("NewsItmesScrollView");
  titles->setShowsHorizontalScrollIndicator(false);
  strip->addSubview(titles);
  NewsItmesScrollView = titles;
  auto entry = std::make_shared<AddNewsItemsButton>(ui::Rect{width - kEntryWidth, 0, kEntryWidth, kStripHeight});
  entry->setName("addNewsItems");
  entry->setImage(ui::Image::imageNamed("NewsAddItems"));
  entry->addTarget(this, &NewsIndexViewController::addNewsItemsClick, ui::ControlEvent::TouchUpInside);
  strip->addSubview(entry);
  addNewsItems = entry;

  // Behind the page: a tap shows it again and reloads the channel after a failure.
  auto reload = std::make_shared<ui::Control>(ui::Rect{0, kStripHeight, width, height - kStripHeight});
  reload->setName("reloadControl");
  reload->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  reload->addTarget(this, &NewsIndexViewController::ClickScreen, ui::ControlEvent::TouchUpInside);
  root->addSubview(reload);
  auto web = std::make_shared<ui::WebView>(ui::Rect{0, kStripHeight, width, height - kStripHeight});
  web->setName("webView");
  web->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  // Must come after the reload control to lie above it; the control gets taps only while the web
  // view is hidden.
  root->addSubview(web);
  webView = web;
}

void NewsIndexViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem()->setTitle("资讯");
  configHigher();
  // The relay has to be the web view's delegate before the first load, or that load's progress and
  // link checks would be missed.
  configUi();
  // Fills itemdata, which the next two calls depend on: the first marks the button at
  // selectedIndex, the second loads that entry's address.
  configScrollView();
  updateSelectedNewsItem();
  loadWebViewRequest();
  setNetListenerWithDelegate(shared(this));
}

void NewsIndexViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The chooser may have changed the choice meanwhile, so the strip is rebuilt. followShownChannel
  // then corrects selectedIndex, and must do so before the titles are marked by it.
  configScrollView();
  followShownChannel();
  updateSelectedNewsItem();
  if (auto entry = addNewsItems.lock()) entry->setIsNewItem(SettingProfileManager::isNewItems());
}

void NewsIndexViewController::configHigher() {
  itemdata.clear();
  selectedIndex = 0;
}

void NewsIndexViewController::configUi() {
  // Along the bottom edge of the strip.
  const auto page = NewsPageProgress::attach(webView.lock(), shared(this), kStripHeight);
  webViewProgressProxy = page.relay;
  webViewProgressView = page.bar;
  if (auto strip = NewsItems.lock()) strip->addSubview(webViewProgressView);
}

// Rebuilds itemdata and the buttons together, so that a button's tag matches its channel's
// position. It leaves selectedIndex and the page alone; callers bring those into line afterwards.
void NewsIndexViewController::configScrollView() {
  itemdata.clear();
  auto titles = NewsItmesScrollView.lock();
  if (!titles) return;
  // Walks a copy of the list, because each removal changes the scroll view's own subviews.
  for (const auto& child : std::vector<std::shared_ptr<ui::View>>(titles->subviews())) child->removeFromSuperview();

  const platform::Value chosen = SettingProfileManager::getSelectedNewsItems();
  if (const auto all = SettingProfileManager::getAllNewsItems()) {
    for (const auto& item : all->allItems) {
      // The choice is keyed by the id as decimal text, so channel 2 is looked up as "2". The strip
      // keeps the order of the stored list, not the order of choosing.
      if (item && !chosen[item->id.stringValue()].isNil()) itemdata.push_back(item);
    }
  }
  double x = 0;
  for (std::size_t i = 0; i < itemdata.size(); ++i) {
    const std::string name = itemdata[i]->name.stringValue();
    const double textWidth = ui::TextMetrics::sizeWithFont(name, ui::Font::systemFontOfSize(kTitleSize)).width;
    auto button = std::make_shared<ui::Button>(ui::Rect{x, 0, textWidth + kTitlePadding, kStripHeight});
    button->setName("newsItem" + std::to_string(i));
    button->setTitle(name);
    button->setTitleColor(kTitleGrey);
    button->setTitleColor(kAccent, ui::ControlStates::Selected);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(kTitleSize));
    // The tag carries the position: the button at position 3 gets 203, and itemClick subtracts the
    // base again.
    button->setTag(kItemTagBase + static_cast<long>(i));
    button->addTarget(this, &NewsIndexViewController::itemClick, ui::ControlEvent::TouchUpInside);
    titles->addSubview(button);
    // Buttons stand edge to edge: after a first title 32 wide the second button starts at x 62.
    // The final x is the content width to scroll over.
    x += textWidth + kTitlePadding;
  }
  titles->setContentSize({x, kStripHeight});
}

void NewsIndexViewController::followShownChannel() {
  // No page has been loaded for a channel, so there is none to follow.
  if (!shownChannelId_) return;
  for (std::size_t i = 0; i < itemdata.size(); ++i) {
    if (itemdata[i]->id.intValue() == *shownChannelId_) {
      // With channels 2, 5 and 7 and 7 on show, dropping 5 moves it from position 2 to 1. Only the
      // position changes; returning without a load keeps the page as the reader left it.
      selectedIndex = static_cast<long>(i);
      return;
    }
  }
  // The shown channel has left the strip, so the first one takes over and its page is loaded.
  selectedIndex = 0;
  loadWebViewRequest();
}

void NewsIndexViewController::updateSelectedNewsItem() {
  auto titles = NewsItmesScrollView.lock();
  if (!titles) return;
  for (const auto& child : titles->subviews()) {
    auto button = std::dynamic_pointer_cast<ui::Button>(child);
    if (!button) continue;
    // Compares tags rather than places among the subviews, so a subview that is not one of the
    // title buttons can't shift the count.
    const bool shown = button->tag() == selectedIndex + kItemTagBase;
    button->setSelected(shown);
    // The shown channel's title is larger.
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(shown ? kShownTitleSize : kTitleSize));
  }
}

void NewsIndexViewController::itemClick(ui::Control& sender) {
  // A tap on the channel already shown neither reloads its page nor counts as an event.
  if (sender.tag() == selectedIndex + kItemTagBase) return;
  selectedIndex = sender.tag() - kItemTagBase;
  updateSelectedNewsItem();
  loadWebViewRequest();
  // The event name ends in the position within the strip, not the channel id.
  platform::outside::Analytics::shared()->event("kUMZiXunUserSelectedItem" + std::to_string(selectedIndex));
}

void NewsIndexViewController::loadWebViewRequest() {
  // No chosen channel is in the stored list: nothing to show.
  if (selectedIndex < 0 || selectedIndex >= static_cast<long>(itemdata.size())) {
    shownChannelId_.reset();
    return;
  }
  const auto& item = itemdata[static_cast<std::size_t>(selectedIndex)];
  // Kept by id because selectedIndex loses its meaning once the strip is rebuilt.
  shownChannelId_ = item->id.intValue();
  platform::outside::Analytics::shared()->event(item->name.stringValue());
  if (auto web = webView.lock()) web->loadRequest(ui::URLRequest::requestWithURL(item->url.stringValue()));
}

void NewsIndexViewController::addNewsItemsClick(ui::Control&) {
  SettingProfileManager::setNewsItemsWarn(false);
  auto chooser = UIKitHelper::getNewsStoryBoard()->instantiateViewControllerWithIdentifier("NewsAddNewsItemsViewController");
  if (!chooser) return;
  if (auto navigation = navigationController()) navigation->pushViewController(chooser, true);
}

void NewsIndexViewController::ClickScreen(ui::Control&) {
  if (auto web = webView.lock()) web->setHidden(false);
  loadWebViewRequest();
}

void NewsIndexViewController::NetStatusChangeWithStatus(int status) {
  auto web = webView.lock();
  if (!web) return;
  if (status == 0) {
    // Uncovers the reload control, whose tap shows the web view again and loads the channel.
    web->setHidden(true);
  } else if (status == 1 || status == 2) {
    // Brings back the page as it was, without a new load. Any other status leaves the web view as
    // it is.
    web->setHidden(false);
    updateSelectedNewsItem();
  }
}

bool NewsIndexViewController::shouldStartLoadWithRequest(ui::WebView&, const ui::URLRequest& request,
                                                         ui::WebViewNavigationType) {
  // Channel pages are addresses of that form; everything else is an article.
  if (request.url.rfind("module") != std::string::npos) return true;
  auto screen = UIKitHelper::getNewsStoryBoard()->instantiateViewControllerWithIdentifier("NewsDetailViewController");
  if (!screen) return false;
  // The request is handed over before the push, since the article screen loads it as soon as its
  // view does.
  if (auto article = handOverTo<NewsDetailViewController>(screen)) article->setReq(request);
  screen->setHidesBottomBarWhenPushed(true);
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
  // Refusing the load here keeps the channel page in place beneath the article, ready for the way
  // back.
  return false;
}

void NewsIndexViewController::didFailLoadWithError(ui::WebView& web, const ui::WebError&) { web.setHidden(true); }

void NewsIndexViewController::updateProgress(ui::WebViewProgress&, double progress) {
  if (webViewProgressView) webViewProgressView->setProgress(progress, true);
}

}  // namespace vorn

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "platform/ui/WebView.h"

namespace vorn {

class AddNewsItemsButton;
class NewsItem;

// The news: a strip of the chosen channels' titles over one web view that shows the page of the
// channel picked in the strip, and a button to the channel chooser that carries a dot while a
// channel is new. Links inside a channel page ("module" addresses) load in place; any other
// link opens the article screen. The strip is rebuilt each time the screen comes into view; the
// page shown stays unless its channel was dropped, when the first chosen channel is shown.
// Main run loop only.
class NewsIndexViewController : public BaseViewController,
                                public UIViewControllerNetChangeDelegate,
                                public ui::WebViewDelegate,
                                public ui::WebViewProgressDelegate {
 public:
  static constexpr double kStripHeight = 40;
  static constexpr long kItemTagBase = 200;

  ~NewsIndexViewController() override;

  std::weak_ptr<ui::View> NewsItems;
  std::weak_ptr<ui::ScrollView> NewsItmesScrollView;
  std::weak_ptr<ui::WebView> webView;
  std::weak_ptr<AddNewsItemsButton> addNewsItems;
  std::shared_ptr<ui::WebViewProgressView> webViewProgressView;
  std::shared_ptr<ui::WebViewProgress> webViewProgressProxy;
  // The channels of the strip, in order.
  std::vector<std::shared_ptr<NewsItem>> itemdata;
  // The position in itemdata of the channel shown.
  long selectedIndex = 0;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  std::string className() const override { return "NewsIndexViewController"; }

  void configHigher();
  void configUi();
  void configScrollView();
  void updateSelectedNewsItem();
  void loadWebViewRequest();
  void itemClick(ui::Control& sender);
  // The action of the chooser's entry button.
  void addNewsItemsClick(ui::Control& sender);
  void ClickScreen(ui::Control& sender);

  void NetStatusChangeWithStatus(int status) override;
  bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                  ui::WebViewNavigationType navigationType) override;
  void didFailLoadWithError(ui::WebView& webView, const ui::WebError& error) override;
  void updateProgress(ui::WebViewProgress& webViewProgress, double progress) override;

 private:
  // Keeps the channel shown at its place in a rebuilt strip; the first one (loaded) when it left.
  void followShownChannel();

  std::optional<long long> shownChannelId_;
};

}  // namespace vorn

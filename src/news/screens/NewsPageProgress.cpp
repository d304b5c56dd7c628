/*
 * Puts a relay between a web view and its screen and makes the matching progress bar, then undoes
 * the link when the screen goes. The caller keeps both parts and adds the bar to a view itself.
 */
#include "news/screens/NewsPageProgress.h"

#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr double kBarHeight = 2;

}  // namespace

NewsPageProgress NewsPageProgress::attach(const std::shared_ptr<ui::WebView>& web,
                                          const std::shared_ptr<ui::WebViewDelegate>& screen,
                                          const std::shared_ptr<ui::WebViewProgressDelegate>& progress,
                                          double bottom) {
  NewsPageProgress page;
  page.relay = std::make_shared<ui::WebViewProgress>();
  if (web) web->setDelegate(page.relay);
  page.relay->setWebViewProxyDelegate(screen);
  page.relay->setProgressDelegate(progress);
  // The bar ends at `bottom`: 40 gives y 38.
  page.bar = std::make_shared<ui::WebViewProgressView>(
      ui::Rect{0, bottom - kBarHeight, ui::screenWidth(), kBarHeight});
  page.bar->setName("webViewProgressView");
  page.bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  return page;
}

void NewsPageProgress::detach(const std::shared_ptr<ui::WebView>& web, const std::shared_ptr<ui::WebViewProgress>& relay) {
  if (web) web->setDelegate(nullptr);
  // The relay is null if the screen goes before its attach ran.
  if (!relay) return;
  relay->setWebViewProxyDelegate(nullptr);
  relay->setProgressDelegate(nullptr);
}

}  // namespace vorn

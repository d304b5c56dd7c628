#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/app/WeChatApiManagerDelegate.h"
#include "platform/ui/Forward.h"
#include "platform/ui/WebView.h"

namespace vorn {

// One news article as a web page, titled by the page, with a share item that sends the article
// as opened to a WeChat chat or the moments. The opener sets `req` (its hand-over) before the
// view loads. Main run loop only.
class NewsDetailViewController : public BaseViewController,
                                 public NewsDetailScreen,
                                 public WeChatApiManagerDelegate,
                                 public ui::WebViewDelegate,
                                 public ui::WebViewProgressDelegate {
 public:
  static constexpr const char* kShareImageName = "pay_logo_Vorn";

  ~NewsDetailViewController() override;

  std::weak_ptr<ui::WebView> webView;
  std::shared_ptr<ui::WebViewProgressView> webViewProgressView;
  std::shared_ptr<ui::WebViewProgress> webViewProgressProxy;
  std::shared_ptr<ui::BarButtonItem> shareItem;

  void loadView() override;
  void viewDidLoad() override;
  std::string className() const override { return "NewsDetailViewController"; }

  void configUi();
  void shareNewsClick();
  void RetryClick();

  void managerDidRecvMessageResponse(const platform::outside::WeChatMessageResponse& response) override;
  void updateProgress(ui::WebViewProgress& webViewProgress, double progress) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;
  void didFailLoadWithError(ui::WebView& webView, const ui::WebError& error) override;

 private:
  std::shared_ptr<ui::Button> shareButton_;
};

}  // namespace vorn

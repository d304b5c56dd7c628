#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/WebView.h"

namespace vorn {

class IndexElementDataModel;

// Resolves an address into an app action without a screen: loads it in a web view that is never
// shown and waits for the first link of the app's scheme it leads to. The caller is told once:
// the link's action, an empty element (the address led elsewhere, or 20 seconds passed), or the
// failure block (the load failed first). A link reached from a page outside the marketplace's
// hosts gives the empty element. Main run loop only.
class WebViewResponse : public ui::WebViewDelegate, public std::enable_shared_from_this<WebViewResponse> {
 public:
  static constexpr double kTimeOut = 20;

  ~WebViewResponse() override;

  std::shared_ptr<ui::WebView> webView;  // made on first use, with this object as its delegate
  std::function<void(const std::shared_ptr<IndexElementDataModel>& model)> webSuccess;
  std::function<void()> webFail;
  long long webLoadCount = 0;
  bool webCodeSuccess = false;

  // Loads the address; each call replaces the blocks of the one before.
  void webViewCodeUrl(const std::string& url, std::function<void(const std::shared_ptr<IndexElementDataModel>&)> Success,
                      std::function<void()> fail);
  void loadFailWithTimeOut();

  bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::URLRequest& request,
                                  ui::WebViewNavigationType navigationType) override;
  void didFailLoadWithError(ui::WebView& webView, const ui::WebError& error) override;

 private:
  void deliver(const std::shared_ptr<IndexElementDataModel>& model);

  platform::TimerHandle timeOut_;
};

}  // namespace vorn

/*
 * Loads an address in a web view and turns its navigation callbacks into an answer for the caller.
 * webViewCodeUrl resets the shared state, arms the timer and starts the load; an app link, a
 * second request, the timeout or a load error then ends the wait. Once webCodeSuccess is set,
 * later requests are refused and later errors ignored.
 */
#include "foundation/app/WebViewResponse.h"

#include "foundation/app/AppLinks.h"
#include "storefront/records/IndexElementDataModel.h"

namespace vorn {

WebViewResponse::~WebViewResponse() {
  if (timeOut_) timeOut_->cancel();
  // webView is a shared pointer open to others and may outlive this object, so it must not keep
  // calling it.
  if (webView) webView->setDelegate(nullptr);
}

void WebViewResponse::webViewCodeUrl(const std::string& url,
                                     std::function<void(const std::shared_ptr<IndexElementDataModel>&)> Success,
                                     std::function<void()> fail) {
  if (!webView) {
    webView = std::make_shared<ui::WebView>();
    webView->setDelegate(shared_from_this());
  }
  webSuccess = std::move(Success);
  webFail = std::move(fail);
  webLoadCount = 0;
  webCodeSuccess = false;
  if (timeOut_) timeOut_->cancel();
  // The timer holds this object weakly, so a pending timeout does not keep it alive.
  std::weak_ptr<WebViewResponse> weak = shared_from_this();
  timeOut_ = platform::RunLoop::main().post_delayed(kTimeOut, [weak] {
    if (auto self = weak.lock()) self->loadFailWithTimeOut();
  });
  webView->loadRequest(ui::URLRequest::requestWithURL(url));
}

void WebViewResponse::loadFailWithTimeOut() {
  // Set before stopLoading, so that an error reported for the stopped load does not run the
  // failure block as well.
  webCodeSuccess = true;
  if (webView) webView->stopLoading();
  deliver(std::make_shared<IndexElementDataModel>());
}

void WebViewResponse::deliver(const std::shared_ptr<IndexElementDataModel>& model) {
  if (timeOut_) timeOut_->cancel();
  if (webSuccess) webSuccess(model);
}

bool WebViewResponse::shouldStartLoadWithRequest(ui::WebView& web, const ui::URLRequest& request,
                                                 ui::WebViewNavigationType) {
  ++webLoadCount;
  if (webCodeSuccess) return false;  // the caller has had its answer
  if (AppLinks::isInPageLink(request.url)) {
    auto model = std::make_shared<IndexElementDataModel>();
    // The caller's own address is taken as it is; a link that a page led to only from the
    // marketplace's pages.
    const bool trusted = webLoadCount == 1 || (web.isLoading() && AppLinks::isMarketplacePage(web.request().url));
    if (trusted) model->configModelWithReceiveUrl(request.url);
    webCodeSuccess = true;
    web.stopLoading();
    deliver(model);
    return false;
  }
  // The caller's address counts as 1 and may load; if it leads to another ordinary page, that
  // request counts as 2 and the answer is an empty element.
  if (webLoadCount == 2) {
    webCodeSuccess = true;
    deliver(std::make_shared<IndexElementDataModel>());
    web.stopLoading();
    return true;
  }
  return true;
}

void WebViewResponse::didFailLoadWithError(ui::WebView& web, const ui::WebError& error) {
  if (webCodeSuccess) return;
  if (timeOut_) timeOut_->cancel();
  web.stopLoading();
  if (webFail) webFail();
}

}  // namespace vorn

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::http {
class HttpTask;
}

namespace ui {

class ScrollView;
class WebView;

// A request to load, as the platform's URL request.
struct URLRequest {
  URLRequest() = default;
  explicit URLRequest(std::string address) : url(std::move(address)) {}

  std::string url;
  std::string httpMethod = "GET";
  double timeoutInterval = 60;
  std::map<std::string, std::string> headers;

  static URLRequest requestWithURL(std::string url) { return URLRequest{std::move(url)}; }
  bool operator==(const URLRequest&) const = default;
};

// What a failed load reports, as the platform's error object.
struct WebError {
  std::string domain;
  long code = 0;
  std::string localizedDescription;

  static constexpr const char* kURLErrorDomain = "URLErrorDomain";
  static constexpr const char* kWebErrorDomain = "WebErrorDomain";
  static constexpr long kCancelled = -999;
  static constexpr long kUnsupportedURL = -1002;
  static constexpr long kCannotFindHost = -1003;
  static constexpr long kCannotConnectToHost = -1004;
  static constexpr long kHTTPTooManyRedirects = -1007;
  static constexpr long kNotConnectedToInternet = -1009;
  static constexpr long kFrameLoadInterrupted = 102;
};

enum class WebViewNavigationType { LinkClicked = 0, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// The web view's delegate; every call is optional.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // Asked before each request the view would load: the first, every redirect, links, history.
  virtual bool shouldStartLoadWithRequest(WebView& webView, const URLRequest& request,
                                          WebViewNavigationType navigationType) {
    return true;
  }
  virtual void webViewDidStartLoad(WebView& webView) {}
  virtual void webViewDidFinishLoad(WebView& webView) {}
  virtual void didFailLoadWithError(WebView& webView, const WebError& error) {}
};

// A page the web view stand-in knows, registered by address (see WebPages).
struct WebPage {
  std::string title = {};
  std::string redirect = {};                        // the address it redirects to at once, if any
  double delay = 0;                                 // app-clock seconds before it answers
  bool hangs = false;                               // it never answers
  std::optional<WebError> failure = {};             // it fails to load with this error
  std::map<std::string, std::string> scripts = {};  // answers to scripts evaluated on it
};

// Pages that web views show without asking a server, by address: tests (and the app's start-up,
// for pages of its own) register them; a registration lives until reset. An address matches a
// page registered under it exactly, else one registered under the address without its query
// ("?..."). An address of http or https that matches nothing is fetched from its server (see
// WebView); any other scheme fails as an unsupported address. Main run loop only.
class WebPages {
 public:
  static void registerPage(const std::string& address, WebPage page);
  static void unregisterPage(const std::string& address);
  static const WebPage* find(const std::string& address);
  // The addresses loaded by any web view, in order (each hop of a redirect too).
  static const std::vector<std::string>& loaded();
  // The site a deployment names by `siteOrigin` ("http://HOST:PORT") is served from
  // `servedOrigin` on this run (a marketplace on another port): web views fetch its addresses
  // there and still show and report them by the site's own addresses. Lives until reset.
  static void serveSiteFrom(const std::string& siteOrigin, const std::string& servedOrigin);
  // Where an address is fetched from: the address itself, or its served counterpart.
  static std::string fetchAddressOf(const std::string& address);
};

// A web view without a browser: it loads pages on the main run loop, telling its delegate as the
// platform does. A registered page (WebPages) answers from the registry; any other http or https
// address is fetched with a GET from its server (HttpClient), whose redirects the view follows
// itself, one request at a time, so that each is a navigation its delegate is asked about; the
// page's title is its HTML <title>. loadRequest asks shouldStartLoadWithRequest at once; on the
// next turn comes webViewDidStartLoad; then (after a registered page's delay, or when the server
// has answered) each redirect asks shouldStartLoadWithRequest again (a refusal fails the load
// with "frame load interrupted"), and the last page ends in webViewDidFinishLoad (an HTTP error
// status too: its page is shown) or didFailLoadWithError (no answer). stopLoading cancels the
// load in progress, its transfer included, which then fails with the cancelled error on the
// next turn. Only "document.title", the location and a registered page's scripts evaluate to
// anything.
class WebView : public View {
 public:
  explicit WebView(const Rect& frame = {});
  ~WebView() override;

  std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<WebViewDelegate>& delegate) { delegate_ = delegate; }

  void loadRequest(const URLRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  void stopLoading();
  void reload();
  bool canGoBack() const { return historyIndex_ > 0; }
  bool canGoForward() const { return historyIndex_ + 1 < static_cast<long>(history_.size()); }
  void goBack();
  void goForward();
  bool isLoading() const { return loading_; }
  // The request being loaded or last loaded (its address follows redirects).
  const URLRequest& request() const { return request_; }
  // The page shown: its address and title (empty before the first page).
  const std::string& pageURL() const { return pageURL_; }
  const std::string& pageTitle() const { return pageTitle_; }

  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

  // A user's tap on a link of the page, or a form sent from it.
  void clickLink(const std::string& url);
  void submitForm(const URLRequest& request);

  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
  std::shared_ptr<ScrollView> scrollView();

  void describe(ViewDescription& d) const override;

 private:
  void navigate(const URLRequest& request, WebViewNavigationType type, long historyTarget);
  void arrive(const std::string& url, long id, int hops);
  void fetch(const std::string& url, long id, int hops);
  void redirect(long id, const std::string& next, int hops);
  void fail(long id, const WebError& error);
  void finish(long id, const std::string& url, const std::string& title);

  std::weak_ptr<WebViewDelegate> delegate_;
  URLRequest request_;
  std::string pageURL_;
  std::string pageTitle_;
  bool loading_ = false;
  long loadId_ = 0;
  long historyTarget_ = -1;  // the history entry a back/forward load goes to
  std::vector<std::string> history_;
  long historyIndex_ = -1;
  bool scalesPageToFit_ = false;
  std::shared_ptr<ScrollView> scrollView_;
  std::optional<std::string> htmlTitle_;  // the title of a loaded HTML string
  std::shared_ptr<platform::http::HttpTask> transfer_;  // the page being fetched, if any
};

class WebViewProgress;

class WebViewProgressDelegate {
 public:
  virtual ~WebViewProgressDelegate() = default;
  virtual void updateProgress(WebViewProgress& webViewProgress, double progress) = 0;
};

// The progress relay between a web view and a screen: made the web view's delegate, it passes
// every delegate call on to webViewProxyDelegate and estimates the load's progress for
// progressDelegate: 0.1 when a load starts, halfway to 0.9 at each redirect, 1 when it ends.
class WebViewProgress : public WebViewDelegate, public std::enable_shared_from_this<WebViewProgress> {
 public:
  static constexpr double kInitialProgress = 0.1;
  static constexpr double kInteractiveProgress = 0.5;
  static constexpr double kFinalProgress = 1.0;

  std::shared_ptr<WebViewDelegate> webViewProxyDelegate() const { return proxy_.lock(); }
  void setWebViewProxyDelegate(const std::shared_ptr<WebViewDelegate>& d) { proxy_ = d; }
  std::shared_ptr<WebViewProgressDelegate> progressDelegate() const { return progressDelegate_.lock(); }
  void setProgressDelegate(const std::shared_ptr<WebViewProgressDelegate>& d) { progressDelegate_ = d; }
  double progress() const { return progress_; }
  void reset();

  bool shouldStartLoadWithRequest(WebView& webView, const URLRequest& request, WebViewNavigationType type) override;
  void webViewDidStartLoad(WebView& webView) override;
  void webViewDidFinishLoad(WebView& webView) override;
  void didFailLoadWithError(WebView& webView, const WebError& error) override;

 private:
  void setProgress(double progress);

  std::weak_ptr<WebViewDelegate> proxy_;
  std::weak_ptr<WebViewProgressDelegate> progressDelegate_;
  double progress_ = 0;
};

// The thin bar that shows a web view's progress; it fades out once the load is complete.
class WebViewProgressView : public View {
 public:
  explicit WebViewProgressView(const Rect& frame = {});
  double progress() const { return progress_; }
  void setProgress(double progress, bool animated = false);
  std::shared_ptr<View> progressBarView() const { return bar_; }
  void describe(ViewDescription& d) const override;

 private:
  double progress_ = 0;
  std::shared_ptr<View> bar_;
};

}  // namespace ui
